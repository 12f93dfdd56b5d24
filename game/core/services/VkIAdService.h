#pragma once
#include "platform/core/Event.h"

class VkIAdService {
 public:
  virtual ~VkIAdService() = default;

  // (success, amount) when a rewarded video has ended.
  Event<bool, int> OnRewardGranted;

  // A negative answer starts a request: a later read may be true.
  virtual bool IsInterstitialVideoReady() = 0;
  virtual bool IsRewardVideoReady() = 0;
  virtual void Init() = 0;
  // Configures the advertising client again, with the stored consent.
  virtual void Configure() = 0;
  virtual void ShowInterstitialAd() = 0;
  virtual void ShowRewardedVideoAd() = 0;
};
