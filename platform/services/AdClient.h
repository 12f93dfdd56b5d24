#pragma once
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/services/ServiceSettings.h"

enum class AdOrientation { Landscape, Portrait, All };

struct AdOptions {
  AdOrientation Orientation = AdOrientation::Landscape;
  bool KeepScreenOn = true;
  bool TestMode = false;
  bool Logging = false;
  bool GdprRequired = true;
  std::string GdprConsent = "0";  // "1": personalised ads allowed
};

struct AdZone {
  std::string Id;
  bool Rewarded = false;
  std::string RewardName = "reward";
  int RewardAmount = 1;
};

// One loaded ad of a placement. It can be shown once, and not after it has expired.
class LoadedAd {
 public:
  const std::string& ZoneId() const { return _zone; }
  bool Expired() const { return _expired; }
  bool Shown() const { return _shown; }

 private:
  friend class AdClient;
  std::string _zone;
  double _expiresAt = 0;
  bool _expired = false, _shown = false;
};

// The local advertising client: placements are configured, ads are requested and arrive after a short
// load (unscaled time), expire after a while, and showing one draws a placeholder screen for a few
// seconds; a rewarded placement then grants its reward once. With "adsAvailable": false in the
// settings no ad ever arrives (each request fails). Events are raised on the main thread.
class AdClient : public EngineSystem {
 public:
  static AdClient& Get();
  AdClient() = default;
  ~AdClient() override;

  // Uses these settings in place of the data directory's (tests).
  void SetSettings(const ServiceSettings& pSettings);
  const ServiceSettings& Settings();

  void Configure(const std::string& pAppId, const AdOptions& pOptions, const std::vector<AdZone>& pZones);
  bool IsConfigured() const { return _configured; }
  const AdOptions& Options() const { return _options; }
  const std::string& AppId() const { return _appId; }
  const std::vector<AdZone>& Zones() const { return _zones; }
  const std::string& Network();

  // Asks for an ad of a configured placement: OnAdReceived or OnRequestFailed follows.
  void RequestAd(const std::string& pZoneId);
  // A loaded, unexpired, unshown ad of this placement is waiting.
  bool IsReady(const std::string& pZoneId) const;
  // Shows an ad; false (nothing shown) when it is none, expired, already shown, or another one shows.
  bool Show(const std::shared_ptr<LoadedAd>& pAd);
  bool IsShowing() const { return _showing != nullptr; }

  Event<std::shared_ptr<LoadedAd>> OnAdReceived;
  Event<std::shared_ptr<LoadedAd>> OnAdExpiring;
  Event<const std::string&> OnRequestFailed;  // zone
  Event<std::shared_ptr<LoadedAd>> OnOpened;
  Event<std::shared_ptr<LoadedAd>> OnClosed;
  // (zone, success, reward name, amount), after a rewarded ad was watched.
  Event<const std::string&, bool, const std::string&, int> OnReward;

  // Advances loads, expiry and the ad on screen (after the updates of each frame).
  void AfterUpdate() override;
  // Forgets every ad, request, configuration and settings; subscribers stay. The process's client
  // does it at every world reset, and drops its subscribers too.
  void Reset();

 private:
  const AdZone* FindZone(const std::string& pZoneId) const;
  void Install();
  void KeepNextDue();
  struct Pending {
    std::string zone;
    double readyAt;
  };
  bool _configured = false, _haveSettings = false, _installed = false;
  ServiceSettings _settings;
  std::string _appId;
  AdOptions _options;
  std::vector<AdZone> _zones;
  std::vector<Pending> _pending;
  std::vector<std::shared_ptr<LoadedAd>> _loaded;  // handed out, watched for expiry
  std::shared_ptr<LoadedAd> _showing;
  double _showEnds = 0, _showStarted = 0;
  // The earliest load or expiry among the pending and loaded ads (none: never): no frame before it
  // has anything to do unless an ad shows.
  double _nextDue = std::numeric_limits<double>::infinity();
};
