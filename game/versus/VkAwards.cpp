#include "game/versus/VkAwards.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/characters/VkPlayer.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/services/VkIAchievements.h"
#include "game/core/services/VkServiceManager.h"
#include "game/core/settings/VkSettings.h"
#include "game/versus/VkMultiHelper.h"
#include "platform/core/Log.h"

namespace {

using Stats = VkAwards::Stats;
using S = VkMultiPlayerStats;
using A = E_AwardType;

void Give(const S& pStats, A pAward) {
  (VkAwards::IsPremium(pAward) ? pStats.PremiumAwards : pStats.Awards)->push_back(pAward);
}

// Gives the award when exactly one playing record qualifies; returns how many did.
template <typename F> int GiveUnique(const Stats& pPlayers, A pAward, F pQualifies) {
  const S* only = nullptr;
  int count = 0;
  for (const S& s : pPlayers) {
    if (!s.IsPlaying || !pQualifies(s)) continue;
    ++count;
    only = &s;
  }
  if (count == 1) Give(*only, pAward);
  return count;
}

template <typename T>
T Extreme(const Stats& pPlayers, T S::*pField, bool pMost, int pMin, int S::*pMinField = &S::TotalShots) {
  T value = pMost ? T{0} : std::numeric_limits<T>::max();
  for (const S& s : pPlayers) {
    if (!s.IsPlaying || s.*pMinField < pMin) continue;
    value = pMost ? std::max(value, s.*pField) : std::min(value, s.*pField);
  }
  return value;
}

// Gives the award to the one record that reaches pMin on pMinField, holds pExtreme in pField and meets pAlso.
template <typename T, typename F> void GiveAtExtreme(const Stats& pPlayers, A pAward, T S::*pField, T pExtreme, F pAlso,
                                                     int pMin = VkAwards::NoMin, int S::*pMinField = &S::TotalShots) {
  GiveUnique(pPlayers, pAward, [&](const S& s) { return s.*pMinField >= pMin && s.*pField == pExtreme && pAlso(s); });
}

float Share(float pValue, float pTotal) { return pValue / pTotal; }
float OnTargetShare(const S& pStats, const S& pTotal) {
  return Share(static_cast<float>(pStats.ShotsOnTarget), static_cast<float>(pTotal.ShotsOnTarget));
}

// The per-player-count threshold at pIndex for a share of pTotal. With a total of 0 nobody
// qualifies; a missing entry is a content fault and gives nobody the award either.
bool ShareThreshold(float pTotal, const std::vector<float>& pValues, int pIndex, const char* pName, float& pOut) {
  if (pTotal == 0) return false;
  if (pIndex < 0 || pIndex >= static_cast<int>(pValues.size())) {
    Log::Error(std::string("VkAwards: the settings' ") + pName + " has no entry " + std::to_string(pIndex));
    return false;
  }
  pOut = pValues[static_cast<size_t>(pIndex)];
  return true;
}

bool EnoughShots(const S& pTotal, const VkAwardsContext& c) {
  return pTotal.TotalShots >= c.Settings->OverallTotalShotsMin;
}

void SetAchievement(const VkAwardsContext& c, E_Achievements pAchievement) {
  if (c.Achievements) c.Achievements->SetStatValue(pAchievement, 1);
  else Log::Warning("VkAwards: no achievements service for " + std::string(EnumName(pAchievement)));
}

bool IsHuman(const VkAwardsContext& c, const S& pStats) {
  return pStats.PlayerIndex >= 0 && pStats.PlayerIndex < 4 && c.IsHuman[static_cast<size_t>(pStats.PlayerIndex)];
}

}  // namespace

VkAwardsContext VkAwardsContext::FromMatch() {
  VkAwardsContext c;
  c.Settings = VkSettings::Instance();
  c.NbVictories = VkMultiHelper::RoundOptions().NbVictories;
  c.MatchNbVictories = VkMultiHelper::MatchSettings().NbVictories;
  c.IsChampionship = VkMultiHelper::MatchSettings().IsChampionship;
  const auto& players = VkGameManager::Instance()->Players();
  for (size_t i = 0; i < c.IsHuman.size() && i < players.size(); ++i) {
    const VkPlayer* player = players[i].Get();
    c.IsHuman[i] = player && !player->IsBot;
  }
  c.Achievements = VkServiceManager::Instance()->Achievements();
  return c;
}

