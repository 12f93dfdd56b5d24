// A whole custom match in a real window under X (VK_WINDOW_TEST=1 inside xvfb-run,
// SDL_VIDEODRIVER=x11), from a fresh data directory, every screen answered with the mouse at the
// rectangles of its objects. Skipped otherwise. Screenshots in screenshots/WholeMatch.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../core/BootFixture.h"
#include "WindowScreens.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/VkTouchInputs.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameSave.h"
#include "game/menus/VkBotPanel.h"
#include "game/menus/VkGameModeSelectionPanel.h"
#include "game/menus/VkMainMenu.h"
#include "game/menus/VkMenuManager.h"
#include "game/menus/VkMultiCharacterSelectionPanel.h"
#include "game/menus/VkTitleScreen.h"
#include "game/menus/VkTopMenu.h"
#include "game/menus/screens/VkFinalResults.h"
#include "game/menus/screens/VkGoldScreen.h"
#include "game/menus/screens/VkOutroMenus.h"
#include "game/menus/screens/VkOutroScreen.h"
#include "game/menus/screens/VkPauseMenuPanel.h"
#include "game/menus/screens/VkResultPanels.h"
#include "game/services/VkConsentPanel.h"
#include "game/services/VkPrivacySettingsPanel.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkMultiPlayerLogic.h"

using namespace windowscreens;

namespace {

// About two seconds of frames on a loaded machine is far more than any screen needs to come.
constexpr int kScreen = 600;
constexpr int kScene = 2400;

// Fewer or more by the arrows of a row until the setting reads the wanted value.
template <typename Get>::testing::AssertionResult Adjust(Player& pPlayer, const VkArrowNavigableButton* pRow,
                                                         bool pRight, Get pValue, int pWanted, int pMaxPresses) {
  if (!pRow) return ::testing::AssertionFailure() << "no row";
  for (int i = 0; i < pMaxPresses && pValue() != pWanted; ++i) {
    int before = pValue();
    auto pressed = pPlayer.Press((pRight ? pRow->_rightArrow : pRow->_leftArrow).Get(), "an arrow");
    if (!pressed) return pressed;
    if (!FramesUntil(kScreen, [&] { return pValue() != before; })) return ::testing::AssertionFailure() << "no change";
  }
  return pValue() == pWanted ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "got " << pValue();
}

}  // namespace

