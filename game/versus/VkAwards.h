#pragma once
// The end-of-match titles: 25 rules over the match statistics, applied in a fixed order, that
// append awards to the players' two award lists.
#include <array>
#include <limits>

#include "game/versus/VkMultiPlayerStats.h"

class VkIAchievements;
class VkSettings;

// Everything the rules read besides the records.
struct VkAwardsContext {
  const VkSettings* Settings = nullptr;  // the thresholds
  int NbVictories = 0;                   // the round options' count: rounds of a championship or cup
  int MatchNbVictories = 0;              // the match settings' count
  bool IsChampionship = false;           // of the match settings
  std::array<bool, 4> IsHuman{};         // slots whose fighter is not a bot
  VkIAchievements* Achievements = nullptr;

  // From the running match, the game manager's fighters, the settings and the services.
  static VkAwardsContext FromMatch();
};

class VkAwards {
 public:
  using Stats = std::array<VkMultiPlayerStats, 4>;
  // The records share their award lists with the stored ones, so given awards reach every reader.

  static void GiveAwards(const Stats& pPlayerStats, const VkMultiPlayerStats& pTotalStats);
  static void GiveAwards(const Stats& pPlayerStats, const VkMultiPlayerStats& pTotalStats,
                         const VkAwardsContext& pContext);
  // Whether the award goes to PremiumAwards, the list always shown.
  static bool IsPremium(E_AwardType pAward);

  // The rules, in their order. NoDamages, AccuracyMax and NoShotsOnTarget return whether the rules
  // they gate may run (WinAllRounds; HighAccuracy; LowShotsOnTargetOverall and LowAccuracy).
  static bool GiveNoDamagesAward(const Stats& p, const VkMultiPlayerStats& t, int n, const VkAwardsContext& c);
  static void GiveWinAllRoundsAward(const Stats& p, const VkMultiPlayerStats& t, int n, const VkAwardsContext& c);
  static void GiveNoShotsTakenAward(const Stats& p, const VkMultiPlayerStats& t, int n, const VkAwardsContext& c);
  static void GiveMostShotsTakenButWinnerAward(const Stats& p, const VkMultiPlayerStats& t, int n,
                                               const VkAwardsContext& c);
  static bool GiveAccuracyMaxAward(const Stats& p, const VkMultiPlayerStats& t, int n, const VkAwardsContext& c);
  static void GiveHighAccuracyAward(const Stats& p, const VkMultiPlayerStats& t, int n, const VkAwardsContext& c);
  static void GiveHighRatioShotsOnTargetAward(const Stats& p, const VkMultiPlayerStats& t, int n,
                                              const VkAwardsContext& c);
  static void GiveLessShotsTakenRatioButLoserAward(const Stats& p, const VkMultiPlayerStats& t, int n,
                                                   const VkAwardsContext& c);
  static void GiveAlmostWinnerAward(const Stats& p, const VkMultiPlayerStats& t, int n, const VkAwardsContext& c);
  static void GiveMostShotsOnTargetButLoserAward(const Stats& p, const VkMultiPlayerStats& t, int n,
                                                 const VkAwardsContext& c);
  static void GiveHighRatioShotsAward(const Stats& p, const VkMultiPlayerStats& t, int n, const VkAwardsContext& c);
  static void GiveMostShotsOnTargetAndMostTotalShotsAward(const Stats& p, const VkMultiPlayerStats& t, int n,
                                                          const VkAwardsContext& c);
  static void GiveLowRatioShotsAward(const Stats& p, const VkMultiPlayerStats& t, int n, const VkAwardsContext& c);
  static void GiveHighShotsOnTargetOverallAward(const Stats& p, const VkMultiPlayerStats& t, int n,
                                                const VkAwardsContext& c);
  static void GiveLessShotsOnTargetAndWinnerAward(const Stats& p, const VkMultiPlayerStats& t, int n,
                                                  const VkAwardsContext& c);
  static void GiveHighRatioSickMovesAward(const Stats& p, const VkMultiPlayerStats& t, int n, const VkAwardsContext& c);
  static void GiveLessTimeAliveAward(const Stats& p, const VkMultiPlayerStats& t, int n, const VkAwardsContext& c);
  static void GiveHighRatioEmptyShotsAward(const Stats& p, const VkMultiPlayerStats& t, int n,
                                           const VkAwardsContext& c);
  static bool GiveNoShotsOnTargetAward(const Stats& p, const VkMultiPlayerStats& t, int n, const VkAwardsContext& c);
  static void GiveLowShotsOnTargetOverallAward(const Stats& p, const VkMultiPlayerStats& t, int n,
                                               const VkAwardsContext& c);
  static void GiveLowAccuracyAward(const Stats& p, const VkMultiPlayerStats& t, int n, const VkAwardsContext& c);
  static void GiveLowSickMovesAward(const Stats& p, const VkMultiPlayerStats& t, int n, const VkAwardsContext& c);
  static void GiveMostShotsTakenAndLoserAward(const Stats& p, const VkMultiPlayerStats& t, int n,
                                              const VkAwardsContext& c);
  static void GiveHighRatioShotTakenAward(const Stats& p, const VkMultiPlayerStats& t, int n, const VkAwardsContext& c);
  static void GiveNothingAward(const Stats& p, const VkMultiPlayerStats& t, int n, const VkAwardsContext& c);

  // Extremes over the playing records; with a minimum, only records whose TotalShots reach it
  // count (for GetBestShotsOnTargetRatio: whose ShotsOnTarget reach it). Most and best start at 0,
  // least at the type's largest value.
  static constexpr int NoMin = std::numeric_limits<int>::min();
  static int GetMostShotsTaken(const Stats& p, int pMin = NoMin);
  static int GetBestAccuracy(const Stats& p, int pMin = NoMin);
  static float GetBestShotsOnTargetRatio(const Stats& p, int pMin = NoMin);
  static float GetLeastShotsTakenRatio(const Stats& p, int pMin = NoMin);
  static int GetMostShotsOnTarget(const Stats& p, int pMin = NoMin);
  static float GetBestShotsRatio(const Stats& p, int pMin = NoMin);
  static int GetMostTotalShots(const Stats& p, int pMin = NoMin);
  static float GetLeastTotalShotsRatio(const Stats& p, int pMin = NoMin);
  static int GetLeastShotsOnTarget(const Stats& p, int pMin = NoMin);
  static float GetBestSickMovesRatio(const Stats& p, int pMin = NoMin);
  static float GetLeastTimeAlive(const Stats& p, int pMin = NoMin);
  static int GetBestEmptyShotsRatio(const Stats& p, int pMin = NoMin);
  static int GetLeastAccuracy(const Stats& p, int pMin = NoMin);
  static float GetLeastSickMovesRatio(const Stats& p, int pMin = NoMin);
  static float GetMostShotsTakenRatio(const Stats& p, int pMin = NoMin);
  static int GetLeastShotsTaken(const Stats& p, int pMin = NoMin);
};
