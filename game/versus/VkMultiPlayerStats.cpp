/*
 * Derives the accuracy, per-second rates and empty-shot percentage of a record from its counters,
 * so it must run again after they change.
 */
#include "game/versus/VkMultiPlayerStats.h"

#include <algorithm>

namespace {

// Percent of pPart over pWhole in single precision, truncated; 0 with no whole.
int Percent(int pPart, int pWhole) {
  return pWhole > 0 ? static_cast<int>(static_cast<float>(pPart) * 100.0f / static_cast<float>(pWhole)) : 0;
}

float PerSecond(int pCount, float pSeconds) { return pSeconds != 0 ? static_cast<float>(pCount) / pSeconds : 0; }

}  // namespace

void VkMultiPlayerStats::SetRatios() {
  // More hits than shots would pass 100: 3 on target from 2 shots gives 150, held at 100.
  Accuracy = std::min(Percent(ShotsOnTarget, TotalShots), 100);
  TotalShotsRatio = PerSecond(TotalShots, TimeAlive);
  ShotsOnTargetRatio = PerSecond(ShotsOnTarget, TimeAlive);
  ShotsTakenRatio = PerSecond(ShotsTaken, TimeAlive);
  SickMovesRatio = PerSecond(SickMoves, TimeAlive);
  EmptyShotsRatio = Percent(EmptyShots, TotalShots);
}
