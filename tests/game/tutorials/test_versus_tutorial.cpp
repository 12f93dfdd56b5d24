#include "../core/SaveFixture.h"
#include "TutorialFixture.h"
#include "game/core/flow/VkLoadingScreenManager.h"

using namespace vktest;

namespace {

struct VersusTutorialTest : TutorialFixture {
  Label* SignText() const { return Logic()->_sign->_text->Text(); }
  bool Ended() const { return !Input()->Enabled() && Logic()->IsLastTutorial(); }
  bool OutroShown() const {
    VkMultiTutorialOutroScreen* outro = Logic()->_outroScreen.Get();
    return outro && outro->GetGameObject()->ActiveSelf() && outro->TakesInput();
  }
};

}  // namespace

// A first play from the main menu: the pause button is hidden, each lesson slides its instruction
// in, waits for its move (a move made during a slide counts for nothing) and ticks the sign; then
// the fighter picks its bullet up again, the tutorial is saved as done, the next match is set to
// last man standing, and the outro's continue reopens the menu on the main menu, once.
TEST_F(VersusTutorialTest, AFirstPlayerLearnsEveryMovePicksABulletUpAndGoesOnToTheMainMenu) {
  VkServiceManager::Instance()->SetAchievements(achievements);
  ASSERT_NO_FATAL_FAILURE(LaunchToIntro());
  EXPECT_EQ(gm->MenuState(), E_MenuState::Main);
  EXPECT_EQ(VkMultiHelper::RoundOptions().GameMode->KeyName(), "TUTORIAL_VERSUS_NAME");
  VkMultiplayerTutorialLogic* logic = Logic();
  ASSERT_NE(logic->PauseMenu(), nullptr);
  EXPECT_FALSE(logic->PauseMenu()->PauseButton()->GetGameObject()->ActiveSelf()) << "no pause on the first play";
  EXPECT_EQ(TopText(), MorvinEngine::UI::MnLocalization::Instance()->Translate("TUTORIAL_START"));
  ASSERT_TRUE(StartRound());

  const auto& lessons = logic->_tutorials;
  ASSERT_EQ(lessons.size(), 6u);
  for (size_t i = 0; i < lessons.size(); ++i) {
    auto* lesson = dynamic_cast<VkMultiMoveLesson*>(lessons[i].Get());
    ASSERT_NE(lesson, nullptr);
    SCOPED_TRACE(lesson->ScreenMessage());
    ASSERT_TRUE(StepUntil([&] { return LessonBegun() && logic->TutorialIndex() == static_cast<int>(i); }, 5));
    EXPECT_EQ(TopText(), MorvinEngine::UI::MnLocalization::Instance()->Translate(lesson->ScreenMessage()));
    EXPECT_EQ(SignText()->Text, "X");
    ASSERT_NO_FATAL_FAILURE(Make(lesson->Move()));
    ASSERT_TRUE(StepUntil([&] { return logic->TutorialIndex() == static_cast<int>(i) + 1; }, 2))
        << "its move completes it";
    EXPECT_EQ(SignText()->Text, "V");
    if (i == 0) {
      TurnAround();  // during the next slide: the turn lesson has fired, the jump is not taught yet
      ASSERT_TRUE(StepUntil([] { return LessonBegun(); }, 2));
      EXPECT_EQ(logic->TutorialIndex(), 1);
    }
  }

  ASSERT_TRUE(StepUntil([&] { return logic->IsLastTutorial(); }, 2));
  EXPECT_EQ(TopText(), MorvinEngine::UI::MnLocalization::Instance()->Translate("TUTORIAL_PICK_UP"));
  ASSERT_TRUE(StepUntil(
      [&] {
        RunForBullet();
        return OutroShown();
      },
      20))
      << "the fighter runs over its bullet";
  EXPECT_EQ(SignText()->Text, "V");
  EXPECT_FALSE(Input()->Enabled());

  SaveFile progress(dir / "progress.sav");
  ASSERT_NE(progress.bools.Find("TUT"), nullptr);
  EXPECT_TRUE(*progress.bools.Find("TUT"));
  SaveFile options(dir / "options.sav");
  ASSERT_NE(options.strings.Find("GM"), nullptr);
  EXPECT_EQ(*options.strings.Find("GM"), "last_man_standing");
  EXPECT_EQ(VkMultiHelper::MatchSettings().GameMode->Name(), "last_man_standing");
  EXPECT_NE(std::find(achievements->calls.begin(), achievements->calls.end(), "set CompleteTutorial 1"),
            achievements->calls.end());

  int loads = 0;
  VkLoadingScreenManager::Instance()->OnLevelLoaded.Add([&] { ++loads; });
  VkMultiTutorialOutroScreen* outro = logic->_outroScreen.Get();
  outro->Continue();
  outro->Continue();
  ASSERT_TRUE(StepUntil([] { return FindLive<VkMainMenu>() && FindLive<VkMainMenu>()->HasInput(); }, 10))
      << "the menu opens on the main menu";
  h.StepSeconds(2);
  EXPECT_EQ(loads, 1);
}

// The final task comes right after the lessons, even when none is authored; it counts a bullet
// got back, or a shot that leaves one in hand, but not the shot of the last bullet.
TEST_F(VersusTutorialTest, TheFinalTaskCountsAPickUpOrAShotThatLeavesABullet) {
  for (int inHand : {1, 2}) {
    SCOPED_TRACE(std::to_string(inHand) + " in hand");
    ASSERT_NO_FATAL_FAILURE(LaunchToIntro());
    Logic()->_tutorials.clear();
    ASSERT_TRUE(StartRound());
    ASSERT_TRUE(StepUntil([&] { return Logic()->IsLastTutorial(); }, 5));
    Gun()->SetAmunitionsCount(inHand, nullptr);
    Authority()->SetCanShoot(true);
    Input()->Shoot();
    h.Step();
    EXPECT_EQ(Ended(), inHand > 1);
    if (inHand == 1) {
      EXPECT_TRUE(StepUntil(
          [&] {
            RunForBullet();
            return Ended();
          },
          20))
          << "its bullet picked up again";
    }
    ASSERT_TRUE(StepUntil([&] { return OutroShown(); }, 5));
    gm->GoBackToMenu();
    ASSERT_TRUE(StepUntil([] { return FindLive<VkMultiplayerTutorialLogic>() == nullptr; }, 5));
  }
}

// Once the tutorial is saved as done, a replay from the main menu shows the pause button.
TEST_F(VersusTutorialTest, AReplayCanBePaused) {
  VkGameSave::Instance()->SetDidTutorial(true);
  ASSERT_NO_FATAL_FAILURE(LaunchToIntro());
  EXPECT_TRUE(Logic()->PauseMenu()->PauseButton()->GetGameObject()->ActiveSelf());
}
