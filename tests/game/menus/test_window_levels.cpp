// A story level chosen and played with the mouse in a real window under X (VK_WINDOW_TEST=1
// inside xvfb-run, SDL_VIDEODRIVER=x11): from the main menu to the level list, an arrow to the
// second level, its character selection, the level played with clicks until the fighter falls,
// its stars and outro, and back to the list on the same entry with its stars. Skipped otherwise.
// Screenshots in screenshots/StoryLevel, at 1280x720 and the list again at 800x600.
#include <gtest/gtest.h>

#include <cstdlib>

#include "LaterStartWindow.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "game/levels/VkEndlessGameLogic.h"
#include "game/menus/VkCoopLevelSelectionPanel.h"
#include "game/menus/screens/VkGoldScreen.h"
#include "game/menus/screens/VkOutroMenus.h"
#include "game/menus/screens/VkOutroScreen.h"

using namespace windowscreens;

namespace {

VkCoopLevelSelectionPanel* Levels() {
  return dynamic_cast<VkCoopLevelSelectionPanel*>(VkMenuManager::Instance()->_levelSelectionPanel.Get());
}

}  // namespace

TEST(Window, AStoryLevelIsChosenAndPlayedWithTheMouse) {
  if (!std::getenv("VK_WINDOW_TEST")) GTEST_SKIP() << "set VK_WINDOW_TEST=1 under xvfb-run";
  TestWindow window("VkLevelsWindowTest");
  ASSERT_TRUE(window.Open());
  // The whole virtual screen: the window starts in its middle.
  Window::Resize(1280, 720);
  SDL_SetWindowPosition(Window::Sdl(), 0, 0);
  LaterStart start;
  ASSERT_NO_FATAL_FAILURE(start.Open());
  Random::Seed(5);
  LogCapture log;
  Screenshots shots("StoryLevel");
  ASSERT_NE(SceneManager::LoadSceneNow(0), nullptr);
  VkGameManager::Instance()->SetMenuState(E_MenuState::Main);
  ASSERT_TRUE(FramesUntil(kScene, [] { return FirstStart::SceneIs("Menu") && !LoadingScreenUp(); }));
  VkMainMenu* main = VkMenuManager::Instance()->_mainMenu.Get();
  ASSERT_TRUE(FramesUntil(kScreen, [&] { return main->HasInput(); }));

  // The list opens on the first level; the arrow leads to the second.
  ASSERT_TRUE(Press(window, main->_coopButton.Get(), "co-op"));
  VkCoopLevelSelectionPanel* levels = Levels();
  ASSERT_NE(levels, nullptr);
  ASSERT_TRUE(FramesUntil(kScreen, [&] { return TakesTouches(levels->_continueButton.Get()); }));
  EXPECT_EQ(levels->SelectedLevel, 1);
  shots.Take("level_list");
  ASSERT_TRUE(Press(window, levels->_rightArrow.Get(), "the next level"));
  ASSERT_TRUE(FramesUntil(kScreen, [&] { return levels->SelectedLevel == 2; }));
  shots.Take("level_list_second");
  ASSERT_TRUE(Press(window, levels->_continueButton.Get(), "the level's continue"));
  auto* selection =
      dynamic_cast<VkCoopCharacterSelectionPanel*>(VkMenuManager::Instance()->_coopCharacterSelectionPanel.Get());
  ASSERT_NE(selection, nullptr);
  ASSERT_TRUE(Press(window, selection->_validateButton.Get(), "the character's validate"));

  // The level: its intro, then play with clicks until the fighter falls.
  VkCoopIntroScreen* intro = nullptr;
  ASSERT_TRUE(FramesUntil(kScene, [&] {
    intro = Live<VkCoopIntroScreen>();
    return intro && intro->_startButton && TakesTouches(intro->_startButton.Get()) && !LoadingScreenUp();
  })) << "the level's intro";
  EXPECT_EQ(VkGameManager::Instance()->LevelIndex, 2);
  shots.Take("level_intro");
  ASSERT_TRUE(Press(window, intro->_startButton.Get(), "the intro's start"));
  VkEndlessGameLogic* logic = nullptr;
  ASSERT_TRUE(FramesUntil(kScene, [&] { return (logic = Live<VkEndlessGameLogic>()) && logic->IsPlaying(); }));
  VkPlayer* me = VkGameManager::Instance()->Players()[0].Get();
  ASSERT_NE(me, nullptr);
  auto* gun = me->GetComponentInChildren<VkManualShooterController>(true);
  ASSERT_NE(gun, nullptr);
  ASSERT_TRUE(FramesUntil(kScene, [&] { return logic->EnemiesInArena() > 0 && logic->Wave().empty(); }));
  // Taps in the arena's middle, above the fighter: each one shoots.
  const Vec2 arena{Screen::Width() * 0.5f, Screen::Height() * 0.55f};
  window.Click(arena);
  EXPECT_TRUE(FramesUntil(kScreen, [&] { return gun->BulletsInHand() == 0; })) << "a click shoots";
  Frames(20);
  shots.Take("wave");
  for (int i = 0; i < 40 && logic->IsPlaying(); ++i) {
    window.Click(arena);
    FramesUntil(90, [&] { return !logic->IsPlaying(); });
  }
  if (logic->IsPlaying()) me->Touch(nullptr, me->CurrentLife(), true, E_DeathType::God, std::string());

  // Its result and stars, the replay, the gold screen and the outro menu, whose quit leads back to
  // the list.
  ASSERT_TRUE(FramesUntil(kScene, [&] { return logic->_resultAnimator->GetGameObject()->ActiveSelf(); }))
      << "the result";
  Frames(20);
  shots.Take("level_end");
  ASSERT_TRUE(FramesUntil(kScene, [&] { return logic->IsFinished(); })) << "the stars";
  VkCoopOutroScreen* outro = logic->OutroScreen();
  ASSERT_NE(outro, nullptr);
  Frames(30);
  shots.Take("replay");
  ASSERT_TRUE(Press(window, outro->_skipButton.Get(), "the replay's skip"));
  VkGoldScreen* gold = nullptr;
  ASSERT_TRUE(FramesUntil(kScene, [&] { return (gold = Live<VkGoldScreen>()) && !gold->IsCounting(); }));
  Frames(30);
  shots.Take("gold_screen");
  ASSERT_TRUE(Press(window, gold->_continueButton.Get(), "the gold screen's continue"));
  VkCoopOutroMenu* menu = outro->_outroMenu.Get();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(FramesUntil(kScreen, [&] { return TakesTouches(menu->_quitButton.Get()); })) << "the outro menu";
  Frames(30);
  shots.Take("outro_menu");
  ASSERT_TRUE(Press(window, menu->_quitButton.Get(), "the outro menu's quit"));
  ASSERT_TRUE(FramesUntil(kScene, [] { return FirstStart::SceneIs("Menu") && !LoadingScreenUp(); }));
  levels = Levels();
  ASSERT_TRUE(FramesUntil(kScreen, [&] { return TakesTouches(levels->_continueButton.Get()); })) << "the list again";
  EXPECT_EQ(levels->SelectedLevel, 2) << "on the level just played";
  // Its stars as the level wrote them, and its best score.
  VkArenaLevelScoreData score(*levels->Levels()[2].LevelData());
  std::string stars;
  for (int i = 0; i < 3; ++i) stars += i < score.Stars() ? levels->_starText : levels->_noStarText;
  EXPECT_EQ(levels->_highScoreLabel->Text.rfind(stars + "\n", 0), 0u) << levels->_highScoreLabel->Text;
  Frames(30);
  shots.Take("level_list_again");
  Window::Resize(800, 600);
  SDL_SetWindowPosition(Window::Sdl(), 0, 0);
  Frames(30);
  shots.Take("level_list_4_3");
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  std::cout << "screenshots in " << shots.dir.string() << "\n";
}
