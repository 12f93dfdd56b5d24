// The cinematics in a real window under X (VK_WINDOW_TEST=1 inside xvfb-run, SDL_VIDEODRIVER=x11),
// from a fresh data directory: the intro of the first launch, which a click does not skip, the
// menu's first-launch animation and the title; the intro seen again and skipped by two clicks;
// the end cutscene's credits. Screenshots in screenshots/Cinematics.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../../core/BootFixture.h"
#include "../../menus/WindowScreens.h"
#include "game/menus/VkMenuManager.h"
#include "game/menus/VkTitleScreen.h"
#include "game/services/VkConsentPanel.h"
#include "game/services/VkPrivacySettingsPanel.h"
#include "game/tutorials/cinematics/VkCinematicDirector.h"
#include "game/tutorials/cinematics/VkEndCutscene.h"
#include "game/tutorials/cinematics/VkFTUECinematic.h"

using namespace windowscreens;

namespace {
constexpr int kScreen = 600;
constexpr uint32_t kBubbleWhite = 0xffffff;
constexpr uint32_t kNameYellow = 0xffd84a;

// Frames of game time, whatever the machine's speed.
void GameSeconds(double pSeconds) { Frames(static_cast<int>(pSeconds * 60)); }

void LoadScene(const char* pName) {
  VkLoadingScreenManager::Instance()->LoadLevel(SceneManager::BuildIndexByName(pName), 0, true, LoadSceneMode::Single);
}
}  // namespace

TEST(Window, TheCinematicsPlayFromTheFirstLaunch) {
  if (!std::getenv("VK_WINDOW_TEST")) GTEST_SKIP() << "set VK_WINDOW_TEST=1 under xvfb-run";
  TestWindow window("VkCinematicsWindowTest");
  ASSERT_TRUE(window.Open());
  FreshStart start;
  ASSERT_NO_FATAL_FAILURE(start.Begin());
  window.GrabFrames();
  Screenshots shots("Cinematics");
  ASSERT_NE(SceneManager::LoadSceneNow(0), nullptr);

  VkConsentPanel* consent = nullptr;
  ASSERT_TRUE(
      FramesUntil(2400, [&] { return (consent = FirstStart::Find<VkConsentPanel>()) && consent->TakesTouches(); }));
  Toggle* agree = consent->_agreeCheckBox.Get();
  window.Click(Centre(agree));
  ASSERT_TRUE(FramesUntil(kScreen, [&] { return agree->IsOn(); }));
  window.Click(Centre(consent->_continueButton.Get()));
  VkPrivacySettingsPanel* privacy = nullptr;
  ASSERT_TRUE(FramesUntil(
      kScreen, [&] { return (privacy = FirstStart::Find<VkPrivacySettingsPanel>()) && privacy->TakesTouches(); }));
  window.Click(Centre(privacy->_continueButton.Get()));

  // The intro: three moments of it; a click does not skip it on the first launch.
  ASSERT_TRUE(FramesUntil(2400, [] { return FirstStart::SceneIs("Intro") && !LoadingScreenUp(); }));
  VkCinematicDirector* director = FirstStart::Find<VkCinematicDirector>();
  ASSERT_NE(director, nullptr);
  Animator* intro = director->_animator.Get();
  auto introAt = [&](float pSeconds) {
    ASSERT_TRUE(FramesUntil(2400, [&] { return intro->GetCurrentStateInfo().normalizedTime * 18.2f >= pSeconds; }));
    Frames(2);
  };
  ASSERT_NO_FATAL_FAILURE(introAt(4.6f));
  GameObject* bubble = director->GetGameObject()->FindChild("Canvas/FriendBubble");
  ASSERT_TRUE(bubble && bubble->ActiveInHierarchy()) << "the friend speaks";
  EXPECT_TRUE(window.Shows(ScreenRect(bubble), kBubbleWhite)) << "its bubble shows";
  shots.Take("intro_village");
  window.Click({320, 180});
  Frames(20);
  EXPECT_FALSE(director->IsSkipHintShowing()) << "no skip on the first launch";
  ASSERT_NO_FATAL_FAILURE(introAt(10.6f));
  shots.Take("intro_guru");
  ASSERT_NO_FATAL_FAILURE(introAt(16.4f));
  GameObject* logo = director->GetGameObject()->FindChild("Canvas/Logo");
  EXPECT_TRUE(window.Shows(ScreenRect(logo), kNameYellow)) << "the game's name";
  shots.Take("intro_hero");

  // The menu's first-launch animation, then the title.
  ASSERT_TRUE(FramesUntil(2400, [] { return FirstStart::SceneIs("Menu") && !LoadingScreenUp(); }));
  VkMenuManager* menu = VkMenuManager::Instance();
  ASSERT_TRUE(menu && menu->_ftueAnimator && menu->_ftueAnimator->Enabled()) << "the first-launch animation plays";
  ASSERT_TRUE(FramesUntil(kScreen, [&] { return menu->_ftueAnimator->GetCurrentStateInfo().normalizedTime > 0.55f; }));
  shots.Take("menu_first_launch");
  VkTitleScreen* title = menu->_titleScreen.Get();
  ASSERT_TRUE(FramesUntil(kScreen, [&] { return title->HasInput(); })) << "the title comes after it";
  EXPECT_TRUE(window.Shows(ScreenRect(title->GetGameObject()->FindChild("Safe/Logo")), kNameYellow));
  shots.Take("title");

  // Seen once, the intro skips: a first click shows the hint, a second one goes back to the menu.
  LoadScene("Intro");
  ASSERT_TRUE(FramesUntil(2400, [] { return FirstStart::SceneIs("Intro") && !LoadingScreenUp(); }));
  GameSeconds(2);
  director = FirstStart::Find<VkCinematicDirector>();
  window.Click({320, 180});
  ASSERT_TRUE(FramesUntil(kScreen, [&] { return director->IsSkipHintShowing(); })) << "the hint shows";
  Frames(2);
  shots.Take("intro_skip_hint");
  window.Click({320, 180});
  ASSERT_TRUE(FramesUntil(kScreen, [&] { return director->HasEnded(); })) << "the second click skips";
  ASSERT_TRUE(FramesUntil(2400, [] { return FirstStart::SceneIs("Menu") && !LoadingScreenUp(); }));

  // The end cutscene: its grenades, then its credits, readable over the dimmed screen.
  LoadScene("EndCutscene");
  ASSERT_TRUE(FramesUntil(2400, [] { return FirstStart::SceneIs("EndCutscene") && !LoadingScreenUp(); }));
  GameSeconds(3);
  shots.Take("end_grenades");
  GameSeconds(4);
  shots.Take("end_crowd");
  VkEndCutscene* end = FirstStart::Find<VkEndCutscene>();
  ASSERT_NE(end, nullptr);
  GameObject* credits = end->_creditsLabel->GetGameObject();
  ASSERT_TRUE(FramesUntil(2400, [&] { return credits->ActiveInHierarchy(); })) << "the credits roll";
  auto heading = [&] {
    Rect r = ScreenRect(credits);
    return Rect{r.x, std::max(0.0f, r.y + r.height - 60), r.width, std::min(60.0f, r.height)};
  };
  ASSERT_TRUE(FramesUntil(2400, [&] { return OnScreen(heading()) && window.Shows(heading(), kNameYellow); }))
      << "the credits' heading comes up in its colour";
  GameSeconds(3);
  shots.Take("end_credits");
  EXPECT_FALSE(end->HasEnded());
}
