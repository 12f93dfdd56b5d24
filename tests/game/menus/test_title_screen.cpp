#include <string>

#include "MenuScene.h"
#include "game/core/flow/VkIntroPlaceholder.h"

namespace {

class TitleScreenTest : public MenuSceneTest {
 protected:
  VkRateUsPanel* RateUs() { return Find<VkRateUsPanel>(); }
  int StoredSessions() {
    SaveFile progress(File("progress"));
    const int* n = progress.ints.Find("SSIO");
    return n ? *n : -1;
  }
};

}  // namespace

// Every opening of the title counts a session and writes it (a slide back from the main menu is
// no opening); the seventh shows the rate-us panel, which holds the title's input until answered.
TEST_F(TitleScreenTest, TheSeventhOpeningAsksForARatingBeforeTheTitleTakesInput) {
  WriteLaterStart(0, 5);
  BootToMenu();
  EXPECT_EQ(StoredSessions(), 6);
  EXPECT_EQ(RateUs(), nullptr) << "six openings are not enough";
  EXPECT_TRUE(Title()->HasInput());

  TapAndSettle(Title()->_button.Get());
  Back();
  EXPECT_EQ(StoredSessions(), 6);
  EXPECT_EQ(RateUs(), nullptr);

  Restart();
  BootToMenu();
  EXPECT_EQ(StoredSessions(), 7);
  VkRateUsPanel* panel = RateUs();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(Title()->HasInput());
  ASSERT_TRUE(StepUntil([&] { return panel->TakesTouches(); }, 2));
  EXPECT_EQ(Translate("RATE_TITLE"), "Enjoying VK Arena?");

  TapAndSettle(panel->_laterButton.Get());
  EXPECT_EQ(RateUs(), nullptr) << "gone once answered";
  EXPECT_TRUE(Title()->HasInput());
  EXPECT_EQ(StoredSessions(), 0) << "later counts again from nothing";
  EXPECT_FALSE(VkRateUsPanel::ShouldShowRateUs());
}

// Rate opens the store page and closes the question for good.
TEST_F(TitleScreenTest, RatingOpensTheStoreAndNeverAsksAgain) {
  WriteLaterStart(0, 6);
  BootToMenu();
  VkRateUsPanel* panel = RateUs();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(StepUntil([&] { return panel->TakesTouches(); }, 2));
  TapAndSettle(panel->_rateUsButton.Get());
  EXPECT_TRUE(Title()->HasInput());
  SaveFile progress(File("progress"));
  ASSERT_NE(progress.bools.Find("CSRU"), nullptr);
  EXPECT_FALSE(*progress.bools.Find("CSRU"));
  VkGameSave::Instance()->SetSessions(100);
  EXPECT_FALSE(VkRateUsPanel::ShouldShowRateUs());
}

// The very first start: the intro stand-in goes on to the menu after a tap or by itself, and the
// menu clears the first-launch flag once, then shows the title.
TEST_F(TitleScreenTest, TheFirstLaunchGoesFromTheIntroToTheTitleAndClearsTheFlagOnce) {
  for (bool tap : {true, false}) {
    SCOPED_TRACE(tap ? "tapped" : "left alone");
    NewRun();
    Boot();
    AnswerConsentAndPrivacy();
    ASSERT_TRUE(StepUntil([] { return SceneIs("Intro"); }));
    auto* intro = Find<VkIntroPlaceholder>();
    ASSERT_NE(intro, nullptr);
    h.StepSeconds(2.5);  // the loading screen has gone
    EXPECT_FALSE(intro->HasGoneOn()) << "it waits a moment";
    if (tap) {
      Tap(intro->GetGameObject());
      EXPECT_TRUE(intro->HasGoneOn());
    }
    ASSERT_TRUE(StepUntil([] { return SceneIs("Menu"); }, 6));
    h.StepSeconds(2);
    SaveFile progress(File("progress"));
    ASSERT_NE(progress.bools.Find("FL"), nullptr);
    EXPECT_FALSE(*progress.bools.Find("FL"));
    ASSERT_NE(Title(), nullptr);
    EXPECT_TRUE(Title()->HasInput());
    EXPECT_EQ(StoredSessions(), 1);
  }
  // A later start goes straight to the menu and leaves the flag alone.
  Restart();
  Boot();
  VkGameManager::Instance()->SetMenuState(E_MenuState::None);
  ASSERT_TRUE(StepUntil([] { return SceneIs("Menu"); }));
  h.StepSeconds(2);
  EXPECT_TRUE(Title()->HasInput());
  EXPECT_EQ(StoredSessions(), 2);
}
