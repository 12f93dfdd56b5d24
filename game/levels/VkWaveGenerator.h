#pragma once
// The random patterns of a story level: small groups of enemies that come in from the side
// walls, on the ground or flying, each after its own delay; and the count draws of the modes.
#include <vector>

#include "engine/MnPlaylistedRandomList.h"
#include "game/core/settings/VkEnums.h"
#include "game/levels/VkChicken.h"
#include "game/levels/VkEndlessLevelData.h"

// A spawn slot of a pattern.
struct VkEnemyPosition {
  float Delay = 0;
  E_StartPosition StartPosition = E_StartPosition::Left;
  bool IsFlying = false;

  VkEnemyPosition() = default;
  VkEnemyPosition(float pDelay, E_StartPosition pStartPosition, bool pIsFlying)
      : Delay(pDelay), StartPosition(pStartPosition), IsFlying(pIsFlying) {}
  bool operator==(const VkEnemyPosition&) const = default;
};

// One enemy of a pattern.
struct VkEnemyData {
  float Delay = 0;
  bool IsFlying = false;
  E_StartPosition StartPosition = E_StartPosition::Left;
  E_EnemyType EnemyType = E_EnemyType::CqcSmall;

  // A copy that comes pDuration later.
  static VkEnemyData Shift(const VkEnemyData& pOriginal, float pDuration) {
    VkEnemyData d = pOriginal;
    d.Delay += pDuration;
    return d;
  }

  template <typename F> static void Describe(F& f) {
    f.Field("Delay", &VkEnemyData::Delay, {0, 3600});
    f.Field("IsFlying", &VkEnemyData::IsFlying);
    f.Field("StartPosition", &VkEnemyData::StartPosition);
    f.Field("EnemyType", &VkEnemyData::EnemyType);
  }
};

// Ascending delay.
struct VkEnemyDataComparer {
  bool operator()(const VkEnemyData& pFirst, const VkEnemyData& pSecond) const { return pFirst.Delay < pSecond.Delay; }
};

class VkWaveGenerator {
 public:
  static constexpr int NB_SLOTS = 11;

  VkWaveGenerator();
  // The bags of a wave step; the draws of the previous step are forgotten.
  void Feed(const VkWaveData& pWaveData);
  // A new pattern in drawing order: its first enemy at 0 s on the left ground, at most one
  // Special and two Shooters, never a Special with two Shooters.
  std::vector<VkEnemyData> NextPattern();
  // The same into a list kept by the caller, so that a steady wave allocates nothing.
  void NextPattern(std::vector<VkEnemyData>& pOut);

 private:
  // A type not excluded; false when every weighted type is excluded (the pattern stops there).
  bool NextType(E_EnemyType& pType);

  MorvinEngine::MnPlaylistedRandomList<int> _randomNbEnemies;
  MorvinEngine::MnPlaylistedRandomList<E_EnemyType> _randomEnemies;
  MorvinEngine::MnPlaylistedRandomList<VkEnemyPosition> _randomPositions;
  std::vector<E_EnemyType> _weightedTypes;  // each type with weight, once
  std::vector<E_EnemyType> _excluded;
  std::vector<int> _sizes;  // the bags' contents, kept between feeds
  std::vector<E_EnemyType> _types;
};

// Draws a count from a bag where each count i (from 0) is entered Odds[i] times.
class VkEnemyCountGenerator {
 public:
  void Feed(const VkSpecialEnemyFood& pFood);
  // 0 when nothing was fed.
  int GetCount();

 private:
  MorvinEngine::MnPlaylistedRandomList<int> _randomCount;
  std::vector<int> _counts;  // the bag's contents, kept between feeds
};
