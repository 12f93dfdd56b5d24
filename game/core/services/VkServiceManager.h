#pragma once
// Holds the platform services and starts them in one chain: sign-in first (user-ready), then
// achievements and leaderboards (services-ready).
#include <memory>

#include "engine/design/MnSingleton.h"
#include "game/core/services/VkIAchievements.h"
#include "game/core/services/VkIAdService.h"
#include "game/core/services/VkIConnectionChecker.h"
#include "game/core/services/VkILeaderboard.h"
#include "game/core/services/VkIUser.h"
#include "platform/core/Event.h"

class VkServiceManager : public MorvinEngine::Design::MnSingleton<VkServiceManager> {
 public:
  // None until the chain (or a Register call) sets them.
  VkIUser* User() const { return _user.get(); }
  VkIAchievements* Achievements() const { return _achievements.get(); }
  VkILeaderboard* Leaderboard() const { return _leaderboard.get(); }
  VkIConnectionChecker* ConnectionChecker() const { return _connectionChecker.get(); }
  VkIAdService* AdService() const { return _adService.get(); }
  void SetUser(std::shared_ptr<VkIUser> pValue) { _user = std::move(pValue); }
  void SetAchievements(std::shared_ptr<VkIAchievements> pValue) { _achievements = std::move(pValue); }
  void SetLeaderboard(std::shared_ptr<VkILeaderboard> pValue) { _leaderboard = std::move(pValue); }
  void SetConnectionChecker(std::shared_ptr<VkIConnectionChecker> pValue) { _connectionChecker = std::move(pValue); }
  void SetAdService(std::shared_ptr<VkIAdService> pValue) { _adService = std::move(pValue); }

  // Raised once sign-in has ended, whatever its outcome.
  Event<> OnUserInitialized;
  // Raised once achievements and leaderboards are ready.
  Event<> OnServicesInitialized;

  // Makes the connection checker, the user and the advertising service (those not registered
  // already), starts the ads and signs in. Once the user is ready, another call raises
  // OnUserInitialized again at once; while sign-in runs it does nothing more.
  void InitUser();
  // Makes the achievements and the leaderboard over the user, then starts them in turn.
  // Repeated calls behave as InitUser's.
  void InitServices();
  void InitAchievements();

  void RegisterUser(std::shared_ptr<VkIUser> pValue) { SetUser(std::move(pValue)); }
  void RegisterAchievements(std::shared_ptr<VkIAchievements> pValue) { SetAchievements(std::move(pValue)); }
  void RegisterLeaderboard(std::shared_ptr<VkILeaderboard> pValue) { SetLeaderboard(std::move(pValue)); }
  void RegisterConnectionChecker(std::shared_ptr<VkIConnectionChecker> pValue) {
    SetConnectionChecker(std::move(pValue));
  }
  void RegisterAdService(std::shared_ptr<VkIAdService> pValue) { SetAdService(std::move(pValue)); }

  // Forgets the services, the chain and its subscribers (a new run in the same process: tests).
  void Reset();

 private:
  friend class MorvinEngine::Design::MnSingleton<VkServiceManager>;
  VkServiceManager();
  ~VkServiceManager();

  enum class Step { NotStarted, Running, Done };

  void HandleUserInitialized();
  void HandleAchievementsInitialized();
  void HandleLeaderboardInitialized();
  void Unsubscribe();

  std::shared_ptr<VkIUser> _user;
  std::shared_ptr<VkIAchievements> _achievements;
  std::shared_ptr<VkILeaderboard> _leaderboard;
  std::shared_ptr<VkIConnectionChecker> _connectionChecker;
  std::shared_ptr<VkIAdService> _adService;
  Step _userStep = Step::NotStarted;
  Step _servicesStep = Step::NotStarted;
};