bool VkAwards::IsPremium(E_AwardType pAward) {
  switch (pAward) {
    case A::NoDamages:
    case A::WinAllRounds:
    case A::NoShotsTaken:
    case A::MostShotsTakenButWinner:
    case A::AccuracyMax:
    case A::LessShotsTakenRatioButLose:
    case A::AlmostWinner:
    case A::MostShotsOnTargetButLoser:
    case A::LessShotsOnTargetAndWinner:
    case A::LessTimeAlive:
    case A::NoShotsOnTarget:
    case A::MostShotsTakenAndLoserAward: return true;
    default: return false;
  }
}

void VkAwards::GiveAwards(const Stats& pPlayerStats, const VkMultiPlayerStats& pTotalStats) {
  GiveAwards(pPlayerStats, pTotalStats, VkAwardsContext::FromMatch());
}

void VkAwards::GiveAwards(const Stats& pPlayerStats, const VkMultiPlayerStats& pTotalStats,
                          const VkAwardsContext& pContext) {
  if (!pContext.Settings) {
    Log::Error("VkAwards: no settings; no award is given");
    return;
  }
  const Stats& p = pPlayerStats;
  const S& t = pTotalStats;
  const VkAwardsContext& c = pContext;
  int n = static_cast<int>(std::count_if(p.begin(), p.end(), [](const S& s) { return s.IsPlaying; }));
  if (GiveNoDamagesAward(p, t, n, c)) GiveWinAllRoundsAward(p, t, n, c);
  GiveNoShotsTakenAward(p, t, n, c);
  GiveMostShotsTakenButWinnerAward(p, t, n, c);
  if (GiveAccuracyMaxAward(p, t, n, c)) GiveHighAccuracyAward(p, t, n, c);
  GiveHighRatioShotsOnTargetAward(p, t, n, c);
  GiveLessShotsTakenRatioButLoserAward(p, t, n, c);
  GiveAlmostWinnerAward(p, t, n, c);
  GiveMostShotsOnTargetButLoserAward(p, t, n, c);
  GiveHighRatioShotsAward(p, t, n, c);
  GiveMostShotsOnTargetAndMostTotalShotsAward(p, t, n, c);
  GiveLowRatioShotsAward(p, t, n, c);
  GiveHighShotsOnTargetOverallAward(p, t, n, c);
  GiveLessShotsOnTargetAndWinnerAward(p, t, n, c);
  GiveHighRatioSickMovesAward(p, t, n, c);
  GiveLessTimeAliveAward(p, t, n, c);
  GiveHighRatioEmptyShotsAward(p, t, n, c);
  if (GiveNoShotsOnTargetAward(p, t, n, c)) {
    GiveLowShotsOnTargetOverallAward(p, t, n, c);
    GiveLowAccuracyAward(p, t, n, c);
  }
  GiveLowSickMovesAward(p, t, n, c);
  GiveMostShotsTakenAndLoserAward(p, t, n, c);
  GiveHighRatioShotTakenAward(p, t, n, c);
  GiveNothingAward(p, t, n, c);
}

// Rules. p: the four records, t: the match totals, n: the playing count, c: what else they read.

bool VkAwards::GiveNoDamagesAward(const Stats& p, const S& t, int n, const VkAwardsContext& c) {
  if (c.NbVictories == 1 || !EnoughShots(t, c)) return true;
  auto first = std::find_if(p.begin(), p.end(), [](const S& s) { return s.IsPlaying && s.Damages <= 0; });
  if (first == p.end()) return true;
  Give(*first, A::NoDamages);
  if (n > 2 && IsHuman(c, *first)) SetAchievement(c, E_Achievements::VersusAllRoundsAllHearts);
  return false;
}

void VkAwards::GiveWinAllRoundsAward(const Stats& p, const S& t, int, const VkAwardsContext& c) {
  if (c.NbVictories == 1 || t.Victories != c.NbVictories || !EnoughShots(t, c)) return;
  GiveUnique(p, A::WinAllRounds, [&](const S& s) { return s.Victories == c.NbVictories; });
}

void VkAwards::GiveNoShotsTakenAward(const Stats& p, const S& t, int, const VkAwardsContext& c) {
  if (!EnoughShots(t, c)) return;
  GiveUnique(p, A::NoShotsTaken, [](const S& s) { return s.ShotsTaken <= 0; });
}

