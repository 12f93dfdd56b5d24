/*
 * Walks the service manager through its two start steps, the user first and then the services, and
 * compares the recorded event sequence after each step. The manager, the game services and the ad
 * client are shared by the whole process, so the fixture clears them around each test. With
 * dummies registered the chain runs offline; with nothing registered the manager brings in its
 * platform services. The last two tests use the offline classes directly, without the manager.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../SaveFixture.h"
#include "game/core/services/VkOfflineServices.h"
#include "game/core/services/VkServiceManager.h"
#include "game/services/VkAdColonyAdService.h"
#include "platform/services/AdClient.h"
#include "platform/services/GameServices.h"

namespace {

class ServiceManagerTest : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    m = VkServiceManager::Instance();
    m->Reset();
    m->OnUserInitialized.Add([this] { events.push_back("user"); });
    m->OnServicesInitialized.Add([this] { events.push_back("services"); });
  }
  void TearDown() override {
    m->Reset();
    // The failure flag lives in the shared game services, so a test that sets it would otherwise
    // decide the sign-in of the next one.
    GameServices::Get().SetSignInFails(false);
    GameServices::Get().SignOut();
    AdClient::Get().Reset();
    DataDirTest::TearDown();
  }
  VkServiceManager* m = nullptr;
  std::vector<std::string> events;
};

// Keeps the routine runner's owner for the connection check.
class Host : public Component {};

}  // namespace

TEST_F(ServiceManagerTest, OfflineChainCompletesInsideTheCallsAndRunsOnce) {
  auto user = std::make_shared<VkDummyUser>();
  m->RegisterUser(user);
  m->RegisterAdService(std::make_shared<VkDummyAdService>());
  m->RegisterAchievements(std::make_shared<VkDummyAchievements>());
  m->RegisterLeaderboard(std::make_shared<VkDummyLeaderboard>());

  m->InitUser();
  EXPECT_EQ(events, (std::vector<std::string>{"user"}));
  EXPECT_EQ(m->User(), user.get());
  ASSERT_NE(m->ConnectionChecker(), nullptr);
  EXPECT_TRUE(m->ConnectionChecker()->CanConnect());
  // The offline check has already ended when StartRoutine returns, so a caller waiting on it loses
  // no frame.
  auto* host = GameObject::Create("Host")->AddComponent<Host>();
  EXPECT_FALSE(host->StartRoutine(m->ConnectionChecker()->CheckConnection()).IsRunning());

  m->InitServices();
  EXPECT_EQ(events, (std::vector<std::string>{"user", "services"}));

  // A service that reports ready again does not run the chain again.
  user->Init();
  m->Achievements()->Init();
  m->Leaderboard()->Init();
  EXPECT_EQ(events.size(), 2u);
  // A later caller of a finished step is answered at once.
  m->InitUser();
  m->InitServices();
  EXPECT_EQ(events, (std::vector<std::string>{"user", "services", "user", "services"}));
  EXPECT_FALSE(AdClient::Get().IsConfigured());
}

TEST_F(ServiceManagerTest, PlatformChainGoesOnWhateverTheSignInOutcome) {
  // The failing pass comes first, so no unlock from the succeeding pass can be on record when its
  // absence is checked.
  for (bool fails : {true, false}) {
    SCOPED_TRACE(fails ? "sign-in fails" : "sign-in succeeds");
    // Reset also drops the subscribers, which is why both handlers are added again. If those from
    // SetUp survived, one InitUser would record "user" twice.
    m->Reset();
    events.clear();
    m->OnUserInitialized.Add([this] { events.push_back("user"); });
    m->OnServicesInitialized.Add([this] { events.push_back("services"); });
    GameServices::Get().SetSignInFails(fails);

    m->InitUser();
    EXPECT_EQ(events, (std::vector<std::string>{"user"}));
    ASSERT_NE(m->User(), nullptr);
    EXPECT_EQ(m->User()->IsSignedIn(), !fails);
    ASSERT_NE(dynamic_cast<VkAdColonyAdService*>(m->AdService()), nullptr);
    EXPECT_TRUE(AdClient::Get().IsConfigured());
    // The user step brings up the user and the ad service only. Achievements stay null until
    // InitServices, so they must not be dereferenced before it.
    EXPECT_EQ(m->Achievements(), nullptr);

    m->InitServices();
    EXPECT_EQ(events, (std::vector<std::string>{"user", "services"}));
    m->Achievements()->SetStatValue(E_Achievements::FirstWin, 1);
    const AchievementRecord* r = GameServices::Get().FindAchievement("first_win");
    // After a failed sign-in the record may be absent altogether, and a null record counts as not
    // unlocked.
    EXPECT_EQ(r && r->Unlocked, !fails);
  }
}

TEST_F(ServiceManagerTest, ServicesStartedWithoutAUserReportNothing) {
  m->InitServices();
  EXPECT_EQ(events, (std::vector<std::string>{"services"}));
  // Authenticates the platform directly, past the manager's user step, so the missing record below
  // is down to the manager having no user.
  GameServices::Get().Authenticate(nullptr);
  m->Achievements()->SetStatValue(E_Achievements::CupGold, 1);
  m->Achievements()->Show();
  m->Leaderboard()->UpdateScore(0, 10);
  EXPECT_EQ(GameServices::Get().FindAchievement("cup_gold"), nullptr);
}

TEST(OfflineServices, RewardedVideoGrantsTheChestCostOnlyToSubscribers) {
  VkDummyAdService ads;
  ads.ShowRewardedVideoAd();  // nobody listens: nothing happens
  std::vector<std::pair<bool, int>> grants;
  ads.OnRewardGranted.Add([&](bool s, int a) { grants.push_back({s, a}); });
  ads.ShowRewardedVideoAd();
  EXPECT_EQ(grants, (std::vector<std::pair<bool, int>>{{true, 100}}));
  EXPECT_TRUE(ads.IsRewardVideoReady());
}

TEST(OfflineServices, UserProfileAndLeaderboardResults) {
  VkDummyUser user;
  EXPECT_FALSE(user.IsSignedIn());
  EXPECT_EQ(user.DisplayedName(), "");
  user.SetUser(VkDummyUserProfile(true));
  EXPECT_TRUE(user.IsSignedIn());
  EXPECT_FALSE(user.ShouldDisplayName());
  EXPECT_EQ(user.DisplayedName(), "Player Name");

  EXPECT_TRUE(VkLeaderboardResult::NetWorkError.HadNerworkError);
  EXPECT_TRUE(VkLeaderboardResult::NetWorkError.Entries.empty());
  EXPECT_FALSE(VkLeaderboardResult::Empty.HadNerworkError);
}
