#pragma once
// One fighter at a time is the target of a homing rocket and passes the role on by hitting
// someone with its harmless gun; everyone is invincible but to the rocket. After each blast a
// new target is drawn and a new rocket flies.
#include <optional>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "game/versus/modes/VkMultiRocket.h"
#include "game/versus/modes/VkVersusGameMode.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/SpriteRenderer.h"

class VkVersusRocketMode : public VkVersusGameMode {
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
    VkVersusGameMode::Describe(f);
    f.Required("Rocket", &VkVersusRocketMode::_rocket);
    f.Field("TargetDelay", &VkVersusRocketMode::_targetDelay);
    f.Field("StartPosition", &VkVersusRocketMode::_startPosition);
    f.Field("TargetRenderer", &VkVersusRocketMode::_targetRenderer);
    f.Field("TargetSfx", &VkVersusRocketMode::_targetSfx);
    f.Field("RocketShotFx", &VkVersusRocketMode::_rocketShotFx);
    f.Field("RocketShotDelay", &VkVersusRocketMode::_rocketShotDelay);
  }

  void Awake() override;
  void PreInit() override;
  void PostInit() override;
  void InitPlayer(VkPlayer* pPlayer) override;
  void StartLevel(std::vector<VkBot*>& pBots) override;
  void End() override { _canPassTarget = false; }
  void OnPlayerDied(VkPlayer*) override {}
  void SetWinner(int, int) override {}

  // The target's harmless hit on another fighter passes the rocket.
  void OnPlayerTouched(VkCharacter* pAssailant, VkCharacter* pVictim);
  void OnPlayerBeTouched(VkPlayer* pPlayer, int pDamages, int pDirection, E_DeathType pDeathType);
  void PassTarget(VkPlayer* pPlayer, bool pReset);
  void SetTarget(VkPlayer* pPlayer);

  VkMultiRocket* Rocket() const { return _rocket.Get(); }
  int CurrentPlayerIndex() const { return _currentPlayerIndex; }
  int PreviousTarget() const { return _previousTarget; }
  bool CanPassTarget() const { return _canPassTarget; }

 private:
  // The blast's effect; a blast that reached nobody's heart still ends the pursuit.
  void PlayRocketEffects();
  // The pursuit is over: a pause, then a new target.
  void EndPursuit();
  Routine ShootAsync(Ref<VkPlayer> pPlayer);
  Routine PassTargetAsync();
  void MakeTarget(VkPlayer* pPlayer);
  void MakeRunner(VkPlayer* pPlayer);

  int _currentPlayerIndex = -1;
  bool _canPassTarget = true;
  int _previousTarget = -1;
  MorvinEngine::Design::MnCoroutine _shootRoutine{this};
  MorvinEngine::Design::MnCoroutine _passRoutine{this};
};