void VkAwards::GiveMostShotsTakenButWinnerAward(const Stats& p, const S& t, int, const VkAwardsContext& c) {
  if (c.NbVictories == 1 || !EnoughShots(t, c)) return;
  GiveAtExtreme(p, A::MostShotsTakenButWinner, &S::ShotsTaken, GetMostShotsTaken(p),
                [](const S& s) { return s.FinalRank <= 1; });
}

bool VkAwards::GiveAccuracyMaxAward(const Stats& p, const S&, int n, const VkAwardsContext& c) {
  int min = c.Settings->TotalShotsMin;
  auto qualifies = [&](const S& s) { return s.Accuracy >= 100 && s.TotalShots >= min; };
  int count = GiveUnique(p, A::AccuracyMax, qualifies);
  for (const S& s : p) {
    if (s.IsPlaying && qualifies(s) && n > 2 && IsHuman(c, s) && c.MatchNbVictories > 2)
      SetAchievement(c, E_Achievements::Versus100Accurracy);
  }
  return count == 0;
}

void VkAwards::GiveHighAccuracyAward(const Stats& p, const S&, int, const VkAwardsContext& c) {
  int min = c.Settings->TotalShotsMin;
  GiveAtExtreme(
      p, A::HighAccuracy, &S::Accuracy, GetBestAccuracy(p, min),
      [&](const S& s) { return s.Accuracy >= c.Settings->HighAccuracyThreshold; }, min);
}

void VkAwards::GiveHighRatioShotsOnTargetAward(const Stats& p, const S&, int, const VkAwardsContext& c) {
  int min = c.Settings->ShotsOnTargetMin;
  GiveAtExtreme(
      p, A::HighRatioShotsOnTarget, &S::ShotsOnTargetRatio, GetBestShotsOnTargetRatio(p, min),
      [&](const S& s) { return s.ShotsOnTargetRatio >= c.Settings->HighShotsOnTargetRatioThreshold; }, min,
      &S::ShotsOnTarget);
}

void VkAwards::GiveLessShotsTakenRatioButLoserAward(const Stats& p, const S& t, int n, const VkAwardsContext& c) {
  if (c.NbVictories == 1 || !EnoughShots(t, c)) return;
  GiveAtExtreme(p, A::LessShotsTakenRatioButLose, &S::ShotsTakenRatio, GetLeastShotsTakenRatio(p),
                [n](const S& s) { return s.FinalRank == n; });
}

void VkAwards::GiveAlmostWinnerAward(const Stats& p, const S&, int n, const VkAwardsContext& c) {
  if (n < 3 || c.IsChampionship || c.NbVictories == 1) return;
  GiveUnique(p, A::AlmostWinner, [&](const S& s) { return s.Victories + 1 == c.NbVictories; });
}

void VkAwards::GiveMostShotsOnTargetButLoserAward(const Stats& p, const S&, int n, const VkAwardsContext& c) {
  if (c.NbVictories == 1) return;
  int min = c.Settings->ShotsOnTargetMin;
  GiveAtExtreme(p, A::MostShotsOnTargetButLoser, &S::ShotsOnTarget, GetMostShotsOnTarget(p, min),
                [&](const S& s) { return s.FinalRank == n && s.ShotsOnTarget >= min; });
}

void VkAwards::GiveHighRatioShotsAward(const Stats& p, const S&, int, const VkAwardsContext& c) {
  int min = c.Settings->TotalShotsMin;
  GiveAtExtreme(
      p, A::HighRatioShots, &S::TotalShotsRatio, GetBestShotsRatio(p, min),
      [&](const S& s) { return s.TotalShotsRatio >= c.Settings->HighShotsRatioThreshold; }, min);
}

void VkAwards::GiveMostShotsOnTargetAndMostTotalShotsAward(const Stats& p, const S&, int n, const VkAwardsContext& c) {
  int mostOnTarget = GetMostShotsOnTarget(p, c.Settings->TotalShotsMin);
  int mostShots = GetMostTotalShots(p);
  if (n < 3 || mostOnTarget < c.Settings->ShotsOnTargetMin || mostShots < c.Settings->TotalShotsMin) return;
  GiveUnique(p, A::MostShotsOnTargetAndMostTotalShots,
             [&](const S& s) { return s.ShotsOnTarget == mostOnTarget && s.TotalShots == mostShots; });
}

