#pragma once
// One fighter at a time is the target of a homing rocket and passes the role on by hitting
// someone with its harmless gun; everyone is invincible but to the rocket. After each blast a
// new target is drawn and a new rocket flies.
#include <optional>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "game/versus/modes/VkMultiRocket.h"
#include "game/versus/modes/VkVersusPassMode.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/SpriteRenderer.h"

class VkVersusRocketMode : public VkVersusPassMode {
 public:
  static constexpr int TEAM_NO_TARGET = 0;

  Ref<VkMultiRocket> _rocket;
  float _targetDelay = 1.5f;
  Ref<GameObject> _startPosition;
  Ref<SpriteRenderer> _targetRenderer;
  Ref<AudioSource> _targetSfx;
  Ref<AudioSource> _rocketShotFx;
  float _rocketShotDelay = 1;

  template <typename F> static void Describe(F& f) {
    VkVersusPassMode::Describe(f);
    f.Required("Rocket", &VkVersusRocketMode::_rocket);
    f.Field("TargetDelay", &VkVersusRocketMode::_targetDelay, {0, 60});
    f.Field("StartPosition", &VkVersusRocketMode::_startPosition);
    f.Field("TargetRenderer", &VkVersusRocketMode::_targetRenderer);
    f.Field("TargetSfx", &VkVersusRocketMode::_targetSfx);
    f.Field("RocketShotFx", &VkVersusRocketMode::_rocketShotFx);
    f.Field("RocketShotDelay", &VkVersusRocketMode::_rocketShotDelay, {0, 60});
  }

  void PreInit() override;

  // The target's harmless hit on another fighter passes the rocket.
  void OnPlayerTouched(VkCharacter* pAssailant, VkCharacter* pVictim) override;
  void OnPlayerBeTouched(VkPlayer* pPlayer, int pDamages, int pDirection, E_DeathType pDeathType) override;
  void PassTarget(VkPlayer* pPlayer, bool pReset);
  void SetTarget(VkPlayer* pPlayer);

  VkMultiRocket* Rocket() const { return _rocket.Get(); }
  int PreviousTarget() const { return _previousCarrier; }
  bool CanPassTarget() const { return _canPass; }

 protected:
  E_GunType PassGun() const override { return E_GunType::Give; }
  int RunnerTeam() const override { return TEAM_NO_TARGET; }
  bool CarrierShown() const override { return true; }
  void StartCarrier(VkPlayer& pTarget) override;
  void StartBot(VkBot& pBot, bool pTarget) override;

 private:
  // The blast's effect; a blast that reached nobody's heart still ends the pursuit.
  void PlayRocketEffects();
  // The pursuit is over: a pause, then a new target.
  void EndPursuit();
  Routine ShootAsync(Ref<VkPlayer> pPlayer);
  Routine PassTargetAsync();
  void MakeTarget(VkPlayer* pPlayer);
  void MakeRunner(VkPlayer* pPlayer);

  MorvinEngine::Design::MnCoroutine _shootRoutine{this};
};
