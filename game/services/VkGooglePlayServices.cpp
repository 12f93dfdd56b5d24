/*
 * Puts sign-in, achievements and leaderboards on the game services, with the user object deciding
 * whether the other two may act. Reports made while signed out are dropped, not queued, so callers
 * must repeat them after sign-in. Both Show methods take the same detour when signed out:
 * subscribe to the user's OnInitialized, call Login, and open the screen from ShowAfterLogin.
 */
#include "game/services/VkGooglePlayServices.h"

#include <algorithm>
#include <limits>

#include "game/core/settings/VkConstants.h"
#include "platform/core/Log.h"
#include "platform/services/GameServices.h"
#include "game/services/VkServiceScreenTexts.h"

namespace {
GameServices& Client(GameServices* pServices) { return pServices ? *pServices : GameServices::Get(); }
// Clamps to the int range: 3000000000 becomes 2147483647, where a plain cast would give a negative
// step count.
int Steps(uint32_t pValue) { return static_cast<int>(std::min<uint32_t>(pValue, std::numeric_limits<int>::max())); }
}  // namespace

VkGooglePlayUser::VkGooglePlayUser(GameServices* pServices) : _services(Client(pServices)) {}

bool VkGooglePlayUser::IsSignedIn() { return _services.IsAuthenticated(); }

void VkGooglePlayUser::Init() {
  _services.Activate();
  Login();
}

void VkGooglePlayUser::Login() {
  // The outcome is dropped, so listeners must ask IsSignedIn. The callback holds this, so the user
  // object must live until it has run.
  _services.Authenticate([this](bool) { OnInitialized.Invoke(); });
}

VkGooglePlayAchievements::VkGooglePlayAchievements(std::shared_ptr<VkIUser> pUser, GameServices* pServices)
    : _user(std::move(pUser)), _services(Client(pServices)) {}

VkGooglePlayAchievements::~VkGooglePlayAchievements() {
  // The user is shared and may outlive this object, so a pending ShowAfterLogin must be taken off
  // it.
  if (_user) _user->OnInitialized.RemoveTarget(this);
}

void VkGooglePlayAchievements::SetStatValue(E_Achievements pAchievement, uint32_t pValue) {
  auto i = static_cast<size_t>(pAchievement);
  // Checked before the arrays are indexed; a negative enum value becomes a huge size_t and is
  // refused too.
  if (i >= ACHIEVEMENT_IDS.size()) {
    Log::Warning("achievements: no achievement " + std::to_string(static_cast<int>(pAchievement)));
    return;
  }
  // With a target of 100, a value of 99 is not reported, 100 reports 100 percent and sets the
  // flag, and 101 then stops here.
  if (!SignedIn() || _isUnlocked[i]) return;
  // The value is compared as the services' signed progress.
  if (static_cast<int32_t>(pValue) < static_cast<int32_t>(VkConstants::ACHIEVEMENTS_MAX_VALUES[i])) return;
  _services.ReportProgress(ACHIEVEMENT_IDS[i], 100.0);
  _isUnlocked[i] = true;
}

void VkGooglePlayAchievements::IncrementValue(E_Achievements pAchievement, uint32_t pValue) {
  auto i = static_cast<size_t>(pAchievement);
  if (i >= ACHIEVEMENT_IDS.size()) {
    Log::Warning("achievements: no achievement " + std::to_string(static_cast<int>(pAchievement)));
    return;
  }
  // Unlike SetStatValue, this consults neither a target nor the unlocked flag, so repeated calls
  // keep adding steps.
  if (SignedIn()) _services.IncrementAchievement(ACHIEVEMENT_IDS[i], Steps(pValue));
}

void VkGooglePlayAchievements::Show() {
  if (!_user) return;
  if (_user->IsSignedIn()) {
    VkServiceScreenTexts::Apply();
    _services.ShowAchievementsUI();
    return;
  }
  // Once only, however many times it is asked while signing in.
  _user->OnInitialized.Remove(this, &VkGooglePlayAchievements::ShowAfterLogin);
  // Added before Login, so an answer given during that call is not missed.
  _user->OnInitialized.Add(this, &VkGooglePlayAchievements::ShowAfterLogin);
  _user->Login();
}

void VkGooglePlayAchievements::ShowAfterLogin() {
  // Removed first, so a later sign-in does not open the screen by itself.
  _user->OnInitialized.Remove(this, &VkGooglePlayAchievements::ShowAfterLogin);
  if (!_user->IsSignedIn()) return;
  VkServiceScreenTexts::Apply();
  _services.ShowAchievementsUI();
}

VkGooglePlayLeaderboard::VkGooglePlayLeaderboard(std::shared_ptr<VkIUser> pUser, GameServices* pServices)
    : _user(std::move(pUser)), _services(Client(pServices)) {}

VkGooglePlayLeaderboard::~VkGooglePlayLeaderboard() {
  if (_user) _user->OnInitialized.RemoveTarget(this);
}

void VkGooglePlayLeaderboard::UpdateScore(int pLeaderboardIndex, int pScore) {
  // Ten boards give indices 0 to 9: level 1 is index 0, and index 10 is refused.
  if (pLeaderboardIndex < 0 || pLeaderboardIndex >= static_cast<int>(LEADERBOARD_IDS.size())) {
    Log::Warning("leaderboards: no leaderboard " + std::to_string(pLeaderboardIndex));
    return;
  }
  if (SignedIn()) _services.ReportScore(LEADERBOARD_IDS[pLeaderboardIndex], pScore);
}

void VkGooglePlayLeaderboard::GetResult(int pLeaderboardIndex, E_LeaderboardType pType, int pRange) {
  if (!SignedIn()) {
    OnGetResult.Invoke(VkLeaderboardResult::NetWorkError);
    return;
  }
  // Tested after the sign-in, so when signed out even a bad index answers with the network error.
  if (pLeaderboardIndex < 0 || pLeaderboardIndex >= static_cast<int>(LEADERBOARD_IDS.size()) || pRange <= 0) {
    OnGetResult.Invoke(VkLeaderboardResult::Empty);
    return;
  }
  std::vector<VkLeaderboardEntry> entries;
  for (const LeaderboardEntry& e : _services.Scores(LEADERBOARD_IDS[static_cast<size_t>(pLeaderboardIndex)],
                                                    pType == E_LeaderboardType::MyScore, pRange))
    entries.emplace_back(e.Rank, e.PlayerName, e.Score);
  OnGetResult.Invoke(VkLeaderboardResult(std::move(entries)));
}

void VkGooglePlayLeaderboard::Show() {
  if (!_user) return;
  if (_user->IsSignedIn()) {
    VkServiceScreenTexts::Apply();
    _services.ShowLeaderboardUI();
    return;
  }
  _user->OnInitialized.Remove(this, &VkGooglePlayLeaderboard::ShowAfterLogin);
  _user->OnInitialized.Add(this, &VkGooglePlayLeaderboard::ShowAfterLogin);
  _user->Login();
}

void VkGooglePlayLeaderboard::ShowAfterLogin() {
  _user->OnInitialized.Remove(this, &VkGooglePlayLeaderboard::ShowAfterLogin);
  if (!_user->IsSignedIn()) return;
  VkServiceScreenTexts::Apply();
  _services.ShowLeaderboardUI();
}