void VkAwards::GiveLowRatioShotsAward(const Stats& p, const S&, int, const VkAwardsContext& c) {
  int min = c.Settings->TotalShotsMin;
  float threshold = c.Settings->LowShotsRatioThreshold;
  if (GetLeastTotalShotsRatio(p, min) > threshold) return;
  GiveUnique(p, A::LowRatioShots, [&](const S& s) { return s.TotalShots >= min && s.TotalShotsRatio <= threshold; });
}

void VkAwards::GiveHighShotsOnTargetOverallAward(const Stats& p, const S& t, int n, const VkAwardsContext& c) {
  float threshold = 0;
  if (!ShareThreshold(static_cast<float>(t.ShotsOnTarget), c.Settings->HighShotsOnTargetOverallThresholds, n - 2,
                      "HighShotsOnTargetOverallThresholds", threshold))
    return;
  int min = c.Settings->ShotsOnTargetMin;
  GiveAtExtreme(
      p, A::HighShotsOnTargetOverall, &S::ShotsOnTargetRatio, GetBestShotsOnTargetRatio(p, min),
      [&](const S& s) { return OnTargetShare(s, t) >= threshold; }, min, &S::ShotsOnTarget);
}

void VkAwards::GiveLessShotsOnTargetAndWinnerAward(const Stats& p, const S&, int n, const VkAwardsContext& c) {
  if (n < 3 || c.NbVictories == 1) return;
  GiveAtExtreme(p, A::LessShotsOnTargetAndWinner, &S::ShotsOnTarget, GetLeastShotsOnTarget(p),
                [](const S& s) { return s.FinalRank == 1; });
}

void VkAwards::GiveHighRatioSickMovesAward(const Stats& p, const S&, int, const VkAwardsContext& c) {
  GiveAtExtreme(p, A::HighRatioSickMoves, &S::SickMovesRatio, GetBestSickMovesRatio(p),
                [&](const S& s) { return s.SickMovesRatio >= c.Settings->HighSickMovesRatioThreshold; });
}

void VkAwards::GiveLessTimeAliveAward(const Stats& p, const S& t, int n, const VkAwardsContext& c) {
  float threshold = 0;
  if (n < 3 || !ShareThreshold(t.TimeAlive, c.Settings->LowTimeAliveOverallThreshold, n - 3,
                               "LowTimeAliveOverallThreshold", threshold))
    return;
  GiveAtExtreme(p, A::LessTimeAlive, &S::TimeAlive, GetLeastTimeAlive(p),
                [&](const S& s) { return Share(s.TimeAlive, t.TimeAlive) <= threshold; });
}

void VkAwards::GiveHighRatioEmptyShotsAward(const Stats& p, const S&, int, const VkAwardsContext& c) {
  int min = c.Settings->TotalShotsMin;
  GiveAtExtreme(
      p, A::HighRatioEmptyShots, &S::EmptyShotsRatio, GetBestEmptyShotsRatio(p, min),
      [&](const S& s) { return static_cast<float>(s.EmptyShotsRatio) >= c.Settings->HighEmptyShotsRatioThreshold; },
      min);
}

bool VkAwards::GiveNoShotsOnTargetAward(const Stats& p, const S&, int, const VkAwardsContext& c) {
  int min = c.Settings->TotalShotsMin;
  return GiveUnique(p, A::NoShotsOnTarget, [&](const S& s) { return s.TotalShots >= min && s.ShotsOnTarget <= 0; }) !=
         1;
}

void VkAwards::GiveLowShotsOnTargetOverallAward(const Stats& p, const S& t, int n, const VkAwardsContext& c) {
  float threshold = 0;
  if (!ShareThreshold(static_cast<float>(t.ShotsOnTarget), c.Settings->LowShotsOnTargetOverallThreshold, n - 2,
                      "LowShotsOnTargetOverallThreshold", threshold))
    return;
  int min = c.Settings->TotalShotsMin;
  GiveAtExtreme(
      p, A::LowShotsOnTargetOverall, &S::ShotsOnTarget, GetLeastShotsOnTarget(p, min),
      [&](const S& s) { return OnTargetShare(s, t) <= threshold; }, min);
}

