/*
 * Stands in for online services: the reward is granted immediately without a video, and the
 * connection check finishes without waiting.
 */
#include "game/core/VkOfflineServices.h"

#include "game/core/VkSettings.h"

void VkDummyAdService::ShowRewardedVideoAd() {
  VkSettings* settings = VkSettings::Instance();
  OnRewardGranted.Invoke(true, settings ? settings->ChestCost : DEFAULT_REWARD);
}

Routine VkDummyConnectionChecker::CheckConnection() { co_return; }
