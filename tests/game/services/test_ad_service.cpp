/*
 * Runs the ad service against an AdClient whose load, show and expiry times are set by the test,
 * and steps game time past them. The service requests ads through the client, reports whether one
 * is held, and passes rewards on through OnRewardGranted, which the fixture collects in grants.
 * Timings have to be edited before Init where they are to govern the first request.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "../core/SaveFixture.h"
#include "game/core/saves/VkGameOptions.h"
#include "game/services/VkAdColonyAdService.h"
#include "platform/services/AdClient.h"
#include "platform/services/ServiceScreen.h"

namespace {

class AdServiceTest : public DataDirTest {
 protected:
  // An ad takes half a second to load and three to show. The 60 second expiry is longer than the
  // waits in these tests, so ads expire only where a test shortens it.
  void SetUp() override {
    DataDirTest::SetUp();
    ServiceSettings s;
    s.AdLoadSeconds = 0.5f;
    s.AdShowSeconds = 3;
    s.AdExpirySeconds = 60;
    client.SetSettings(s);
    ads = std::make_unique<VkAdColonyAdService>(&client);
    ads->OnRewardGranted.Add([this](bool ok, int amount) { grants.push_back({ok, amount}); });
  }
  // The service goes first, while the client it points to still exists. The service screen is
  // reached through a global accessor, so it is closed here to keep an open ad out of the next
  // test.
  void TearDown() override {
    ads.reset();
    ServiceScreen::Get().Close();
    DataDirTest::TearDown();
  }
  // Reads, edits and writes back, so the other timings stay as SetUp left them. The plain function
  // pointer takes only lambdas without captures.
  void Settings(void (*pEdit)(ServiceSettings&)) {
    ServiceSettings s = client.Settings();
    pEdit(s);
    client.SetSettings(s);
  }

  // Declared before ads, so it is built first and destroyed last; the service keeps its address.
  AdClient client;
  std::unique_ptr<VkAdColonyAdService> ads;
  std::vector<std::pair<bool, int>> grants;
};

}  // namespace

TEST_F(AdServiceTest, ConfiguresLandscapeWithTheStoredConsentAndBothPlacements) {
  ads->Init();
  EXPECT_EQ(client.AppId(), VkAdColonyAdService::APP_ID);
  EXPECT_EQ(client.Options().Orientation, AdOrientation::Landscape);
  EXPECT_TRUE(client.Options().KeepScreenOn);
  EXPECT_TRUE(client.Options().GdprRequired);
  EXPECT_FALSE(client.Options().TestMode);
  EXPECT_EQ(client.Options().GdprConsent, "0");  // no options loaded: no consent
  ASSERT_EQ(client.Zones().size(), 2u);
  EXPECT_EQ(client.Zones()[0].Id, VkAdColonyAdService::INTERSTITIAL_ZONE);
  EXPECT_EQ(client.Zones()[1].Id, VkAdColonyAdService::REWARDED_VIDEO_ZONE);
  EXPECT_TRUE(client.Zones()[1].Rewarded);

  auto* options = Spawn<VkGameOptions>("GameOptions");
  options->Init();
  for (bool consent : {false, true}) {
    options->SetAdGDPR(consent);
    // Consent reaches the client when Configure runs, so it is called after each change.
    ads->Configure();
    EXPECT_EQ(client.Options().GdprConsent, consent ? "1" : "0");
  }
}

TEST_F(AdServiceTest, RewardedVideoGrantsOnceAndIsNotReadyUntilTheNextArrives) {
  ads->Init();
  ads->Init();  // a second start does not double the rewards
  EXPECT_FALSE(ads->IsRewardVideoReady());
  h.StepSeconds(0.6);
  ASSERT_TRUE(ads->IsRewardVideoReady());
  EXPECT_TRUE(ads->IsInterstitialVideoReady());

  ads->ShowRewardedVideoAd();
  EXPECT_TRUE(client.IsShowing());
  EXPECT_FALSE(ads->IsRewardVideoReady());
  // Three seconds of showing and half a second of loading fit well inside ten, and the new ad is
  // far from its 60 second expiry.
  h.StepSeconds(10);
  EXPECT_EQ(grants, (std::vector<std::pair<bool, int>>{{true, 100}}));
  EXPECT_TRUE(ads->IsRewardVideoReady());  // the next one was requested at once

  // Nothing held: nothing shown, nothing granted.
  ads->ShowRewardedVideoAd();
  // The call before this one used up the held ad, so this one finds none: one more grant, two in
  // all.
  ads->ShowRewardedVideoAd();
  h.StepSeconds(10);
  EXPECT_EQ(grants.size(), 2u);
}

TEST_F(AdServiceTest, AnExpiringAdIsReRequestedAndNotReadyMeanwhile) {
  Settings([](ServiceSettings& s) { s.AdExpirySeconds = 2; });
  ads->Init();
  h.StepSeconds(0.6);
  ASSERT_TRUE(ads->IsRewardVideoReady());
  // The ad came at 0.5 and expires at 2.5. The time is now about 2.6, and the replacement is due
  // near 3.0.
  h.StepSeconds(2.0);  // expired; the new request is on its way
  EXPECT_FALSE(ads->IsRewardVideoReady());
  // About 3.2: the replacement has come and lasts until about 5.0.
  h.StepSeconds(0.6);
  EXPECT_TRUE(ads->IsRewardVideoReady());
}

TEST_F(AdServiceTest, WithNoAdsEveryReadAsksAgainAndStaysFalse) {
  Settings([](ServiceSettings& s) { s.AdsAvailable = false; });
  ads->Init();
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(ads->IsRewardVideoReady());
    // Longer than the load time, so a request would have been answered before the next read.
    h.StepSeconds(0.6);
  }
  ads->ShowRewardedVideoAd();
  EXPECT_FALSE(client.IsShowing());
}

TEST_F(AdServiceTest, AGoneServiceHearsNothingFromTheClient) {
  ads->Init();
  ads.reset();
  // The service must unsubscribe when destroyed, or the ad arriving during the step below would
  // call into a deleted object.
  EXPECT_TRUE(client.OnReward.Empty());
  EXPECT_TRUE(client.OnAdReceived.Empty());
  h.StepSeconds(1);  // ads arrive with nobody to take them
}
