// The versus tutorial in a real window under X (VK_WINDOW_TEST=1 inside xvfb-run,
// SDL_VIDEODRIVER=x11): a first start from a fresh data directory, the title's tap into the
// tutorial, every lesson done with the mouse, and the outro's continue to the main menu. Skipped
// otherwise. Screenshots of each lesson's instruction in screenshots/Tutorial.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../menus/WindowScreens.h"
#include "game/characters/VkJumpController.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "game/characters/weapons/VkPlayerBullet.h"
#include "game/menus/VkMainMenu.h"
#include "game/menus/VkMenuManager.h"
#include "game/menus/VkTitleScreen.h"
#include "game/services/VkConsentPanel.h"
#include "game/services/VkPrivacySettingsPanel.h"
#include "game/tutorials/VkMultiplayerTutorialLogic.h"
#include "platform/render/Camera.h"

using namespace windowscreens;

namespace {

// Limits handed to FramesUntil: the short one for an answer to a tap or a move, the long one for
// waits that may span a scene load or a lesson's slide. The wait for the title takes six times the
// long one, 14400.
constexpr int kScreen = 600;
constexpr int kScene = 2400;

// A player's taps and swipes from the window's middle.
class Hand : public Player {
 public:
  // The hand keeps a reference to the window, so the window must outlive it.
  explicit Hand(TestWindow& pWindow) : Player(pWindow), _window(pWindow) {}
  void Tap() const { _window.Mouse("mousemove --window %1 320 220 click 1"); }
  // A drag by (dx, dy) pixels, in a few steps.
  void Swipe(int pDx, int pDy) const {
    std::string moves = "mousemove --window %1 320 220 mousedown 1";
    // Multiplying before dividing makes the last step land exactly on the target despite integer
    // division: a pDx of 140 passes x 366 and 413 and ends at 460.
    for (int i = 1; i <= 3; ++i)
      moves += " sleep 0.03 mousemove --window %1 " + std::to_string(320 + pDx * i / 3) + " " +
               std::to_string(220 + pDy * i / 3);
    // The button is released only after a last pause at the end point, so the whole drag belongs
    // to one press.
    _window.Mouse(moves + " sleep 0.03 mouseup 1");
  }

 private:
  TestWindow& _window;
};

VkMultiplayerTutorialLogic* Logic() { return Live<VkMultiplayerTutorialLogic>(); }
// Needs at least one player, so it is called only after the intro has been shown and started.
VkPlayer* Fighter() { return VkGameManager::Instance()->Players()[0].Get(); }

// The lesson being taught has slid in and is current on the fighter's authority.
bool LessonShown(int pIndex) {
  // Polled while scenes and lessons change, so a missing logic, a missing lesson or an empty input
  // list just means not yet. The index alone is not enough: the lesson must also be the one the
  // first fighter's authority holds, or a move would be made too early to count.
  VkMultiplayerTutorialLogic* logic = Logic();
  VkMultiTutorialLessonBase* lesson = logic ? logic->CurrentTutorial() : nullptr;
  return lesson && logic->TutorialIndex() == pIndex && !logic->TutorialInputs().empty() &&
         logic->TutorialInputs()[0]->CurrentLesson() == lesson;
}

}  // namespace

