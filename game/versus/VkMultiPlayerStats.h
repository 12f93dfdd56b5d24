#pragma once
// One player's, or the whole match's, statistics record.
#include <memory>
#include <vector>

#include "game/core/settings/VkEnums.h"

struct VkMultiPlayerStats {
  bool IsPlaying = false;
  int PlayerIndex = 0;  // -1 for the match totals
  int FinalRank = 0;
  int Damages = 0;
  int Victories = 0;
  int Points = 0;
  int ShotsOnTarget = 0;
  int ShotsTaken = 0;
  int TotalShots = 0;
  int SickMoves = 0;
  int EmptyShots = 0;
  float TimeAlive = 0;
  int Accuracy = 0;
  float TotalShotsRatio = 0;
  float ShotsOnTargetRatio = 0;
  float ShotsTakenRatio = 0;
  float SickMovesRatio = 0;
  int EmptyShotsRatio = 0;
  // Shared by every copy of the record, so an award given through a copy reaches the stored one.
  std::shared_ptr<std::vector<E_AwardType>> PremiumAwards = std::make_shared<std::vector<E_AwardType>>();
  std::shared_ptr<std::vector<E_AwardType>> Awards = std::make_shared<std::vector<E_AwardType>>();

  // Not playing, of that slot, every counter, ratio and rank 0, two new empty award lists.
  void Reset(int pPlayerIndex) {
    *this = VkMultiPlayerStats{};
    PlayerIndex = pPlayerIndex;
  }
  // Accuracy, the four per-second ratios and the empty-shot percent, from the counters.
  void SetRatios();
};

// Descending order for ranking: the record with more sorts first, equal values compare equal.
struct VkMultiPlayerStatsVictoriesComparer {
  static int Compare(const VkMultiPlayerStats& pFirst, const VkMultiPlayerStats& pSecond) {
    return (pSecond.Victories > pFirst.Victories) - (pSecond.Victories < pFirst.Victories);
  }
};
struct VkMultiPlayerStatsPointsComparer {
  static int Compare(const VkMultiPlayerStats& pFirst, const VkMultiPlayerStats& pSecond) {
    return (pSecond.Points > pFirst.Points) - (pSecond.Points < pFirst.Points);
  }
};

// One player leaving a round: the round time at which it died, or the survivor's closing time.
struct VkMultiRanking {
  int PlayerIndex = 0;
  float TimeAlive = 0;
  VkMultiRanking(int pPlayerIndex, float pTimeAlive) : PlayerIndex(pPlayerIndex), TimeAlive(pTimeAlive) {}
};
