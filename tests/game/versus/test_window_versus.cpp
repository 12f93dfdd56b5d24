// The versus developer scene in a real window under X (run with VK_WINDOW_TEST=1 inside xvfb-run,
// SDL_VIDEODRIVER=x11), played with the mouse through xdotool. Skipped otherwise. Each step leaves
// a screenshot in screenshots/VersusDevIsPlayedWithTheMouse next to the test binary.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Harness.h"
#include "WindowTest.h"
#include "../menus/WindowScreens.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/VkTouchInputs.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/flow/VkIntro.h"
#include "game/core/flow/VkLoadingScreenManager.h"
#include "game/core/settings/VkSettings.h"
#include "game/menus/screens/VkIntroScreen.h"
#include "game/menus/screens/VkFinalResults.h"
#include "game/menus/screens/VkGoldScreen.h"
#include "game/menus/screens/VkOutroScreen.h"
#include "game/menus/screens/VkResultPanels.h"
#include "game/menus/screens/VkPauseMenuPanel.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkMultiPlayerLogic.h"
#include "platform/core/Scene.h"
#include "platform/device/DataPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace {

namespace fs = std::filesystem;

using windowscreens::ShownIntro;

Vec2 Centre(Component* pOf) { return RectTransform::Of(pOf->GetGameObject())->WorldRect().Center(); }

// A drag from the window's centre by (dx, dy) pixels, in a few steps.
void Swipe(const TestWindow& pWindow, int pDx, int pDy) {
  std::string moves = "mousemove --window %1 320 200 mousedown 1";
  for (int i = 1; i <= 3; ++i)
    moves += " sleep 0.03 mousemove --window %1 " + std::to_string(320 + pDx * i / 3) + " " +
             std::to_string(200 + pDy * i / 3);
  pWindow.Mouse(moves + " sleep 0.03 mouseup 1");
}

}  // namespace

