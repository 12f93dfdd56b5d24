#pragma once
// The level game modes that fire at the fighter while the waves run: a homing rocket with a
// countdown, sent at the start of play and at each wave change when none is on its way, and two
// wall cannons that take turns. Both take the length of their cycle per wave step from a
// VkDurationSpawnData.
#include <optional>
#include <vector>

#include "engine/MnPlaylistedRandomNumber.h"
#include "engine/design/MnCoroutine.h"
#include "engine/design/MnPool.h"
#include "game/core/settings/VkEnums.h"
#include "game/levels/VkCannon.h"
#include "game/levels/VkIGameMode.h"
#include "game/levels/VkRocket.h"
#include "platform/core/Resources.h"
#include "platform/render/SpriteRenderer.h"

class VkPlayer;

// Whole seconds per wave step; the last entry serves every later step.
class VkDurationSpawnData : public DataAsset {
 public:
  std::vector<int> _durations;
  const std::vector<int>& Durations() const { return _durations; }

  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("Durations", &VkDurationSpawnData::_durations, {1, 600});
  }
  void CheckContent(LoadContext& pContext) override;

  // The entry of a wave step; pFallback when the list is empty.
  int At(int pStep, int pFallback) const;
};

class VkRocketGameMode : public Component, public VkIGameMode {
 public:
  Ref<VkRocket> _rocket;
  float _preShotDelay = 1;
  Ref<GameObject> _startPosition;
  Ref<GameObject> _leavePosition;
  Ref<SpriteRenderer> _targetRenderer;  // shown exactly while a rocket is on its way
  Ref<AudioSource> _targetSfx;
  Ref<AudioSource> _rocketShotFx;
  float _rocketShotDelay = 1;
  Ref<MorvinEngine::Design::MnPool> _explosionEffectsPool;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Required("Rocket", &VkRocketGameMode::_rocket);
    f.Field("PreShotDelay", &VkRocketGameMode::_preShotDelay, {0, 60});
    f.Required("StartPosition", &VkRocketGameMode::_startPosition);
    f.Required("LeavePosition", &VkRocketGameMode::_leavePosition);
    f.Field("TargetRenderer", &VkRocketGameMode::_targetRenderer);
    f.Field("TargetSfx", &VkRocketGameMode::_targetSfx);
    f.Field("RocketShotFx", &VkRocketGameMode::_rocketShotFx);
    f.Field("RocketShotDelay", &VkRocketGameMode::_rocketShotDelay, {0, 60});
    f.Field("ExplosionEffectsPool", &VkRocketGameMode::_explosionEffectsPool);
  }

  void Awake() override;
  void OnDestroy() override;

  void Init(VkEndlessGameLogic* pGameLogic, DataAsset* pData, int pNbPlayers) override;
  void StartGameMode(VkEndlessGameLogic* pGameLogic) override;
  void ChangeDifficulty(int pNewDifficulty) override;
  void StopGameMode() override;
  bool TakesData(const DataAsset* pData) const override;

  void LaunchRocket(float pDelay);
  void SetTarget(VkPlayer* pPlayer);
  void HandleRocketExploded();
  void OnPlayerDied(VkPlayer* pPlayer, E_DeathType pDeathType, const std::string& pData);

  int CurrentDuration() const { return _currentDuration; }
  bool RocketOnItsWay() const;
  int PlayersLeft() const { return _playersLeft; }

 private:
  Routine LaunchRocketAsync(float pDelay);
  void HideTarget();

  const VkDurationSpawnData* _rocketSpawnData = nullptr;
  int _currentDuration = 5;
  MorvinEngine::Design::MnCoroutine _launchCoroutine{this};
  bool _canLaunchRocket = false;
  MorvinEngine::MnPlaylistedRandomNumber _randomPlayerIndex{0, 0};
  int _playersLeft = 0;
  std::vector<Ref<VkPlayer>> _watched;  // whose deaths it listens to
};

class VkCannonGameMode : public Component, public VkIGameMode {
 public:
  Ref<VkCannon> _leftCannon;
  Ref<VkCannon> _rightCannon;
  float _rotationMin = -30;   // degrees, at the start of a turn
  float _rotationMax = 15;    // and at its end
  float _targetDuration = 2;  // the marker shows for the last seconds of a turn
  float _shotDelay = 0.5f;    // between locking the marker and firing
  float _backToNormalDuration = 0.6f;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Required("LeftCannon", &VkCannonGameMode::_leftCannon);
    f.Required("RightCannon", &VkCannonGameMode::_rightCannon);
    f.Field("RotationMin", &VkCannonGameMode::_rotationMin, {-360, 360});
    f.Field("RotationMax", &VkCannonGameMode::_rotationMax, {-360, 360});
    f.Field("TargetDuration", &VkCannonGameMode::_targetDuration, {0, 60});
    f.Field("ShotDelay", &VkCannonGameMode::_shotDelay, {0, 60});
    f.Field("BackToNormalDuration", &VkCannonGameMode::_backToNormalDuration, {0, 60});
  }

  void Init(VkEndlessGameLogic* pGameLogic, DataAsset* pData, int pNbPlayers) override;
  void StartGameMode(VkEndlessGameLogic* pGameLogic) override;
  void ChangeDifficulty(int pNewDifficulty) override;
  void StopGameMode() override;
  bool TakesData(const DataAsset* pData) const override;

  void ActivateCannon();

  int CurrentDuration() const { return _currentDuration; }
  bool IsLeftNext() const { return _isLeft; }
  bool CanBeDeactivated() const { return _canBeDeactivated; }

 private:
  Routine UpdateGameModeAsync(Ref<VkCannon> pCannon);
  // The moving sound again once a second of the turn has passed.
  void Tick(VkCannon& pCannon, float& rTimer, float pDeltaTime);

  const VkDurationSpawnData* _data = nullptr;
  int _currentDuration = 5;
  MorvinEngine::Design::MnCoroutine _cannonCoroutine{this};
  bool _isLeft = true;
  bool _canShoot = false;
  bool _canBeDeactivated = false;
};
