#pragma once
// The level game modes that bring their own hazards to a story level's waves: chickens falling
// in the arena, cats mixed into the patterns, a bomb glued to the fighter that ends the level at
// zero, and a growing blob launched at every wave.
#include <memory>
#include <optional>
#include <vector>

#include "engine/MnPlaylistedRandomEnum.h"
#include "engine/design/MnPool.h"
#include "game/levels/VkBlob.h"
#include "game/levels/VkBomb.h"
#include "game/levels/VkIGameMode.h"
#include "game/levels/VkWaveGenerator.h"
#include "platform/core/GameObject.h"

class VkCharacter;
class VkEnemy;

// What the chicken and cat modes share: the count draw of each wave step from their spawn data.
class VkSpawnDataGameMode : public Component, public VkIGameMode {
 public:
  void Init(VkEndlessGameLogic* pGameLogic, DataAsset* pData, int pNbPlayers) override;
  void ChangeDifficulty(int pNewDifficulty) override;
  bool TakesData(const DataAsset* pData) const override;

 protected:
  const VkSpecialEnemySpawnData* _data = nullptr;
  VkEnemyCountGenerator _generator;
};

// Chickens fall in the arena with every pattern: a count drawn from the wave step's odds, at most
// _chickenCountMax, in different lanes as long as lanes are left.
class VkChickenGameMode : public VkSpawnDataGameMode {
 public:
  Ref<MorvinEngine::Design::MnPool> _chickenPool;
  int _chickenCountMax = 3;
  float _chickenDelay = 1;  // handed to each chicken's launch

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Required("ChickenPool", &VkChickenGameMode::_chickenPool);
    f.Field("ChickenCountMax", &VkChickenGameMode::_chickenCountMax, {0, 20});
    f.Field("ChickenDelay", &VkChickenGameMode::_chickenDelay, {0, 30});
  }

  // Also makes the arena's chicken effects for as many chickens as may fall at once.
  void Init(VkEndlessGameLogic* pGameLogic, DataAsset* pData, int pNbPlayers) override;
  void StartGameMode(VkEndlessGameLogic*) override {}
  int PostNextPattern(VkEndlessGameLogic* pGameLogic) override;
  void StopGameMode() override {}

 private:
  MorvinEngine::MnPlaylistedRandomEnum<E_ChickenType> _randomChickensPlaylist;
};

// Turns a drawn number of each pattern's enemies into cats, always leaving one ordinary enemy;
// a cat killed by a hit leaves a blast credited to its killer.
class VkCatGameMode : public VkSpawnDataGameMode {
 public:
  Ref<MorvinEngine::Design::MnPool> _catPool;
  Ref<MorvinEngine::Design::MnPool> _explosionPool;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Required("CatPool", &VkCatGameMode::_catPool);
    f.Field("ExplosionPool", &VkCatGameMode::_explosionPool);
  }

  // Also follows the kills of the cats its pool holds.
  void Init(VkEndlessGameLogic* pGameLogic, DataAsset* pData, int pNbPlayers) override;
  void StartGameMode(VkEndlessGameLogic*) override {}
  void PreNextPattern(VkEndlessGameLogic* pGameLogic, std::vector<VkEnemyData>& rpEnemyData) override;
  int PostNextPattern(VkEndlessGameLogic* pGameLogic) override;
  void StopGameMode() override {}

  void OnCatKilled(VkEnemy* pCat, bool pKilledByPlayer, VkCharacter* pAssaillant);
  const std::vector<VkEnemyData>& CatsToSpawn() const { return _catsToSpawn; }

 private:
  void Follow(VkEnemy* pCat);

  std::vector<VkEnemyData> _catsToSpawn;
  std::vector<Ref<VkEnemy>> _followed;
};

// A bomb glued to the fighter from the start of play: knocked off by his hurts, it counts down
// while loose and blows every fighter up at zero.
class VkBombGameMode : public Component, public VkIGameMode {
 public:
  std::shared_ptr<Template> BombGO;
  float BombTimer = 10;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Required("BombGO", &VkBombGameMode::BombGO);
    f.Field("BombTimer", &VkBombGameMode::BombTimer, {1, 600});
  }

  void Init(VkEndlessGameLogic*, DataAsset*, int) override {}
  void StartGameMode(VkEndlessGameLogic* pGameLogic) override;
  void ChangeDifficulty(int) override {}
  void StopGameMode() override;

  void BombExplode();
  VkBomb* Bomb() const { return _bomb.Get(); }

 private:
  Ref<VkBomb> _bomb;
};

// One blob launched with the first pattern of play and of every later wave, from the launch
// points in turn; one still bouncing at a wave change pops.
class VkBlobGameMode : public Component, public VkIGameMode {
 public:
  Ref<VkBlob> _blob;
  std::vector<float> _durations{8};  // its life, per wave step
  std::vector<Ref<GameObject>> _startPositions;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Required("Blob", &VkBlobGameMode::_blob);
    f.Field("Durations", &VkBlobGameMode::_durations, {0, 600});
    f.Field("StartPositions", &VkBlobGameMode::_startPositions);
  }
  // No life or no launch point is a fault.
  void CheckContent(LoadContext& pContext) override;

  void Init(VkEndlessGameLogic* pGameLogic, DataAsset* pData, int pNbPlayers) override;
  void StartGameMode(VkEndlessGameLogic*) override { _shouldLaunch = true; }
  void PreNextPattern(VkEndlessGameLogic* pGameLogic, std::vector<VkEnemyData>& rpEnemyData) override;
  void ChangeDifficulty(int pNewDifficulty) override;
  void StopGameMode() override;

  float CurrentDuration() const { return _currentDuration; }
  int CurrentStartPosition() const { return _currentStartPosition; }

 private:
  bool BlobInPlay() const;

  float _currentDuration = 0;
  int _currentStartPosition = 0;
  bool _shouldLaunch = false;
};