TEST(Window, VersusDevIsPlayedWithTheMouse) {
  if (!std::getenv("VK_WINDOW_TEST")) GTEST_SKIP() << "set VK_WINDOW_TEST=1 under xvfb-run";
  char tmpl[] = "/tmp/vk-versus-window-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  DataPath::Set(tmpl);
  TestWindow window("VkVersusWindowTest");
  ASSERT_TRUE(window.Open());
  Random::Seed(3);
  ASSERT_TRUE(SceneManager::LoadBuildSettings());
  VkIntro::PrepareDirectStart();
  ASSERT_NE(SceneManager::LoadSceneNow(SceneManager::BuildIndexByName("VersusDev")), nullptr);
  Screenshots shots("VersusDevIsPlayedWithTheMouse");
  VkGameManager* gm = VkGameManager::Instance();

  // The intro names the mode; its start button begins the countdown.
  VkMultiIntroScreen* intro = nullptr;
  ASSERT_TRUE(RunUntil(20, [&] { return (intro = ShownIntro()) != nullptr; })) << "the intro comes up";
  RunFor(0.3);
  const int firstArena = SceneManager::GetActiveScene()->BuildIndex();
  VkMultiPlayerLogic* logic = Live<VkMultiPlayerLogic>();
  ASSERT_NE(logic, nullptr);
  EXPECT_EQ(logic->NbPlayers(), 4);
  EXPECT_EQ(logic->NbHumanPlayers(), 1);
  EXPECT_EQ(logic->Bots().size(), 3u);
  shots.Take("intro");
  window.Click(Centre(intro->_startButton.Get()));

  // Ready, then Go.
  VkPauseMenuPanel* pause = logic->PauseMenu<VkPauseMenuPanel>();
  ASSERT_NE(pause, nullptr);
  Label* countdown =
      pause->_animatedText.Get() ? pause->_animatedText->GetGameObject()->GetComponent<Label>() : nullptr;
  ASSERT_NE(countdown, nullptr);
  ASSERT_TRUE(RunUntil(5, [&] { return countdown->GetGameObject()->ActiveInHierarchy() && logic->CanUpdate(); }))
      << "Ready shows";
  EXPECT_FALSE(VkMultiHelper::CanCollectStats);
  RunFor(0.2);
  shots.Take("ready");
  ASSERT_TRUE(RunUntil(5, [] { return VkMultiHelper::CanCollectStats; })) << "Go comes";
  RunFor(0.1);
  shots.Take("go");

  // The person shoots with a tap and jumps with a swipe up, against three bots.
  VkPlayer* me = gm->Players()[0].Get();
  ASSERT_NE(me, nullptr);
  ASSERT_FALSE(me->IsBot);
  auto* gun = me->GetComponentInChildren<VkManualShooterController>(true);
  ASSERT_NE(gun, nullptr);
  int inHand = gun->BulletsInHand();
  ASSERT_GT(inHand, 0);
  window.Mouse("mousemove --window %1 320 200 click 1");
  EXPECT_TRUE(RunUntil(3, [&] { return gun->BulletsInHand() < inHand; })) << "a tap shoots";
  float ground = me->GetTransform().Position().y;
  Swipe(window, 0, -120);
  EXPECT_TRUE(RunUntil(2, [&] { return me->GetTransform().Position().y > ground + 0.8f; })) << "a swipe up jumps";
  shots.Take("fight");

  // The pause button stops the round behind the panel; resume counts in again.
  ASSERT_NE(pause->PauseButton(), nullptr);
  window.Click(Centre(pause->PauseButton()));
  ASSERT_TRUE(RunUntil(3, [&] { return pause->IsPaused(); })) << "the pause button pauses";
  RunFor(0.5);
  const float pausedAt = logic->RoundTime();
  const float goldAt = logic->GoldToAdd();
  RunFor(0.5);
  EXPECT_EQ(logic->RoundTime(), pausedAt);
  EXPECT_EQ(logic->GoldToAdd(), goldAt);
  shots.Take("paused");
  window.Click(Centre(pause->_resumeButton.Get()));
  ASSERT_TRUE(RunUntil(3, [&] { return countdown->GetGameObject()->ActiveInHierarchy(); })) << "resume counts in";
  EXPECT_TRUE(pause->IsPaused());
  shots.Take("resume_countdown");
  ASSERT_TRUE(RunUntil(5, [&] { return !pause->IsPaused(); })) << "play comes back at Go";
  RunFor(0.3);
  EXPECT_GT(logic->RoundTime(), pausedAt);

  // The round plays out to its result banner, the replay, the round results and the gold screen, then a new arena.
  GameObject* banner = logic->_resultAnimator.Get() ? logic->_resultAnimator->GetGameObject() : nullptr;
  ASSERT_NE(banner, nullptr);
  ASSERT_TRUE(RunUntil(240, [&] { return banner->ActiveSelf(); })) << "the round ends";
  RunFor(0.4);
  shots.Take("result_banner");
  ASSERT_TRUE(RunUntil(10, [&] {
    return logic->OutroScreen<VkMultiOutroScreen>() &&
           logic->OutroScreen<VkMultiOutroScreen>()->GetGameObject()->ActiveSelf();
  })) << "the replay follows";
  RunFor(0.3);
  shots.Take("replay");
  VkMultiOutroScreen* outro = logic->OutroScreen<VkMultiOutroScreen>();
  window.Click(Centre(outro->_skipButton.Get()));
  VkRoundResultPanel* results = outro->_intermediateResultPanel.Get();
  ASSERT_TRUE(RunUntil(3, [&] { return results->GetGameObject()->ActiveSelf(); })) << "the round results follow";
  // While the bars move a tap anywhere lands them; the continue takes taps once they end.
  ASSERT_TRUE(RunUntil(10, [&] { return !results->IsDisplaying(); })) << "the round results' bars end";
  RunFor(0.3);
  shots.Take("round_results");
  window.Click(Centre(results->_continueButton.Get()));
  ASSERT_TRUE(RunUntil(3, [&] { return results->_resultPanel->GoldScreen() != nullptr; })) << "the gold screen follows";
  RunFor(2);
  shots.Take("gold_screen");
  window.Click(Centre(results->_resultPanel->GoldScreen()->_continueButton.Get()));
  ASSERT_TRUE(RunUntil(20, [&] {
    return SceneManager::GetActiveScene()->BuildIndex() != firstArena && (intro = ShownIntro()) != nullptr;
  })) << "the next round comes in another arena";
  EXPECT_EQ(VkMultiHelper::Rounds(), 2);
  RunFor(0.3);
  shots.Take("next_round_intro");

  // The second round: start, pause again, and quit to the menu.
  window.Click(Centre(intro->_startButton.Get()));
  logic = Live<VkMultiPlayerLogic>();
  ASSERT_TRUE(RunUntil(5, [] { return VkMultiHelper::CanCollectStats; })) << "the second round reaches Go";
  RunFor(0.5);
  shots.Take("next_round_fight");
  pause = logic->PauseMenu<VkPauseMenuPanel>();
  window.Click(Centre(pause->PauseButton()));
  ASSERT_TRUE(RunUntil(3, [&] { return pause->IsPaused(); }));
  RunFor(0.5);
  shots.Take("paused_again");
  window.Click(Centre(pause->QuitButton()));
  const int menu = VkSettings::Instance()->MainMenu;
  ASSERT_TRUE(RunUntil(20, [&] { return SceneManager::GetActiveScene()->BuildIndex() == menu; }))
      << "quit goes to the menu";
  RunFor(1.5);
  shots.Take("menu");
  std::cout << "screenshots in " << shots.dir.string() << "\n";

  Window::Close();
  // The stored logic is a template: it must go before the world does.
  gm->GameLogicPrefab.reset();
  VkTouchInputs::Enable = false;
  Engine::ResetWorld();
  DataPath::Reset();
  fs::remove_all(tmpl);
}