void VkAwards::GiveLowAccuracyAward(const Stats& p, const S&, int, const VkAwardsContext& c) {
  int min = c.Settings->TotalShotsMin;
  GiveAtExtreme(
      p, A::LowAccuracy, &S::Accuracy, GetLeastAccuracy(p, min),
      [&](const S& s) { return s.Accuracy <= c.Settings->LowAccuracyThreshold; }, min);
}

void VkAwards::GiveLowSickMovesAward(const Stats& p, const S&, int, const VkAwardsContext& c) {
  GiveAtExtreme(p, A::LowSickMoves, &S::SickMovesRatio, GetLeastSickMovesRatio(p),
                [&](const S& s) { return s.SickMovesRatio <= c.Settings->LowSickMovesRatioThreshold; });
}

void VkAwards::GiveMostShotsTakenAndLoserAward(const Stats& p, const S& t, int n, const VkAwardsContext& c) {
  if (c.NbVictories == 1 || !EnoughShots(t, c)) return;
  GiveAtExtreme(p, A::MostShotsTakenAndLoserAward, &S::ShotsTaken, GetMostShotsTaken(p),
                [n](const S& s) { return s.FinalRank >= n; });
}

void VkAwards::GiveHighRatioShotTakenAward(const Stats& p, const S& t, int, const VkAwardsContext& c) {
  if (!EnoughShots(t, c)) return;
  GiveAtExtreme(p, A::HighRatioShotTaken, &S::ShotsTakenRatio, GetMostShotsTakenRatio(p),
                [&](const S& s) { return s.ShotsTakenRatio >= c.Settings->HighShotsTakenRatioThreshold; });
}

void VkAwards::GiveNothingAward(const Stats& p, const S&, int, const VkAwardsContext&) {
  for (const S& s : p) {
    if (s.IsPlaying && s.PremiumAwards->empty() && s.Awards->empty()) Give(s, A::Nothing);
  }
}

// Extremes.

int VkAwards::GetMostShotsTaken(const Stats& p, int pMin) { return Extreme(p, &S::ShotsTaken, true, pMin); }
int VkAwards::GetBestAccuracy(const Stats& p, int pMin) { return Extreme(p, &S::Accuracy, true, pMin); }
float VkAwards::GetBestShotsOnTargetRatio(const Stats& p, int pMin) {
  return Extreme(p, &S::ShotsOnTargetRatio, true, pMin, &S::ShotsOnTarget);
}
float VkAwards::GetLeastShotsTakenRatio(const Stats& p, int pMin) {
  return Extreme(p, &S::ShotsTakenRatio, false, pMin);
}
int VkAwards::GetMostShotsOnTarget(const Stats& p, int pMin) { return Extreme(p, &S::ShotsOnTarget, true, pMin); }
float VkAwards::GetBestShotsRatio(const Stats& p, int pMin) { return Extreme(p, &S::TotalShotsRatio, true, pMin); }
int VkAwards::GetMostTotalShots(const Stats& p, int pMin) { return Extreme(p, &S::TotalShots, true, pMin); }
float VkAwards::GetLeastTotalShotsRatio(const Stats& p, int pMin) {
  return Extreme(p, &S::TotalShotsRatio, false, pMin);
}
int VkAwards::GetLeastShotsOnTarget(const Stats& p, int pMin) { return Extreme(p, &S::ShotsOnTarget, false, pMin); }
float VkAwards::GetBestSickMovesRatio(const Stats& p, int pMin) { return Extreme(p, &S::SickMovesRatio, true, pMin); }
float VkAwards::GetLeastTimeAlive(const Stats& p, int pMin) { return Extreme(p, &S::TimeAlive, false, pMin); }
int VkAwards::GetBestEmptyShotsRatio(const Stats& p, int pMin) { return Extreme(p, &S::EmptyShotsRatio, true, pMin); }
int VkAwards::GetLeastAccuracy(const Stats& p, int pMin) { return Extreme(p, &S::Accuracy, false, pMin); }
float VkAwards::GetLeastSickMovesRatio(const Stats& p, int pMin) { return Extreme(p, &S::SickMovesRatio, false, pMin); }
float VkAwards::GetMostShotsTakenRatio(const Stats& p, int pMin) { return Extreme(p, &S::ShotsTakenRatio, true, pMin); }
int VkAwards::GetLeastShotsTaken(const Stats& p, int pMin) { return Extreme(p, &S::ShotsTaken, false, pMin); }