TEST(Window, AFirstStartLeadsIntoTheTutorialWhoseLessonsAreDoneWithTheMouse) {
  // Without the variable the test is skipped before it opens a window or touches any data.
  if (!std::getenv("VK_WINDOW_TEST")) GTEST_SKIP() << "set VK_WINDOW_TEST=1 under xvfb-run";
  TestWindow window("VkTutorialWindowTest");
  ASSERT_TRUE(window.Open());
  FreshStart start;
  ASSERT_NO_FATAL_FAILURE(start.Begin());
  Screenshots shots("Tutorial");
  Hand hand(window);
  // Captures from before the first scene loads, so the error count at the end covers the whole
  // run.
  LogCapture log;
  ASSERT_NE(SceneManager::LoadSceneNow(0), nullptr);

  // Consent and privacy, then whatever comes before the title, played through.
  VkConsentPanel* consent = nullptr;
  // The predicate also stores the panel it finds, so the pointer is set once the wait succeeds;
  // the waits for the privacy panel, the title and the intro work the same way.
  ASSERT_TRUE(
      FramesUntil(kScene, [&] { return (consent = FirstStart::Find<VkConsentPanel>()) && consent->TakesTouches(); }));
  ASSERT_TRUE(hand.Press(consent->_agreeCheckBox.Get(), "the consent box"));
  ASSERT_TRUE(FramesUntil(kScreen, [&] { return consent->_agreeCheckBox->IsOn(); }));
  ASSERT_TRUE(hand.Press(consent->_continueButton.Get(), "the consent's continue"));
  VkPrivacySettingsPanel* privacy = nullptr;
  ASSERT_TRUE(FramesUntil(
      kScene, [&] { return (privacy = FirstStart::Find<VkPrivacySettingsPanel>()) && privacy->TakesTouches(); }));
  ASSERT_TRUE(hand.Press(privacy->_continueButton.Get(), "the privacy's continue"));
  VkTitleScreen* title = nullptr;
  ASSERT_TRUE(FramesUntil(kScene * 6, [&] {
    VkMenuManager* menu = FirstStart::SceneIs("Menu") ? VkMenuManager::Instance() : nullptr;
    title = menu ? menu->_titleScreen.Get() : nullptr;
    // Having input is not enough while the loading screen still covers the title.
    return title && title->HasInput() && !LoadingScreenUp();
  })) << "the start plays through to the title";
  shots.Take("title");

  // The title's tap leads into the tutorial, not to the main menu.
  ASSERT_TRUE(hand.Press(title->_button.Get(), "the title"));
  VkMultiIntroScreen* intro = nullptr;
  ASSERT_TRUE(FramesUntil(kScene, [&] { return (intro = ShownIntro()) != nullptr; })) << "the tutorial's intro";
  ASSERT_TRUE(FirstStart::SceneIs("VersusTutorial"));
  VkMultiplayerTutorialLogic* logic = Logic();
  ASSERT_NE(logic, nullptr);
  Frames(20);
  shots.Take("intro");
  ASSERT_TRUE(hand.Press(intro->_startButton.Get(), "the intro's start"));

  VkPlayer* me = Fighter();
  ASSERT_NE(me, nullptr);
  auto* jumps = me->GetComponent<VkJumpController>();
  auto* gun = me->PlayerInputManager()->ShooterController();
  ASSERT_TRUE(jumps && gun);
  Label* instruction = logic->_topScreenText.Get();
  VkMultiTutorialPlayerSign* sign = logic->_sign.Get();
  ASSERT_TRUE(instruction && sign);
  // Taken while the fighter has made no move yet; the dive lesson measures its height against it.
  const float ground = me->GetTransform().Position().y;
  // A swipe made in mid-air or during a dash could count as another move, so each attempt waits
  // for a fighter that stands still in this sense, with its jump count back at 0.
  auto grounded = [&] { return jumps->IsGrounded() && !jumps->IsDashing() && jumps->JumpCount() == 0; };
  // Turns a direction relative to the fighter into a screen direction: with Direction 1, a pToward
  // of -1 drags 140 pixels left, and with Direction -1 the same call drags right. So -1 turns the
  // fighter round and 1 dashes ahead.
  auto facingSwipe = [&](int pToward) { hand.Swipe(140 * pToward * me->Direction(), 0); };

  const auto& lessons = logic->_tutorials;
  ASSERT_EQ(lessons.size(), 6u);
  for (size_t i = 0; i < lessons.size(); ++i) {
    auto* lesson = dynamic_cast<VkMultiMoveLesson*>(lessons[i].Get());
    ASSERT_NE(lesson, nullptr);
    SCOPED_TRACE(lesson->ScreenMessage());
    ASSERT_TRUE(FramesUntil(kScene, [&] { return LessonShown(static_cast<int>(i)); })) << "the lesson's instruction";
    Frames(30);
    // Readable: the instruction on screen, the sign over the fighter's head.
    EXPECT_TRUE(OnScreen(ScreenRect(instruction)));
    EXPECT_FALSE(instruction->Text.empty());
    Rect mark = ScreenRect(sign);
    Vec3 head = Camera::Main()->WorldToScreenPoint(me->GetTransform().Position() + Vec3(0, 1, 0));
    EXPECT_TRUE(OnScreen(mark));
    // Screen y grows upwards in this comparison; the sign's lower edge may lie up to 2 pixels
    // below the head point.
    EXPECT_GT(mark.y + 2, head.y) << "the sign stands above the fighter";
    EXPECT_NEAR(mark.Center().x, head.x, mark.width);
    shots.Take("lesson_" + std::to_string(i + 1) + "_" + lesson->ScreenMessage());

    // Greater than, not equal to the next index, so it stays true however far the tutorial has
    // moved on.
    auto done = [&] { return logic->TutorialIndex() > static_cast<int>(i); };
    // Real mouse input may miss its moment, so a move gets up to four attempts, and none is made
    // once the lesson is done.
    for (int attempt = 0; attempt < 4 && !done(); ++attempt) {
      ASSERT_TRUE(FramesUntil(kScreen, grounded));
      switch (lesson->Move()) {
        case VkTutorialMove::ChangeDirection: facingSwipe(-1); break;
        case VkTutorialMove::HorizontalDash: facingSwipe(1); break;
        case VkTutorialMove::Jump: hand.Swipe(0, -120); break;
        case VkTutorialMove::DoubleJump:
          hand.Swipe(0, -120);
          // The result is ignored on purpose: if the first jump did not register, the attempt
          // fails and the loop tries again.
          FramesUntil(kScreen, [&] { return jumps->JumpCount() == 1; });
          RunGameSeconds(0.2);
          hand.Swipe(0, -120);
          break;
        case VkTutorialMove::VerticalDash:
          hand.Swipe(0, -120);
          // The downward swipe waits until the fighter is more than 1.5 above the ground, so that
          // there is height to dive from.
          FramesUntil(kScreen, [&] { return me->GetTransform().Position().y > ground + 1.5f; });
          hand.Swipe(0, 120);
          break;
        case VkTutorialMove::Shoot: hand.Tap(); break;
      }
      FramesUntil(kScreen, done);
    }
    ASSERT_TRUE(done()) << "the move completes the lesson";
    EXPECT_TRUE(FramesUntil(kScreen, [&] { return sign->_text->Text()->Text == "V"; })) << "the sign ticks";
  }

  // The bullet shot in the last lesson is picked up again: the fighter turns back for it.
  ASSERT_TRUE(FramesUntil(kScene, [&] { return logic->IsLastTutorial(); }));
  Frames(30);
  shots.Take("pick_up");
  VkMultiTutorialOutroScreen* outro = logic->_outroScreen.Get();
  ASSERT_NE(outro, nullptr);
  auto outroShown = [&] { return outro->GetGameObject()->ActiveSelf() && outro->TakesInput(); };
  for (int attempt = 0; attempt < 6 && !outroShown(); ++attempt) {
    const auto& shot = gun->ShotBullets();
    // The list may be empty, so it is checked before its front is read. The product is negative
    // when the bullet lies behind the fighter: a bullet at x 2, a fighter at 5 and Direction 1
    // give -3, so the fighter turns. With the bullet ahead it just keeps running.
    if (VkPlayerBullet* bullet = shot.empty() ? nullptr : shot.front().Get())
      if ((bullet->GetTransform().Position().x - me->GetTransform().Position().x) * me->Direction() < 0)
        facingSwipe(-1);
    // A quarter of the long limit, 600, per attempt, after which the side the bullet lies on is
    // judged afresh.
    FramesUntil(kScene / 4, outroShown);
  }
  ASSERT_TRUE(FramesUntil(kScene, outroShown)) << "the tutorial's outro";
  Frames(30);
  shots.Take("outro");
  ASSERT_TRUE(hand.Press(outro->_continueButton.Get(), "the outro's continue"));

  // The menu opens on the main menu.
  ASSERT_TRUE(FramesUntil(kScene, [] { return FirstStart::SceneIs("Menu") && !LoadingScreenUp(); }));
  VkMainMenu* main = VkMenuManager::Instance()->_mainMenu.Get();
  ASSERT_TRUE(FramesUntil(kScreen, [&] { return main && main->HasInput(); })) << "the main menu";
  shots.Take("main_menu");
  // Shows the last captured message when the count is not zero.
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.messages.empty() ? "" : log.messages.back().text);
  std::cout << "screenshots in " << shots.dir.string() << "\n";
}
