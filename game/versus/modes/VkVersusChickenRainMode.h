#pragma once
// Stun guns under a rain of chickens: each wave drops chickens into distinct columns among seven,
// and a chicken that lands on a fighter is the only harm of the round. Waves grow over time; a
// fighter camping in a side zone draws an extra chicken on its column; bots are told the safe
// columns shortly after each wave starts.
#include <array>
#include <optional>
#include <vector>

#include "engine/MnPlaylistedRandomEnum.h"
#include "game/versus/modes/VkMultiChicken.h"
#include "game/versus/modes/VkVersusStunMode.h"

class VkVersusChickenRainMode : public VkVersusStunMode {
 public:
  static constexpr int NB_COLUMNS = 7;

  PoolRef _chickenPool;
  float _chickenFrequency = 3;
  float _incrementFrequency = 10;
  int _chickenCountMax = 4;
  Ref<VkExtraChickenSpawner> _leftSpawner;
  Ref<VkExtraChickenSpawner> _rightSpawner;
  float _botNotificationDelay = 0.3f;

  template <typename F> static void Describe(F& f) {
    VkVersusStunMode::Describe(f);
    f.Required("ChickenPool", &VkVersusChickenRainMode::_chickenPool);
    f.Field("ChickenFrequency", &VkVersusChickenRainMode::_chickenFrequency, {0, 60});
    f.Field("IncrementFrequency", &VkVersusChickenRainMode::_incrementFrequency, {0, 600});
    f.Field("ChickenCountMax", &VkVersusChickenRainMode::_chickenCountMax, {0, 50});
    f.Field("LeftSpawner", &VkVersusChickenRainMode::_leftSpawner);
    f.Field("RightSpawner", &VkVersusChickenRainMode::_rightSpawner);
    f.Field("BotNotificationDelay", &VkVersusChickenRainMode::_botNotificationDelay, {0, 60});
  }

  void PreInit() override;
  void PostInit() override;
  void InitPlayer(VkPlayer* pPlayer) override { InitStunnedPlayer(pPlayer); }
  void StartLevel(std::vector<VkBot*>& pBots) override;
  void End() override;
  void OnPlayerDied(VkPlayer*) override { CheckTwoBotsLeft(); }
  void SetWinner(int, int) override {}
  void LateUpdate() override { ResetTouchedByChickens(); }

  void ResetTouchedByChickens() { _hasBeenTouchedByChiken.fill(false); }
  void AddExtraChicken(E_ChickenType pChickenType);
  void IncrementChickenCounter() { _chickenCount = std::min(_chickenCount + 1, _chickenCountMax); }
  void SpawnChicken(int pCount);
  void HandleChickenExploded(VkChicken* pChicken);
  void HandleChickenTouchPlayer(VkPlayer* pPlayer, VkMultiChicken* pChicken);

  int ChickenCount() const { return _chickenCount; }
  const std::array<bool, NB_COLUMNS>& SafeSpots() const { return _safeSpots; }
  const std::vector<E_ChickenType>& ExtraChickens() const { return _extraChickens; }

 private:
  Routine SpawnChickenAsync();
  Routine IncrementChickenCounterAsync();
  Routine NotifyBotsAsync();
  void Drop(E_ChickenType pColumn, bool pFirst);

  int _chickenCount = 1;
  std::array<bool, VkVersusGameMode::NB_SLOTS> _hasBeenTouchedByChiken{};
  MorvinEngine::Design::MnCoroutine _incrementRoutine{this};
  MorvinEngine::Design::MnCoroutine _spawnRoutine{this};
  MorvinEngine::Design::MnCoroutine _notifyRoutine{this};
  MorvinEngine::MnPlaylistedRandomEnum<E_ChickenType> _randomChickensPlaylist;
  std::vector<E_ChickenType> _extraChickens;
  std::array<bool, NB_COLUMNS> _safeSpots{};
  // The bots' loops hold no state: one of each serves every bot and every wave.
  VkBot::LoopPtr _goToSpotLoop;
  VkBot::LoopPtr _shootLoop;
};
