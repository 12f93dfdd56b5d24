/*
 * Implements the user, achievement, leaderboard, advertising and connection interfaces with no
 * platform behind them. The user, achievements and leaderboard raise OnInitialized from inside
 * Init, so a caller has to subscribe before calling it or it misses the event. The only state is
 * the user's profile, which SetUser replaces as a whole.
 */
#pragma once
// Services that need no platform: each answers at once and reports nothing.
#include <string>
#include <utility>

#include "game/core/services/VkIAchievements.h"
#include "game/core/services/VkIAdService.h"
#include "game/core/services/VkIConnectionChecker.h"
#include "game/core/services/VkILeaderboard.h"
#include "game/core/services/VkIUser.h"

struct VkDummyUserProfile {
  static constexpr const char* DEFAULT_NAME = "Player Name";

  bool ShouldDisplayName = false;
  std::string DisplayedName;
  bool IsLoggedIn = false;

  VkDummyUserProfile() = default;
  VkDummyUserProfile(bool pShouldDisplayName, std::string pDisplayedName, bool pIsLoggedIn)
      : ShouldDisplayName(pShouldDisplayName), DisplayedName(std::move(pDisplayedName)), IsLoggedIn(pIsLoggedIn) {}
  // Takes DEFAULT_NAME but leaves ShouldDisplayName false, so the name is stored without being
  // marked for display. Being explicit, it keeps a bare bool from turning into a profile, as in
  // SetUser(true).
  explicit VkDummyUserProfile(bool pIsLoggedIn) : DisplayedName(DEFAULT_NAME), IsLoggedIn(pIsLoggedIn) {}
};

class VkDummyUser : public VkIUser {
 public:
  bool IsSignedIn() override { return _profile.IsLoggedIn; }
  bool ShouldDisplayName() override { return _profile.ShouldDisplayName; }
  std::string DisplayedName() override { return _profile.DisplayedName; }
  std::string Id() override { return {}; }
  void Init() override { OnInitialized.Invoke(); }
  // Changes nothing and raises no event: the signed-in state moves only through SetUser.
  void Login() override {}

  const VkDummyUserProfile& ActiveUser() const { return _profile; }
  // Raises no event, so code that has copied the old name or state must ask again.
  void SetUser(VkDummyUserProfile pProfile) { _profile = std::move(pProfile); }
  std::string AnalyticsId() const { return {}; }
  std::string GenerateLocalAnalyticsId() const { return {}; }

 private:
  VkDummyUserProfile _profile;
};

class VkDummyAchievements : public VkIAchievements {
 public:
  bool ShowInMenu() override { return false; }
  void Init() override { OnInitialized.Invoke(); }
  void SetStatValue(E_Achievements, uint32_t) override {}
  void IncrementValue(E_Achievements, uint32_t) override {}
  void Show() override {}
};

class VkDummyLeaderboard : public VkILeaderboard {
 public:
  E_LeaderboardUI UIType() override { return E_LeaderboardUI::None; }
  void Init() override { OnInitialized.Invoke(); }
  // Offline there are no scores: an empty list, at once.
  void GetResult(int, E_LeaderboardType, int) override { OnGetResult.Invoke(VkLeaderboardResult::Empty); }
  void UpdateScore(int, int) override {}
  void Show() override {}
};

class VkDummyAdService : public VkIAdService {
 public:
  // The reward when no settings object is loaded: the settings' own default chest cost.
  static constexpr int DEFAULT_REWARD = 100;

  bool IsInterstitialVideoReady() override { return true; }
  bool IsRewardVideoReady() override { return true; }
  // Raises no event, unlike Init of the user; VkServiceManager::InitUser does not wait for one.
  void Init() override {}
  void Configure() override {}
  void ShowInterstitialAd() override {}
  // Grants the price of a chest at once.
  void ShowRewardedVideoAd() override;
};

class VkDummyConnectionChecker : public VkIConnectionChecker {
 public:
  bool CanConnect() override { return true; }
  Routine CheckConnection() override;
};
