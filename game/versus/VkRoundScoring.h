#pragma once
// Scores a finished round into the match statistics: a victory for the winner, or championship
// points by groups of fighters who left the round close together.
#include <functional>
#include <span>

#include "game/versus/VkMultiPlayerStats.h"

class VkRoundScoring {
 public:
  // What a score display shows for one ranked fighter, before its points are added.
  struct PointsEntry {
    int PlayerIndex = 0;
    int NbPlayers = 0;
    int PointsBefore = 0;
    int Points = 0;
    bool IsFirstGroup = false;
  };

  // A victory and a re-rank by victories for the winner; a draw (-1) changes nothing. Returns the winner or -1.
  static int ScoreVictories(int pWinner);
  // Over the round's ranking, newest first: a group runs while entries stay within pThreshold of its
  // first entry; the first group gets pNbPlayers - 1 points and a victory each, every later group one
  // point less. pShow sees each entry before its points are added; the players are re-ranked by points.
  static void ScorePoints(std::span<const VkMultiRanking> pRanking, int pNbPlayers, float pThreshold,
                          const std::function<void(const PointsEntry&)>& pShow = {});
  // The settings' DrawDelta + DrawErrorMargin.
  static float GroupThreshold();
};
