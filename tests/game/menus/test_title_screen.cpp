#include <string>

#include "MenuScene.h"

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
