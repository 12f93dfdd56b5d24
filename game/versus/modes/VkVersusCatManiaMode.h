#pragma once
// Everyone's gun stuns and waves of cats run in from both sides; a cat that is hit, or runs into a
// fighter or another cat, goes off in a blast, the only harm of the round. Waves grow over time.
#include <array>
#include <optional>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "engine/design/MnPool.h"
#include "game/bots/VkActiveObstacles.h"
#include "game/core/utils/VkPreviousBool.h"
#include "game/versus/modes/VkMultiCat.h"
#include "game/versus/modes/VkVersusStunMode.h"

class VkVersusCatManiaMode : public VkVersusStunMode {
 public:
  PoolRef _catPool;
  PoolRef _explosionPool;
  float _catDelay = 2;
  float _catFrequency = 0.5f;
  float _incrementFrequency = 10;
  int _catCountMax = 5;
  int _randomMemory = 2;
  std::vector<float> _offsets{1.5f};
  // Cat sorting bases start over past this, so that orders stay inside the renderer's range.
  int _sortingBaseLimit = 30000;

  template <typename F> static void Describe(F& f) {
    VkVersusStunMode::Describe(f);
    f.Required("CatPool", &VkVersusCatManiaMode::_catPool);
    f.Required("ExplosionPool", &VkVersusCatManiaMode::_explosionPool);
    f.Field("CatDelay", &VkVersusCatManiaMode::_catDelay, {0, 60});
    f.Field("CatFrequency", &VkVersusCatManiaMode::_catFrequency, {0, 60});
    f.Field("IncrementFrequency", &VkVersusCatManiaMode::_incrementFrequency, {0, 600});
    f.Field("CatCountMax", &VkVersusCatManiaMode::_catCountMax, {0, 50});
    f.Field("RandomMemory", &VkVersusCatManiaMode::_randomMemory, {0, 10});
    f.Field("Offsets", &VkVersusCatManiaMode::_offsets);
    f.Field("SortingBaseLimit", &VkVersusCatManiaMode::_sortingBaseLimit, {0, 32767});
  }

  void PreInit() override;
  void PostInit() override;
  void InitPlayer(VkPlayer* pPlayer) override;
  void StartLevel(std::vector<VkBot*>& pBots) override;
  void End() override;
  void OnPlayerDied(VkPlayer*) override { CheckTwoBotsLeft(); }
  void SetWinner(int, int) override {}

  void IncrementCatCounter() { _catCount = std::min(_catCount + 1, _catCountMax); }
  void SpawnCat(int pCount);
  // Releases the wave's cats whose delay has come; true once the wave is out.
  bool CheckCats(float pTime);
  void OnCatKilled(VkEnemy* pCat, bool pKilledByCharacter, VkCharacter* pAssailant);

  int CatCount() const { return _catCount; }
  const std::vector<VkEnemy*>& Wave() const { return _wave; }
  const std::vector<VkIObstacle*>& AllObstacles() const { return _allObstacles; }
  VkActiveObstacles& ActiveObstacles() { return _activeObstacles; }
  int LastSpriteIndex() const { return _lastSpriteIndex; }

 private:
  Routine SpawnCatsAsync();
  Routine IncrementCatCounterAsync();
  // A cat the pool made after the start joins the bots' obstacles.
  void Register(VkMultiCat* pCat);

  int _catCount = 1;
  MorvinEngine::Design::MnCoroutine _incrementRoutine{this};
  MorvinEngine::Design::MnCoroutine _spawnRoutine{this};
  VkPreviousBool _previousLeft;
  std::vector<VkEnemy*> _wave;
  std::vector<VkIObstacle*> _allObstacles;
  VkActiveObstacles _activeObstacles{_allObstacles};  // cats are on exactly while active
  int _lastSpriteIndex = 0;
};
