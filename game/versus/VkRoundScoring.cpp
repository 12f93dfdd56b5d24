/*
 * Turns a finished round into changes of the match statistics held by VkMultiHelper, re-ranking
 * the players after the victories or points are in.
 */
#include "game/versus/VkRoundScoring.h"

#include "game/core/settings/VkSettings.h"
#include "game/versus/VkMultiHelper.h"
#include "platform/core/Log.h"

int VkRoundScoring::ScoreVictories(int pWinner) {
  if (pWinner < 0) return -1;
  VkMultiHelper::IncrementVictories(pWinner);
  VkMultiHelper::SetRanksBasedOnVictories();
  return pWinner;
}

void VkRoundScoring::ScorePoints(std::span<const VkMultiRanking> pRanking, int pNbPlayers, float pThreshold,
                                 const std::function<void(const PointsEntry&)>& pShow) {
  if (!pRanking.empty()) {
    int points = pNbPlayers - 1;
    float groupTime = pRanking.front().TimeAlive;
    bool firstGroup = true;
    for (const VkMultiRanking& entry : pRanking) {
      // The gap runs from the group's first entry, not the previous one. With 3 players and a
      // threshold of 0.5, times of 10, 9.7 and 9.4 give 2, 2 and 1 points: 9.4 is within 0.5 of
      // 9.7 but 0.6 below 10.
      if (groupTime - entry.TimeAlive > pThreshold) {
        --points;
        groupTime = entry.TimeAlive;
        firstGroup = false;
      } else if (firstGroup) {
        VkMultiHelper::IncrementVictories(entry.PlayerIndex);
      }
      if (pShow)
        pShow({entry.PlayerIndex, pNbPlayers, VkMultiHelper::GetStats(entry.PlayerIndex).Points, points, firstGroup});
      VkMultiHelper::IncrementPoints(entry.PlayerIndex, points);
    }
  }
  VkMultiHelper::SetRanksBasedOnPoints();
}

float VkRoundScoring::GroupThreshold() {
  const VkSettings* settings = VkSettings::Instance();
  if (!settings) {
    Log::Error("VkRoundScoring: no settings; rounds are grouped with no margin");
    return 0;
  }
  return settings->DrawDelta + settings->DrawErrorMargin;
}
