#pragma once
// Award thresholds that a match of a few rounds of about ten shots a player can reach.
#include "game/core/settings/VkSettings.h"

inline void SetAwardThresholds(VkSettings& s) {
  s.OverallTotalShotsMin = 10;
  s.TotalShotsMin = 5;
  s.ShotsOnTargetMin = 3;
  s.HighAccuracyThreshold = 60;
  s.LowAccuracyThreshold = 30;
  s.HighShotsOnTargetRatioThreshold = 0.5f;
  s.HighShotsRatioThreshold = 1.0f;
  s.LowShotsRatioThreshold = 0.1f;
  s.HighSickMovesRatioThreshold = 1.0f;
  s.LowSickMovesRatioThreshold = 0.2f;
  s.HighEmptyShotsRatioThreshold = 50;
  s.HighShotsTakenRatioThreshold = 0.5f;
  s.HighShotsOnTargetOverallThresholds = {0.7f, 0.5f, 0.4f};
  s.LowShotsOnTargetOverallThreshold = {0.2f, 0.15f, 0.1f};
  s.LowTimeAliveOverallThreshold = {0.2f, 0.15f};
}
