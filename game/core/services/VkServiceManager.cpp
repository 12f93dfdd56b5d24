/*
 * Runs two start-up chains as callbacks: a step subscribes to a service's OnInitialized and calls
 * Init, and the handler unsubscribes and moves on. A Step value for each chain decides what a
 * repeated call does. Services registered beforehand are kept and only the empty places are
 * filled. InitServices hands _user to the services it makes, so the user has to be in place before
 * it.
 */
#include "game/core/services/VkServiceManager.h"

#include "game/core/services/VkOfflineServices.h"
#include "game/services/VkAdColonyAdService.h"
#include "game/services/VkGooglePlayServices.h"
#include "platform/core/Log.h"
#include "platform/services/AdClient.h"
#include "platform/services/GameServices.h"

VkServiceManager::VkServiceManager() {
  // The platform clients are made first so that they outlive the services holding them.
  GameServices::Get();
  AdClient::Get();
}

VkServiceManager::~VkServiceManager() { Unsubscribe(); }

void VkServiceManager::InitUser() {
  if (_userStep == Step::Done) {
    OnUserInitialized.Invoke();
    return;
  }
  if (_userStep == Step::Running) return;
  // Set before Init, since a service may raise OnInitialized inside it: the handler then sets
  // Done, and writing Running afterwards would leave the chain stuck.
  _userStep = Step::Running;
  if (!_connectionChecker) _connectionChecker = std::make_shared<VkDummyConnectionChecker>();
  if (!_user) _user = std::make_shared<VkGooglePlayUser>();
  if (!_adService) _adService = std::make_shared<VkAdColonyAdService>();
  _adService->Init();
  std::shared_ptr<VkIUser> user = _user;  // kept alive through its own callback
  user->OnInitialized.Add(this, &VkServiceManager::HandleUserInitialized);
  user->Init();
}

void VkServiceManager::HandleUserInitialized() {
  if (_user) _user->OnInitialized.Remove(this, &VkServiceManager::HandleUserInitialized);
  _userStep = Step::Done;
  Log::Info("services: user ready");
  OnUserInitialized.Invoke();
}

void VkServiceManager::InitServices() {
  if (_servicesStep == Step::Done) {
    OnServicesInitialized.Invoke();
    return;
  }
  if (_servicesStep == Step::Running) return;
  _servicesStep = Step::Running;
  if (!_user) Log::Warning("services: achievements and leaderboards started with no user: they report nothing");
  if (!_achievements) _achievements = std::make_shared<VkGooglePlayAchievements>(_user);
  if (!_leaderboard) _leaderboard = std::make_shared<VkGooglePlayLeaderboard>(_user);
  InitAchievements();
}

void VkServiceManager::InitAchievements() {
  if (!_achievements) return;
  std::shared_ptr<VkIAchievements> achievements = _achievements;
  // Removed before being added, so that calling this again during a pending start leaves one
  // subscription, not two.
  achievements->OnInitialized.Remove(this, &VkServiceManager::HandleAchievementsInitialized);
  achievements->OnInitialized.Add(this, &VkServiceManager::HandleAchievementsInitialized);
  achievements->Init();
}

void VkServiceManager::HandleAchievementsInitialized() {
  if (_achievements) _achievements->OnInitialized.Remove(this, &VkServiceManager::HandleAchievementsInitialized);
  // Without a leaderboard no event would come, so the last handler is called directly and the
  // chain still reaches Done.
  if (!_leaderboard) {
    HandleLeaderboardInitialized();
    return;
  }
  std::shared_ptr<VkILeaderboard> leaderboard = _leaderboard;
  leaderboard->OnInitialized.Add(this, &VkServiceManager::HandleLeaderboardInitialized);
  leaderboard->Init();
}

void VkServiceManager::HandleLeaderboardInitialized() {
  if (_leaderboard) _leaderboard->OnInitialized.Remove(this, &VkServiceManager::HandleLeaderboardInitialized);
  _servicesStep = Step::Done;
  Log::Info("services: achievements and leaderboards ready");
  OnServicesInitialized.Invoke();
}

void VkServiceManager::Unsubscribe() {
  if (_user) _user->OnInitialized.RemoveTarget(this);
  if (_achievements) _achievements->OnInitialized.RemoveTarget(this);
  if (_leaderboard) _leaderboard->OnInitialized.RemoveTarget(this);
}

void VkServiceManager::Reset() {
  // Comes before the pointers are dropped: a service that someone else still holds could otherwise
  // call back into this manager later.
  Unsubscribe();
  _user.reset();
  _achievements.reset();
  _leaderboard.reset();
  _connectionChecker.reset();
  _adService.reset();
  _userStep = _servicesStep = Step::NotStarted;
  OnUserInitialized.Clear();
  OnServicesInitialized.Clear();
}
