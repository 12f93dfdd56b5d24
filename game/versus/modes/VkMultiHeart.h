#pragma once
// The row of hearts a fighter carries over its head in heart stealer, one heart per life: a
// heart that leaves or joins the row flies between its anchor and where it came from.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/render/SpriteRenderer.h"

// One heart: it lives at the scene root and follows its anchor over the fighter with a lag.
class VkMultiHeart : public Component {
 public:
  Ref<GameObject> _target;
  Ref<SpriteRenderer> _renderer;
  Ref<SpriteRenderer> _backRenderer;
  float _speed = 10;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Target", &VkMultiHeart::_target);
    f.Field("Renderer", &VkMultiHeart::_renderer);
    f.Field("BackRenderer", &VkMultiHeart::_backRenderer);
    f.Field("Speed", &VkMultiHeart::_speed, {0, 100});
  }

  // Tints the heart, sorts it at pOrder (back) and pOrder - 1 (front), and detaches it.
  void Init(Color pColor, int pOrder);
  void Activate(Vec3 pPosition);
  // Returns where the heart was.
  Vec3 Deactivate();
  void Update() override;
};

class VkMultiHeartContainer : public Component {
 public:
  std::vector<Ref<VkMultiHeart>> _hearts;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Hearts", &VkMultiHeartContainer::_hearts);
  }

  // Every heart tinted, the first sorted at pOrder and each next one two orders lower; pCount
  // shown (at most the row's size).
  void Init(Color pColor, int pOrder, int pCount = 3);
  // Shows one more heart, flying from pPosition; nothing when the row is full.
  void Add(Vec3 pPosition);
  // Hides the last shown heart and returns its position; the row's own position when empty.
  Vec3 Remove();
  // Shows as many hearts as pLife (clamped to the row): new hearts fly from pFrom; returns the
  // position of the last heart hidden, pFrom when none was.
  Vec3 Follow(int pLife, Vec3 pFrom);

  int Count() const { return _count; }
  int Size() const { return static_cast<int>(_hearts.size()); }
  VkMultiHeart* Heart(int pIndex) const;

 private:
  int _count = 0;
};
