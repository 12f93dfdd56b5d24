#pragma once
// Binds a sword or a hammer to its fighter. The hammer controller swings the hammer through an
// arc on demand and greys it while it recovers.
#include <optional>

#include "engine/design/MnCoroutine.h"
#include "game/characters/VkCharacterController.h"
#include "game/characters/weapons/VkIShooterController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"
#include "platform/render/SpriteRenderer.h"

class VkSword;

class VkSwordController : public VkCharacterController {
 public:
  Ref<VkSword> _sword;

  template <typename F> static void Describe(F& f) {
    VkCharacterController::Describe(f);
    f.Field("Sword", &VkSwordController::_sword);
  }

  void Init(VkCharacter* pCharacter) override;
  // A sword fighter's shoot input does nothing.
  void Assign(VkPlayer* pPlayer) override;
};

class VkHammerController : public VkCharacterController, public VkIShooterController {
 public:
  static inline Event<> OnSmash;

  Ref<VkSword> _hammer;
  Ref<GameObject> _handPivot;  // turned about its z axis to swing
  Ref<SpriteRenderer> _hammerSprite;
  float _smashDuration = 0;
  float _waitingTime = 0;
  float _delay = 0;
  float _fromAngle = 90;  // ready
  float _toAngle = 0;     // end of the swing
  Ref<AudioSource> _wooshSfx;

  template <typename F> static void Describe(F& f) {
    VkCharacterController::Describe(f);
    f.Field("Hammer", &VkHammerController::_hammer);
    f.Field("HandPivot", &VkHammerController::_handPivot);
    f.Field("HammerSprite", &VkHammerController::_hammerSprite);
    f.Field("SmashDuration", &VkHammerController::_smashDuration, {0, 60});
    f.Field("WaitingTime", &VkHammerController::_waitingTime, {0, 60});
    f.Field("Delay", &VkHammerController::_delay, {0, 60});
    f.Field("FromAngle", &VkHammerController::_fromAngle, {-360, 360});
    f.Field("ToAngle", &VkHammerController::_toAngle, {-360, 360});
    f.Field("WooshSfx", &VkHammerController::_wooshSfx);
  }

  void Awake() override;
  void OnDestroy() override;
  void Init(VkCharacter* pCharacter) override;
  void Revive() override;
  // The fighter's shoot input swings the hammer.
  void Assign(VkPlayer* pPlayer) override;
  void Shoot() override;

  void Activate(int pSign);
  void Deactivate();
  void SetRotation(float pRotZ, int pSign);
  bool CanSmash() const { return _canSmash; }

 private:
  Routine SmashAsync();

  bool _canSmash = true;
  std::optional<MorvinEngine::Design::MnCoroutine> _smashCoroutine;
  Ref<GameObject> _wooshParent;
};
