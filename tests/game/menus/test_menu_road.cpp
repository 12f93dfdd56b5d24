// A custom match from the menus and back, headless: the set-up's taps launch it, rounds are
// paused, resumed and quit as a player does.
#include <string>

#include "MenuScene.h"
#include "WindowScreens.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/VkTouchInputs.h"
#include "game/core/flow/VkLoadingScreenManager.h"
#include "game/core/settings/VkSettings.h"
#include "game/menus/VkGameModeSelectionPanel.h"
#include "game/menus/screens/VkFinalResults.h"
#include "game/menus/screens/VkGoldScreen.h"
#include "game/menus/screens/VkIntroScreen.h"
#include "game/menus/screens/VkOutroScreen.h"
#include "game/menus/screens/VkPauseMenuPanel.h"
#include "game/menus/screens/VkResultPanels.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkMultiPlayerLogic.h"
#include "platform/ui/Label.h"

namespace {

class MenuRoad : public MenuSceneTest {
 protected:
  void TearDown() override {
    // The stored logic is a template: it must go before the world does.
    VkGameManager::Instance()->GameLogicPrefab.reset();
    VkTouchInputs::Enable = false;
    MenuSceneTest::TearDown();
  }
  static GameObject* Obj(const std::string& pPath) {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->Find(pPath) : nullptr;
  }
  void TapPath(const std::string& pPath) {
    GameObject* g = Obj(pPath);
    ASSERT_NE(g, nullptr) << pPath;
    TapAndSettle(g);
  }
  static bool Takes(const Component* pPanel) {
    auto* r = pPanel ? pPanel->GetGameObject()->GetComponentInParent<GraphicRaycaster>() : nullptr;
    return r && r->Enabled() && pPanel->GetGameObject()->ActiveInHierarchy();
  }
  VkMultiPlayerLogic* Logic() const { return FirstStart::Find<VkMultiPlayerLogic>(); }
  VkPauseMenuPanel* Pause() const { return Logic() ? Logic()->PauseMenu<VkPauseMenuPanel>() : nullptr; }
  std::string Countdown() const {
    VkPauseMenuPanel* p = Pause();
    GameObject* g = p && p->_animatedText ? p->_animatedText->GetGameObject() : nullptr;
    return g && g->ActiveInHierarchy() ? g->GetComponent<Label>()->Text : "";
  }

