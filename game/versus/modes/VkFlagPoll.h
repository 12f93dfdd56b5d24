#pragma once
// Items stacked in a fighter's hand (flags on a pole, coins in a bucket): the fighter's own hand
// takes the holder's drawn hand, and each item held shows one more sprite.
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

class VkCustomizedCharacter;

class VkFlagPoll : public Component {
 public:
  std::vector<Ref<SpriteRenderer>> _flags;  // the capacity
  Ref<SpriteRenderer> _hand;
  std::vector<Ref<GameObject>> _fxsTransforms;  // one per item: where its effects play
  bool _isInverted = false;                     // held in the right hand

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Flags", &VkFlagPoll::_flags);
    f.Field("Hand", &VkFlagPoll::_hand);
    f.Field("FxsTransforms", &VkFlagPoll::_fxsTransforms);
    f.Field("IsInverted", &VkFlagPoll::_isInverted);
  }

  // Takes the fighter's hand into the holder and dresses the items; with pOrderSign -1 they
  // stack behind the hand, with 1 in front of it. Starts empty.
  void Init(VkCustomizedCharacter* pCharacter, const std::shared_ptr<Sprite>& pSprite, int pOrderSign);
  void Clear();
  // Items past the capacity count without showing; an empty holder loses nothing.
  void GiveFlag();
  void LoseFlag();
  // One item from the other holder into this one, when it has one.
  void CaptureFlag(VkFlagPoll* pFlag);
  int FlagCount() const { return _flagCount; }
  int Capacity() const { return static_cast<int>(_flags.size()); }

 private:
  void SetShown(int pIndex, bool pShown);
  Vec3 FxPosition(int pIndex) const;

  int _flagCount = 0;
};

// Marks an object as a slot's; nothing reads it.
class VkFlagBearer : public Component {
 public:
  int _playerIndex = 0;
  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("PlayerIndex", &VkFlagBearer::_playerIndex, {0, 3});
  }
  int PlayerIndex() const { return _playerIndex; }
};
