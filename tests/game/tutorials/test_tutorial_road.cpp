#include "../menus/MenuScene.h"
#include "game/core/flow/VkLoadingScreenManager.h"
#include "game/tutorials/VkMultiplayerTutorialLogic.h"

namespace {

class TutorialRoad : public MenuSceneTest {
 protected:
  // The title waits for a tap and the loading screen has gone from over it.
  static bool TitleTakesInput() {
    VkMenuManager* menu = VkMenuManager::Instance();
    VkLoadingScreenManager* loading = VkLoadingScreenManager::Instance();
    Canvas* cover = loading ? loading->GetCanvas() : nullptr;
    return menu && menu->_titleScreen && menu->_titleScreen->HasInput() && SceneIs("Menu") &&
           !(cover && cover->Enabled());
  }
};

}  // namespace

// A first start from an empty data folder: whatever comes before the title, its first tap leads
// straight into the versus tutorial; the main menu never shows.
TEST_F(TutorialRoad, TheFirstTapOnTheTitleLeadsIntoTheVersusTutorial) {
  Boot();
  ASSERT_NO_FATAL_FAILURE(AnswerConsentAndPrivacy());
  ASSERT_TRUE(StepUntil(TitleTakesInput, 300)) << "the start plays through to the title";
  Tap(Title()->_button->GetGameObject());
  EXPECT_FALSE(Title()->HasInput()) << "the title lets go at once";
  EXPECT_FALSE(Main()->GetGameObject()->ActiveSelf());
  ASSERT_TRUE(StepUntil([] { return SceneIs("VersusTutorial"); }, 10));
  EXPECT_NE(Find<VkMultiplayerTutorialLogic>(), nullptr);
  EXPECT_EQ(VkGameManager::Instance()->MenuState(), E_MenuState::Main);
}

// Once the tutorial has been played, the title's tap slides on to the main menu, whose tutorial
// button plays it again.
TEST_F(TutorialRoad, AfterTheTutorialTheTitleLeadsToTheMainMenuWhichReplaysIt) {
  WriteLaterStart();
  BootToMenu();
  ASSERT_TRUE(VkGameSave::Instance()->DidTutorial());
  TapAndSettle(Title()->_button.Get());
  EXPECT_TRUE(Main()->HasInput());
  EXPECT_TRUE(SceneIs("Menu"));
  Tap(Main()->_tutorialButton->GetGameObject());
  EXPECT_FALSE(Main()->HasInput());
  ASSERT_TRUE(StepUntil([] { return SceneIs("VersusTutorial"); }, 10));
  EXPECT_EQ(VkGameManager::Instance()->MenuState(), E_MenuState::Main);
}
