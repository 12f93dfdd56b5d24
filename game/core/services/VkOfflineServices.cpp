/*
 * Grants the offline ad's reward, taken from the settings singleton when it exists, and ends the
 * connection check without waiting.
 */
#include "game/core/services/VkOfflineServices.h"

#include "game/core/settings/VkSettings.h"

void VkDummyAdService::ShowRewardedVideoAd() {
  VkSettings* settings = VkSettings::Instance();
  OnRewardGranted.Invoke(true, settings ? settings->ChestCost : DEFAULT_REWARD);
}

Routine VkDummyConnectionChecker::CheckConnection() { co_return; }
