/*
 * Keeps one ad slot per zone filled from the client's events and hands rewards on. Init subscribes
 * and configures; Configure requests an ad for both zones, HandleAdReceived puts the answer into
 * its slot, and showing an ad empties the slot and requests the next one. Init must come first,
 * since without the subscriptions no ad reaches a slot.
 */
#include "game/services/VkAdColonyAdService.h"

#include "game/core/saves/VkGameOptions.h"
#include "game/core/settings/VkSettings.h"
#include "platform/services/AdClient.h"
#include "game/services/VkServiceScreenTexts.h"

namespace {
// Without a settings object the reward is the settings' default chest cost.
constexpr int DEFAULT_REWARD = 100;
}  // namespace

VkAdColonyAdService::VkAdColonyAdService(AdClient* pClient) : _client(pClient ? *pClient : AdClient::Get()) {}

VkAdColonyAdService::~VkAdColonyAdService() {
  if (!_subscribed) return;
  _client.OnAdReceived.RemoveTarget(this);
  _client.OnAdExpiring.RemoveTarget(this);
  _client.OnReward.RemoveTarget(this);
}

void VkAdColonyAdService::Init() {
  // A second Init must not grant every reward twice.
  if (!_subscribed) {
    _subscribed = true;
    // Subscribed before Configure, so an ad delivered during the first requests is not missed.
    _client.OnAdReceived.Add(this, &VkAdColonyAdService::HandleAdReceived);
    _client.OnAdExpiring.Add(this, &VkAdColonyAdService::HandleAdExpiring);
    _client.OnReward.Add(this, &VkAdColonyAdService::HandleReward);
  }
  Configure();
}

void VkAdColonyAdService::Configure() {
  AdOptions options;
  options.Orientation = AdOrientation::Landscape;
  options.KeepScreenOn = true;
  options.TestMode = false;
  options.Logging = false;
  options.GdprRequired = true;
  // No options loaded: no consent.
  VkGameOptions* stored = VkGameOptions::Instance();
  options.GdprConsent = std::string(stored && stored->AdGDPR() ? GDPR_YES : GDPR_NO);

  VkSettings* settings = VkSettings::Instance();
  AdZone interstitial{INTERSTITIAL_ZONE, false};
  // The amount is read here, so a later change of ChestCost reaches the client at the next
  // Configure, as does a changed consent.
  AdZone rewarded{REWARDED_VIDEO_ZONE, true, REWARD_NAME, settings ? settings->ChestCost : DEFAULT_REWARD};
  _client.Configure(APP_ID, options, {interstitial, rewarded});
  Request(INTERSTITIAL_ZONE);
  Request(REWARDED_VIDEO_ZONE);
}

bool VkAdColonyAdService::IsReady(const std::shared_ptr<LoadedAd>& pAd, const char* pZone) {
  if (pAd && !pAd->Expired()) return true;
  // Asking has a side effect: a missing or expired ad sends a new request on each call.
  Request(pZone);
  return false;
}

bool VkAdColonyAdService::IsInterstitialVideoReady() { return IsReady(_interstitialAd, INTERSTITIAL_ZONE); }

bool VkAdColonyAdService::IsRewardVideoReady() { return IsReady(_rewardedVideoAd, REWARDED_VIDEO_ZONE); }

void VkAdColonyAdService::Show(std::shared_ptr<LoadedAd>& pAd, const char* pZone) {
  // The slot is emptied before the client is called, so an ad that arrives during Show or Request
  // is kept and not cleared afterwards.
  std::shared_ptr<LoadedAd> ad = std::move(pAd);
  pAd.reset();
  if (ad) _client.Show(ad);
  Request(pZone);
}

void VkAdColonyAdService::ShowInterstitialAd() {
  VkServiceScreenTexts::Apply();
  Show(_interstitialAd, INTERSTITIAL_ZONE);
}

void VkAdColonyAdService::ShowRewardedVideoAd() {
  VkServiceScreenTexts::Apply();
  Show(_rewardedVideoAd, REWARDED_VIDEO_ZONE);
}

void VkAdColonyAdService::Request(const std::string& pZone) { _client.RequestAd(pZone); }

void VkAdColonyAdService::HandleAdReceived(std::shared_ptr<LoadedAd> pAd) {
  if (!pAd) return;
  // An ad of neither zone is dropped.
  if (pAd->ZoneId() == INTERSTITIAL_ZONE) _interstitialAd = std::move(pAd);
  else if (pAd->ZoneId() == REWARDED_VIDEO_ZONE) _rewardedVideoAd = std::move(pAd);
}

void VkAdColonyAdService::HandleAdExpiring(std::shared_ptr<LoadedAd> pAd) {
  // The held ad stays: its expired flag keeps it not ready until the next one comes.
  if (pAd) Request(pAd->ZoneId());
}

void VkAdColonyAdService::HandleReward(const std::string&, bool pSuccess, const std::string&, int pAmount) {
  // Failed rewards are passed on too, so listeners must check pSuccess before granting the amount.
  OnRewardGranted.Invoke(pSuccess, pAmount);
}