  // From the round's intro to its Go.
  void StartRound() {
    VkMultiIntroScreen* intro = nullptr;
    ASSERT_TRUE(StepUntil([&] {
      VkLoadingScreenManager* loading = VkLoadingScreenManager::Instance();
      bool covered = loading && loading->GetCanvas() && loading->GetCanvas()->Enabled();
      return !covered && (intro = FirstStart::Find<VkMultiIntroScreen>()) && intro->_startButton->IsInteractable();
    }));
    h.StepSeconds(0.5);
    Tap(intro->_startButton->GetGameObject());
    ASSERT_TRUE(StepUntil([] { return VkMultiHelper::CanCollectStats; }, 5)) << "Go comes";
  }
  // The pause button, then resume: the countdown counts in with the round's own text.
  void PauseAndResume(const std::string& pRoundText) {
    Tap(Pause()->PauseButton()->GetGameObject());
    ASSERT_TRUE(Pause()->IsPaused());
    Tap(Pause()->_resumeButton->GetGameObject());
    ASSERT_TRUE(StepUntil([&] { return !Countdown().empty(); }, 2));
    EXPECT_EQ(Countdown(), pRoundText) << "the resume counts in";
    ASSERT_TRUE(StepUntil([&] { return !Pause()->IsPaused(); }, 3));
  }
  void PauseAndQuit() {
    Tap(Pause()->PauseButton()->GetGameObject());
    ASSERT_TRUE(Pause()->IsPaused());
    Tap(Pause()->QuitButton()->GetGameObject());
    ASSERT_TRUE(StepUntil([] { return SceneIs("Menu"); }));
    h.StepSeconds(2);
  }
  // The custom-match set-up is the panel in view, the title hidden.
  void ExpectSetUpOpen() {
    EXPECT_EQ(VkGameManager::Instance()->MenuState(), E_MenuState::Multi);
    EXPECT_FALSE(Title()->GetGameObject()->ActiveSelf()) << "not the title";
    EXPECT_TRUE(Takes(Manager()->_gameModeSelectionPanel.Get())) << "the set-up takes the focus";
    EXPECT_TRUE(Top()->IsShown());
  }
  static std::string RoundText(int pRound) {
    return Translate("VERSUS_ROUND").replace(Translate("VERSUS_ROUND").find("{0}"), 3, std::to_string(pRound));
  }
};

// Launched from the set-up, a round resumes after a pause with its own number, the next round
// with the next; quitting from the pause panel reopens the set-up.
TEST_F(MenuRoad, RoundsResumeWithTheirNumberAndQuitReopensTheSetUp) {
  WriteLaterStart();
  BootToMenu();
  TapAndSettle(Title()->_button.Get());
  TapAndSettle(Main()->_multiPlayerButton.Get());
  ASSERT_NO_FATAL_FAILURE(ChooseMode(dynamic_cast<VkGameModeSelectionPanel*>(Manager()->_gameModeSelectionPanel.Get()),
                                     "last_man_standing"));
  TapPath("GameModeSelection/Panel/ContinueButton");
  TapPath("MultiCharacterSelection/Selection/Validate");
  ASSERT_TRUE(StepUntil([] { return Obj("MultiCharacterSelection/BotPanel")->ActiveInHierarchy(); }, 3));
  h.StepSeconds(0.5);
  TapPath("MultiCharacterSelection/BotPanel/Box/Continue");
  ASSERT_TRUE(StepUntil([&] { return Logic() != nullptr; }, 10));

  ASSERT_NO_FATAL_FAILURE(StartRound());
  ASSERT_NO_FATAL_FAILURE(PauseAndResume(RoundText(1)));
  // The bots fall: the round ends and its screens lead to the next one.
  windowscreens::KillTheBots();
  ASSERT_TRUE(StepUntil(
      [&] {
        return Logic()->OutroScreen<VkMultiOutroScreen>() &&
               Logic()->OutroScreen<VkMultiOutroScreen>()->GetGameObject()->ActiveSelf();
      },
      10));
  VkMultiOutroScreen* outro = Logic()->OutroScreen<VkMultiOutroScreen>();
  h.StepSeconds(0.5);
  Tap(outro->_skipButton->GetGameObject());
  VkRoundResultPanel* results = outro->_intermediateResultPanel.Get();
  // While the bars move a tap anywhere lands them; the continue takes taps after.
  ASSERT_TRUE(StepUntil([&] { return Takes(results->_continueButton.Get()) && !results->IsDisplaying(); }, 5));
  Tap(results->_continueButton->GetGameObject());
  ASSERT_TRUE(StepUntil([&] { return results->_resultPanel->GoldScreen() != nullptr; }, 3));
  VkGoldScreen* gold = results->_resultPanel->GoldScreen();
  ASSERT_TRUE(StepUntil([&] { return Takes(gold->_continueButton.Get()); }, 5));
  Tap(gold->_continueButton->GetGameObject());
  EXPECT_TRUE(gold->GetGameObject()->ActiveInHierarchy()) << "it stays under the loading screen";
  ASSERT_TRUE(
      StepUntil([&] { return VkMultiHelper::Rounds() == 2 && Logic() && !Logic()->GetGameObject()->IsDestroying(); }));

  ASSERT_NO_FATAL_FAILURE(StartRound());
  ASSERT_NO_FATAL_FAILURE(PauseAndResume(RoundText(2)));
  ASSERT_NO_FATAL_FAILURE(PauseAndQuit());
  ExpectSetUpOpen();
}

// The developer scene plays a match on a save that has never shown the menu; quitting it still
// opens the set-up it stands for, and the first launch counts as done.
TEST_F(MenuRoad, AMatchBeforeTheFirstMenuQuitsToTheSetUp) {
  WriteAnsweredOptions();
  ASSERT_NE(SceneManager::LoadSceneNow(SceneManager::BuildIndexByName("VersusDev")), nullptr);
  ASSERT_TRUE(StepUntil([&] { return Logic() != nullptr; }, 10));
  ASSERT_TRUE(VkGameSave::Instance()->FirstLaunch());
  ASSERT_NO_FATAL_FAILURE(StartRound());
  ASSERT_NO_FATAL_FAILURE(PauseAndQuit());
  ExpectSetUpOpen();
  EXPECT_FALSE(VkGameSave::Instance()->FirstLaunch());
}

}  // namespace
