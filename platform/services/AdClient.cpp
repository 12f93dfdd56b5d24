/*
 * Simulates an ad network on the engine's frame loop, in unscaled time. Configure must come first,
 * since requests are checked against its placements. RequestAd queues a load, AfterUpdate turns it
 * into a LoadedAd and announces it, and Show puts that ad on the service screen until AfterUpdate
 * closes it and grants any reward. Event handlers run in the middle of these steps and may call
 * back into the client, so state is changed before an event is raised.
 */
#include "platform/services/AdClient.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/ServiceScreen.h"

AdClient& AdClient::Get() {
  static AdClient c;
  // Whoever listened is gone with the world.
  static const WorldReset::On reset([] {
    AdClient& client = Get();
    client.Reset();
    client.OnAdReceived.Clear();
    client.OnAdExpiring.Clear();
    client.OnRequestFailed.Clear();
    client.OnOpened.Clear();
    client.OnClosed.Clear();
    client.OnReward.Clear();
  });
  return c;
}

AdClient::~AdClient() {
  if (_installed) Engine::RemoveSystem(this);
}

void AdClient::Install() {
  if (_installed) return;
  _installed = true;
  Engine::AddSystem(this);
}

void AdClient::SetSettings(const ServiceSettings& pSettings) {
  _settings = pSettings;
  _haveSettings = true;
}

const ServiceSettings& AdClient::Settings() {
  if (!_haveSettings) SetSettings(ServiceSettings::Load());
  return _settings;
}

const std::string& AdClient::Network() { return Settings().AdNetwork; }

void AdClient::Configure(const std::string& pAppId, const AdOptions& pOptions, const std::vector<AdZone>& pZones) {
  // Loads the settings now if none were set, rather than at the first request.
  Settings();
  Install();
  _appId = pAppId;
  _options = pOptions;
  _zones = pZones;
  _configured = true;
  if (_options.Logging)
    Log::Info("ads: configured " + pAppId + " with " + std::to_string(pZones.size()) + " placements, consent " +
              _options.GdprConsent);
}

const AdZone* AdClient::FindZone(const std::string& pZoneId) const {
  for (auto& z : _zones)
    if (z.Id == pZoneId) return &z;
  return nullptr;
}

void AdClient::RequestAd(const std::string& pZoneId) {
  if (!_configured || !FindZone(pZoneId)) {
    Log::Warning("ads: request for an unknown placement " + pZoneId);
    OnRequestFailed.Invoke(pZoneId);
    return;
  }
  // A repeated request joins the waiting one, so a single event answers both. A loaded ad of the
  // placement does not stop a new request.
  for (auto& p : _pending)
    if (p.zone == pZoneId) return;  // already on its way
  _pending.push_back({pZoneId, Time::UnscaledTime() + Settings().AdLoadSeconds});
  _nextDue = std::min(_nextDue, _pending.back().readyAt);
}

bool AdClient::IsReady(const std::string& pZoneId) const {
  for (auto& a : _loaded)
    if (a->_zone == pZoneId && !a->_expired && !a->_shown) return true;
  return false;
}

bool AdClient::Show(const std::shared_ptr<LoadedAd>& pAd) {
  // Expiry is read from the flag AfterUpdate sets, not from the clock.
  if (!pAd || pAd->_expired || pAd->_shown || _showing || !FindZone(pAd->_zone)) return false;
  pAd->_shown = true;
  _showing = pAd;
  _showStarted = Time::UnscaledTime();
  _showEnds = _showStarted + Settings().AdShowSeconds;
  // Once shown, the ad is no longer watched for expiry; _showing keeps it alive.
  std::erase(_loaded, pAd);
  const AdZone* zone = FindZone(pAd->_zone);
  // What a player sees: the stand-in and its reward, not the placement's identifier.
  const ServiceTexts& texts = ServiceScreen::Texts();
  std::vector<std::string> lines{texts.AdPlaying};
  if (zone->Rewarded) {
    std::string reward = texts.Reward;
    // A text with {0} gets the amount, so "Reward: {0}" with 5 reads "Reward: 5"; one without it
    // is shown unchanged.
    if (size_t at = reward.find("{0}"); at != std::string::npos)
      reward.replace(at, 3, std::to_string(zone->RewardAmount));
    lines.push_back(reward);
  }
  ServiceScreen::Get().Open(texts.Advertisement, std::move(lines), true);
  OnOpened.Invoke(pAd);
  return true;
}

// Recomputed from scratch: a load due at 12 and an expiry at 40 give 12, and with neither it is
// infinity.
void AdClient::KeepNextDue() {
  _nextDue = std::numeric_limits<double>::infinity();
  for (auto& p : _pending) _nextDue = std::min(_nextDue, p.readyAt);
  for (auto& a : _loaded) _nextDue = std::min(_nextDue, a->_expiresAt);
}

void AdClient::AfterUpdate() {
  double now = Time::UnscaledTime();
  if (!_showing && now < _nextDue) return;
  // Loads that are done.
  for (size_t i = 0; i < _pending.size();) {
    if (_pending[i].readyAt > now) {
      ++i;
      continue;
    }
    // The name is copied and the entry removed before any event, because a handler may call
    // RequestAd and grow _pending. The index stays, as the next entry has moved into this place.
    std::string zone = _pending[i].zone;
    _pending.erase(_pending.begin() + static_cast<long>(i));
    if (!Settings().AdsAvailable || !FindZone(zone)) {
      OnRequestFailed.Invoke(zone);
      continue;
    }
    auto ad = std::make_shared<LoadedAd>();
    ad->_zone = zone;
    ad->_expiresAt = now + Settings().AdExpirySeconds;
    _loaded.push_back(ad);
    OnAdReceived.Invoke(ad);
  }
  // Expiry.
  for (size_t i = 0; i < _loaded.size(); ++i) {
    // This copy keeps the ad alive if a handler changes _loaded. The flag is set before the event,
    // so showing the ad from the handler fails.
    auto ad = _loaded[i];
    if (!ad->_expired && ad->_expiresAt <= now) {
      ad->_expired = true;
      OnAdExpiring.Invoke(ad);
    }
  }
  std::erase_if(_loaded, [](auto& a) { return a->_expired; });
  KeepNextDue();
  // The ad on screen.
  if (_showing) {
    double length = _showEnds - _showStarted;
    // Started at 10 and ending at 15, the bar stands at 0.4 at time 12; a show of no length counts
    // as full.
    ServiceScreen::Get().SetProgress(length > 0 ? static_cast<float>((now - _showStarted) / length) : 1.0f);
    if (now >= _showEnds) {
      // The slot is emptied and the screen closed before OnClosed, so a handler can show the next
      // ad without having it closed here.
      auto ad = std::move(_showing);
      _showing.reset();
      ServiceScreen::Get().Close();
      OnClosed.Invoke(ad);
      // Looked up again because an OnClosed handler may have configured other placements; if this
      // one is gone, no reward is given.
      const AdZone* zone = FindZone(ad->_zone);
      if (zone && zone->Rewarded) OnReward.Invoke(zone->Id, true, zone->RewardName, zone->RewardAmount);
    }
  }
}

// _installed is left as it is, so the next Configure does not add the system a second time.
void AdClient::Reset() {
  _configured = _haveSettings = false;
  _settings = {};
  _pending.clear();
  _loaded.clear();
  _showing.reset();  // its screen goes with the world reset, unannounced
  _showEnds = _showStarted = 0;
  _nextDue = std::numeric_limits<double>::infinity();
  _zones.clear();
  _appId.clear();
  _options = {};
}
