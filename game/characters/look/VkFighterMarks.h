#pragma once
// Small cues that go with a fighter: its outline, the alert under it and the height marker of
// invisible rounds.
#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"

class VkPlayer;

// The ring under a fighter's feet, in its colour, drawn with the props.
GameObject* AddFighterOutline(VkPlayer* pPlayer, const std::shared_ptr<::Sprite>& pSprite, Color pColor);
// A sprite worn over the costume's body (the angel's wings), just under the weapon's hand.
void AddCostumeExtra(VkPlayer* pPlayer, const std::shared_ptr<::Sprite>& pSprite);
// The game manager's slot wears the settings' angel costume, which has wings.
bool WearsAngelCostume(int pSlot);

// Played by a versus mode when a hazard or target turns to this player.
class VkAlertFeedback : public Component {
 public:
  Ref<ParticleSystem> _vfx;
  Ref<AudioSource> _sfx;
  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Vfx", &VkAlertFeedback::_vfx);
    f.Field("Sfx", &VkAlertFeedback::_sfx);
  }
  // Moves under the player's feet and becomes its alert.
  void AttachToPlayer(VkPlayer* pPlayer);
  void Play(VkPlayer* pPlayer);
};

// Shrinks a marker as its fighter rises.
class VkInvisibleHeightIndicator : public Component {
 public:
  void Init(Transform* pCharacterTransform, float pScaleMin, float pScaleMax, float pHeightMin, float pHeightMax);
  void Update() override;
  // The marker's scale at a height.
  float ScaleAt(float pHeight) const;

 private:
  float _scaleMin = 0;
  float _scaleMax = 1;
  float _heightMin = 0;
  float _heightMax = 1;
  Ref<GameObject> _characterTransform;
};