TEST(Window, AWholeMatchIsPlayedFromTheTitleBackToTheMainMenu) {
  if (!std::getenv("VK_WINDOW_TEST")) GTEST_SKIP() << "set VK_WINDOW_TEST=1 under xvfb-run";
  TestWindow window("VkMatchWindowTest");
  ASSERT_TRUE(window.Open());
  FreshStart start;
  ASSERT_NO_FATAL_FAILURE(start.Begin());
  Random::Seed(5);
  Screenshots shots("WholeMatch");
  Player player(window);
  LogCapture log;
  ASSERT_NE(SceneManager::LoadSceneNow(0), nullptr);

  // Consent and privacy over the loading screen.
  VkConsentPanel* consent = nullptr;
  ASSERT_TRUE(
      FramesUntil(kScene, [&] { return (consent = FirstStart::Find<VkConsentPanel>()) && consent->TakesTouches(); }));
  Toggle* agree = consent->_agreeCheckBox.Get();
  ASSERT_TRUE(player.Press(agree, "the consent box"));
  ASSERT_TRUE(FramesUntil(kScreen, [&] { return agree->IsOn(); }));
  shots.Take("consent");
  ASSERT_TRUE(player.Press(consent->_continueButton.Get(), "the consent's continue"));
  VkPrivacySettingsPanel* privacy = nullptr;
  ASSERT_TRUE(FramesUntil(
      kScene, [&] { return (privacy = FirstStart::Find<VkPrivacySettingsPanel>()) && privacy->TakesTouches(); }));
  shots.Take("privacy");
  ASSERT_TRUE(player.Press(privacy->_continueButton.Get(), "the privacy's continue"));

  // The intro cinematic and the menu's first-launch animation, then the title.
  ASSERT_TRUE(FramesUntil(kScene, [] { return FirstStart::SceneIs("Intro") && !LoadingScreenUp(); }));
  ASSERT_TRUE(FramesUntil(2 * kScene, [] { return FirstStart::SceneIs("Menu") && !LoadingScreenUp(); }));
  VkMenuManager* menu = VkMenuManager::Instance();
  ASSERT_NE(menu, nullptr);
  VkTitleScreen* title = menu->_titleScreen.Get();
  ASSERT_TRUE(FramesUntil(kScene, [&] { return title->HasInput(); }));
  EXPECT_TRUE(OnScreen(ScreenRect(title->GetGameObject()->FindChild("Safe/Logo"))));
  shots.Take("title");
  // A player who has played the tutorial (its own window test plays it from here).
  VkGameSave::Instance()->SetDidTutorial(true);
  ASSERT_TRUE(player.Press(title->_button.Get(), "the title"));

  // Main menu, then the custom set-up: last man standing, first to one victory.
  VkMainMenu* main = menu->_mainMenu.Get();
  ASSERT_TRUE(FramesUntil(kScreen, [&] { return main->HasInput(); }));
  shots.Take("main_menu");
  ASSERT_TRUE(player.Press(main->_multiPlayerButton.Get(), "versus"));
  auto* modes = dynamic_cast<VkGameModeSelectionPanel*>(menu->_gameModeSelectionPanel.Get());
  ASSERT_NE(modes, nullptr);
  VkMultiPlayerOptions& settings = VkMultiHelper::MatchSettings();
  const auto& list = modes->GameModes();
  auto modeIndex = [&] {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] == settings.GameMode) return static_cast<int>(i);
    return -1;
  };
  int lms = -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->Name() == "last_man_standing") lms = static_cast<int>(i);
  ASSERT_GE(lms, 0);
  ASSERT_TRUE(FramesUntil(kScreen, [&] { return TakesTouches(modes->_continueButton.Get()); }));
  ASSERT_TRUE(
      Adjust(player, modes->Row(E_MultiOptionType::GameMode), true, modeIndex, lms, static_cast<int>(list.size())));
  ASSERT_TRUE(Adjust(
      player, modes->Row(E_MultiOptionType::VictoriesCount), false, [&] { return settings.NbVictories; }, 1, 4));
  EXPECT_FALSE(settings.IsChampionship);
  shots.Take("set_up");
  ASSERT_TRUE(player.Press(modes->_continueButton.Get(), "the set-up's continue"));

  // Character selection, then the bot panel: three bots.
  VkMultiCharacterSelectionPanel* selection = modes->CharacterSelectionPanel();
  ASSERT_NE(selection, nullptr);
  ASSERT_TRUE(player.Press(selection->_validateButton.Get(), "the character's validate"));
  VkBotPanel* bots = selection->_botPanel.Get();
  ASSERT_NE(bots, nullptr);
  ASSERT_TRUE(FramesUntil(kScreen, [&] { return TakesTouches(bots->_continueButton.Get()); }));
  ASSERT_TRUE(Adjust(
      player, bots->_botsCountButton.Get(), true, [&] { return settings.BotsCount; }, 3, 3));
  shots.Take("bot_panel");
  ASSERT_TRUE(player.Press(bots->_continueButton.Get(), "the bot panel's continue"));

  // The round: its intro, Ready and Go, a shot with a click; then the bots fall.
  VkMultiIntroScreen* intro = nullptr;
  ASSERT_TRUE(FramesUntil(kScene, [&] { return (intro = ShownIntro()) != nullptr; })) << "the round's intro";
  VkMultiPlayerLogic* logic = Live<VkMultiPlayerLogic>();
  ASSERT_NE(logic, nullptr);
  EXPECT_EQ(logic->NbHumanPlayers(), 1);
  EXPECT_EQ(logic->Bots().size(), 3u);
  shots.Take("round_intro");
  ASSERT_TRUE(player.Press(intro->_startButton.Get(), "the intro's start"));
  ASSERT_TRUE(FramesUntil(kScene, [] { return VkMultiHelper::CanCollectStats; })) << "Go comes";
  VkGameManager* gm = VkGameManager::Instance();
  VkPlayer* me = gm->Players()[0].Get();
  ASSERT_NE(me, nullptr);
  auto* gun = me->GetComponentInChildren<VkManualShooterController>(true);
  ASSERT_NE(gun, nullptr);
  const int inHand = gun->BulletsInHand();
  window.Click({320, 200});
  EXPECT_TRUE(FramesUntil(kScreen, [&] { return gun->BulletsInHand() < inHand; })) << "a click shoots";
  shots.Take("fight");
  KillTheBots();

  // The replay, the round results, the final results, the gold screen and the outro menu.
  ASSERT_TRUE(FramesUntil(kScene, [&] {
    return logic->OutroScreen<VkMultiOutroScreen>() &&
           logic->OutroScreen<VkMultiOutroScreen>()->GetGameObject()->ActiveSelf();
  })) << "the replay";
  VkMultiOutroScreen* outro = logic->OutroScreen<VkMultiOutroScreen>();
  Frames(30);
  shots.Take("replay");
  ASSERT_TRUE(player.Press(outro->_skipButton.Get(), "the replay's skip"));
  // Each staged display is let to end, as a player reading it would.
  VkRoundResultPanel* round = outro->_intermediateResultPanel.Get();
  ASSERT_TRUE(FramesUntil(kScene, [&] {
    return round->GetGameObject()->ActiveInHierarchy() && !round->IsDisplaying();
  })) << "the round results";
  shots.Take("round_results");
  ASSERT_TRUE(player.Press(round->_continueButton.Get(), "the round results' continue"));
  VkMultiResultPanel* final = round->_resultPanel.Get();
  ASSERT_TRUE(FramesUntil(kScene, [&] {
    return final->GetGameObject()->ActiveInHierarchy() && !final->IsDisplaying();
  })) << "the final results";
  shots.Take("final_results");
  ASSERT_TRUE(player.Press(final->_continueButton.Get(), "the final results' continue"));
  VkGoldScreen* gold = nullptr;
  ASSERT_TRUE(FramesUntil(kScene, [&] { return (gold = final->GoldScreen()) && !gold->IsCounting(); }))
      << "the gold screen";
  shots.Take("gold_screen");
  ASSERT_TRUE(player.Press(gold->_continueButton.Get(), "the gold screen's continue"));
  VkMultiOutroMenu* outroMenu = final->_outroMenu.Get();
  ASSERT_NE(outroMenu, nullptr);
  ASSERT_TRUE(FramesUntil(kScreen, [&] { return TakesTouches(outroMenu->_quitButton.Get()); })) << "the outro menu";
  Frames(30);
  shots.Take("outro_menu");
  ASSERT_TRUE(player.Press(outroMenu->_quitButton.Get(), "the outro menu's quit"));

  // Back in the menu scene on the set-up, whose back leads to the main menu.
  ASSERT_TRUE(FramesUntil(kScene, [] { return FirstStart::SceneIs("Menu") && !LoadingScreenUp(); }));
  menu = VkMenuManager::Instance();
  modes = dynamic_cast<VkGameModeSelectionPanel*>(menu->_gameModeSelectionPanel.Get());
  ASSERT_TRUE(FramesUntil(kScreen, [&] { return TakesTouches(modes->_continueButton.Get()); })) << "the set-up again";
  shots.Take("set_up_again");
  ASSERT_TRUE(player.Press(menu->TopMenu()->_backButton.Get(), "back"));
  main = menu->_mainMenu.Get();
  ASSERT_TRUE(FramesUntil(kScreen, [&] { return main->HasInput(); })) << "the main menu again";
  shots.Take("main_menu_again");
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  std::cout << "screenshots in " << shots.dir.string() << "\n";
}
