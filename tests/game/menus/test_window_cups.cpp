// A cup and a clashdome by vote set up and launched with the mouse in a real window under X
// (VK_WINDOW_TEST=1 inside xvfb-run, SDL_VIDEODRIVER=x11); the vote is answered by clicks.
// Skipped otherwise. Screenshots in screenshots/CupsAndVote.
#include <gtest/gtest.h>

#include <cstdlib>

#include "LaterStartWindow.h"
#include "game/menus/VkBotPanel.h"
#include "game/menus/VkClashdomePanel.h"
#include "game/menus/VkCupPanel.h"
#include "game/menus/screens/VkVotePanel.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkMultiPlayerLogic.h"

using namespace windowscreens;

// Every step is a real click followed by a wait on the state it should bring, because screens and
// scenes change over several frames. kScreen limits the waits within a screen, and kScene those
// that span a loading or the start of a round. A failed step ends the test, since the next click
// would have no target.
TEST(Window, ACupAndAClashdomeByVoteAreLaunchedWithTheMouse) {
  if (!std::getenv("VK_WINDOW_TEST")) GTEST_SKIP() << "set VK_WINDOW_TEST=1 under xvfb-run";
  TestWindow window("VkCupsWindowTest");
  ASSERT_TRUE(window.Open());
  LaterStart start;
  // A failed ASSERT inside the helper only returns from the helper; this wrapper makes it end the
  // test too.
  ASSERT_NO_FATAL_FAILURE(start.Open());
  // A fixed seed makes the draws taken from Random repeat from one run to the next.
  Random::Seed(3);
  Screenshots shots("CupsAndVote");
  ASSERT_NE(SceneManager::LoadSceneNow(0), nullptr);
  VkGameManager::Instance()->SetMenuState(E_MenuState::Main);
  // The Menu scene can be current while the loading screen still covers it, so both conditions are
  // needed before looking for buttons.
  ASSERT_TRUE(FramesUntil(kScene, [] { return FirstStart::SceneIs("Menu") && !LoadingScreenUp(); }));
  VkMenuManager* menu = VkMenuManager::Instance();
  VkMainMenu* main = menu->_mainMenu.Get();
  ASSERT_TRUE(FramesUntil(kScreen, [&] { return main->HasInput(); }));

  // The cups: the second cup, its character selection and the bots' level, then its first round.
  ASSERT_TRUE(Press(window, main->_cupButton.Get(), "cups"));
  auto* cups = dynamic_cast<VkCupPanel*>(menu->_cupPanel.Get());
  ASSERT_NE(cups, nullptr);
  // The arrow is waited for as well as the continue button, because it is the next thing pressed.
  ASSERT_TRUE(FramesUntil(
      kScreen, [&] { return TakesTouches(cups->_continueButton.Get()) && cups->_rightArrowButton->Interactable; }));
  shots.Take("cups_first");
  ASSERT_TRUE(Press(window, cups->_rightArrowButton.Get(), "the next cup"));
  ASSERT_TRUE(FramesUntil(kScreen, [&] { return cups->SelectedCup() == 1; }));
  shots.Take("cups");
  // Holds its own reference to the cup, which is compared after the round has replaced the menu
  // scene and its panels.
  std::shared_ptr<VkCupData> cup = cups->Cups()[1];
  ASSERT_TRUE(Press(window, cups->_continueButton.Get(), "the cup's continue"));
  VkCupCharacterSelectionPanel* cupSelection = cups->CharacterSelectionPanel();
  ASSERT_TRUE(Press(window, cupSelection->_validateButton.Get(), "the cup character's validate"));
  VkSimpleBotPanel* simple = cupSelection->_simpleBotPanel.Get();
  ASSERT_TRUE(FramesUntil(kScreen, [&] { return TakesTouches(simple->_continueButton.Get()); }));
  shots.Take("cup_bots");
  ASSERT_TRUE(Press(window, simple->_continueButton.Get(), "the cup bot panel's continue"));
  VkMultiIntroScreen* intro = nullptr;
  // The condition stores the intro while testing it, so the pointer is ready for the press on its
  // start button once the wait succeeds.
  ASSERT_TRUE(FramesUntil(kScene, [&] { return (intro = ShownIntro()) != nullptr; })) << "the cup's first round";
  EXPECT_EQ(VkMultiHelper::MatchType, E_MatchType::Cup);
  // Entry 0 of the second cup is its first round, so this ties the launched mode to the cup picked
  // with the arrow.
  EXPECT_EQ(VkMultiHelper::RoundOptions().GameMode, cup->GetData(0).GameMode);
  EXPECT_EQ(Live<VkMultiPlayerLogic>()->Bots().size(), 3u);
  shots.Take("cup_round");
  ASSERT_TRUE(Press(window, intro->_startButton.Get(), "the intro's start"));
  ASSERT_TRUE(FramesUntil(kScene, [] { return VkMultiHelper::CanCollectStats; })) << "Go comes";

  // Back to the menu, which reopens the cups; back to the main menu, then the clashdome by vote.
  VkGameManager::Instance()->GoBackToMenu();
  ASSERT_TRUE(FramesUntil(kScene, [] { return FirstStart::SceneIs("Menu") && !LoadingScreenUp(); }));
  // The menu scene has been loaded again, so the menu, the cup panel and the main menu are all
  // fetched anew; the earlier pointers belong to the scene that was left.
  menu = VkMenuManager::Instance();
  cups = dynamic_cast<VkCupPanel*>(menu->_cupPanel.Get());
  ASSERT_TRUE(FramesUntil(kScreen, [&] { return TakesTouches(cups->_continueButton.Get()); })) << "the cups reopen";
  ASSERT_TRUE(Press(window, menu->TopMenu()->_backButton.Get(), "back"));
  main = menu->_mainMenu.Get();
  ASSERT_TRUE(FramesUntil(kScreen, [&] { return main->HasInput(); }));
  ASSERT_TRUE(Press(window, main->_clashdomeButton.Get(), "clashdome"));
  auto* clashdome = dynamic_cast<VkClashdomePanel*>(menu->_clashdomePanel.Get());
  ASSERT_NE(clashdome, nullptr);
  ASSERT_TRUE(FramesUntil(kScreen, [&] { return TakesTouches(clashdome->_validateButton.Get()); }));
  // The panel may already stand on the vote, and a press would then move it away. Otherwise one
  // press must be enough, as the wait below checks.
  if (clashdome->CurrentMode() != E_ClashdomeMode::Vote) {
    ASSERT_TRUE(Press(window, clashdome->_gameModeButton->RightArrow(), "the kind's arrow"));
  }
  ASSERT_TRUE(FramesUntil(kScreen, [&] { return clashdome->CurrentMode() == E_ClashdomeMode::Vote; }));
  ASSERT_EQ(clashdome->CurrentPlayerLevel(), 0);
  // A negative first mode means that no fixed mode opens this clashdome, which is what leads to
  // the vote panel after the launch.
  ASSERT_LT(clashdome->_clashdomeData[0]->FirstGameModeToLaunch, 0) << "the vote comes first";
  shots.Take("clashdome");
  ASSERT_TRUE(Press(window, clashdome->_validateButton.Get(), "the clashdome's validate"));
  VkClashdomeCharacterSelectionPanel* selection = clashdome->CharacterSelectionPanel();
  ASSERT_TRUE(Press(window, selection->_validateButton.Get(), "the clashdome character's validate"));
  VkBotPanel* bots = selection->_botPanel.Get();
  ASSERT_TRUE(Press(window, bots->_continueButton.Get(), "the bot panel's continue"));

  // The vote: a click on the first preset selects it, a click on select takes it.
  VkVotePanel* vote = nullptr;
  // Live may give null while the scene loads, so the pointer is tested before the countdown is
  // asked for.
  ASSERT_TRUE(FramesUntil(
      kScene, [&] { return (vote = Live<VkVotePanel>()) && vote->IsCountingDown() && !LoadingScreenUp(); }));
  shots.Take("vote");
  ASSERT_TRUE(Press(window, vote->Item(0), "the first preset"));
  ASSERT_TRUE(FramesUntil(kScreen, [&] { return vote->CurrentPresetItem() == vote->Item(0); })) << "a click selects";
  // Taken before the vote ends, because the panel goes away with the change to the round; the
  // shared pointer is compared with the round's mode at the end.
  VkMultiplayerDataPtr chosen = vote->Item(0)->GameMode();
  shots.Take("vote_selected");
  ASSERT_TRUE(Press(window, vote->_selectButton.Get(), "select"));
  ASSERT_TRUE(FramesUntil(kScreen, [&] { return vote->HasVoted(); }));
  Frames(40);
  shots.Take("vote_taken");
  // intro still holds the cup round's screen from earlier, so the condition assigns it afresh on
  // each try and tests only the new value.
  ASSERT_TRUE(FramesUntil(kScene, [&] { return (intro = ShownIntro()) != nullptr; })) << "the voted round";
  EXPECT_EQ(VkMultiHelper::RoundOptions().GameMode, chosen);
  shots.Take("voted_round");
}
