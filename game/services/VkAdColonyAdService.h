/*
 * Serves two ad zones through one set of private helpers. IsReady and Show take a slot together
 * with its zone id, so the two arguments must belong to the same placement, or the refill request
 * goes to the wrong zone.
 */
#pragma once
// Interstitials and rewarded videos over the platform's advertising client: at most one loaded ad
// per placement, a new one requested whenever it is missing, used or expiring.
#include <memory>
#include <string>

#include "game/core/services/VkIAdService.h"

class AdClient;
class LoadedAd;

class VkAdColonyAdService : public VkIAdService {
 public:
  static constexpr const char* GDPR_YES = "1";
  static constexpr const char* GDPR_NO = "0";
  static constexpr const char* KEEP_SCREEN_ON = "keep_screen_on";
  static constexpr const char* APP_ID = "app_vkarena";
  // The zone id is what HandleAdReceived compares to choose the slot, and what the requests are
  // sent with.
  static constexpr const char* INTERSTITIAL_ZONE = "vz_interstitial";
  static constexpr const char* REWARDED_VIDEO_ZONE = "vz_rewarded_video";
  static constexpr const char* REWARD_NAME = "gold";

  explicit VkAdColonyAdService(AdClient* pClient = nullptr);
  ~VkAdColonyAdService() override;

  bool IsInterstitialVideoReady() override;
  bool IsRewardVideoReady() override;
  void Init() override;
  void Configure() override;
  void ShowInterstitialAd() override;
  void ShowRewardedVideoAd() override;

 private:
  bool IsReady(const std::shared_ptr<LoadedAd>& pAd, const char* pZone);
  void Show(std::shared_ptr<LoadedAd>& pAd, const char* pZone);
  void Request(const std::string& pZone);
  void HandleAdReceived(std::shared_ptr<LoadedAd> pAd);
  void HandleAdExpiring(std::shared_ptr<LoadedAd> pAd);
  void HandleReward(const std::string& pZone, bool pSuccess, const std::string& pName, int pAmount);

  // Not owned: a client passed in must outlive this object, whose destructor removes its
  // subscriptions from it.
  AdClient& _client;
  bool _subscribed = false;
  std::shared_ptr<LoadedAd> _interstitialAd;
  std::shared_ptr<LoadedAd> _rewardedVideoAd;
};
