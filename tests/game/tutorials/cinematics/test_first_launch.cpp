// The road of a first start with the game's own content: the intro cinematic, which cannot be
// skipped then, the menu's first-launch animation and the title; a later start goes straight to
// the title, and a second viewing of the intro skips with two taps. The end cutscene plays its
// timeline, throws its grenades and rolls its credits back to the menu.
#include <string>

#include "../../menus/MenuScene.h"
#include "game/core/audio/VkMusicManager.h"
#include "game/core/flow/VkLoadingScreenManager.h"
#include "game/menus/VkCoopLevelSelectionPanel.h"
#include "game/menus/screens/VkOutroScreen.h"
#include "game/services/VkConsentPanel.h"
#include "game/tutorials/cinematics/VkCinematicActors.h"
#include "game/tutorials/cinematics/VkCinematicDirector.h"
#include "game/tutorials/cinematics/VkEndCutscene.h"
#include "game/tutorials/cinematics/VkFTUECinematic.h"

namespace {

class FirstLaunchRoad : public MenuSceneTest {
 protected:
  void AnswerConsentAndPrivacy() {
    for (int i = 0; i < 2; ++i) {
      VkConsentPanelBase* panel = nullptr;
      ASSERT_TRUE(StepUntil([&] { return (panel = Find<VkConsentPanelBase>()) && panel->TakesTouches(); }));
      if (auto* consent = dynamic_cast<VkConsentPanel*>(panel)) Tap(consent->_agreeCheckBox->GetGameObject());
      Tap(panel->_continueButton->GetGameObject());
    }
  }
  static bool Covered() {
    VkLoadingScreenManager* loading = VkLoadingScreenManager::Instance();
    return loading && loading->GetCanvas() && loading->GetCanvas()->Enabled();
  }
  void TapScreenCentre() {
    Input::InjectTouchBegan(0, {320, 180});
    h.Step();
    Input::InjectTouchEnded(0, {320, 180});
    h.Step();
  }
};

TEST_F(FirstLaunchRoad, TheIntroThenTheFirstLaunchAnimationThenTheTitle) {
  LogCapture log;
  Boot();
  AnswerConsentAndPrivacy();
  ASSERT_TRUE(StepUntil([] { return SceneIs("Intro") && !Covered(); })) << "the intro cinematic loads";
  VkCinematicDirector* director = Find<VkCinematicDirector>();
  ASSERT_NE(director, nullptr);
  TapScreenCentre();
  TapScreenCentre();
  EXPECT_FALSE(director->IsSkipHintShowing()) << "the first launch's intro cannot be skipped";
  EXPECT_TRUE(SceneIs("Intro"));
  VkMusicManager* music = VkMusicManager::Instance();
  ASSERT_NE(music->CurrentSong(), nullptr);
  EXPECT_EQ(music->CurrentSong()->Clip()->Name(), "audio/intro_theme.wav") << "its song plays";

  ASSERT_TRUE(StepUntil([] { return SceneIs("Menu"); }, 30)) << "the intro ends by itself";
  h.Step(3);
  VkFTUECinematic* ftue = Find<VkFTUECinematic>();
  ASSERT_NE(ftue, nullptr);
  EXPECT_TRUE(Manager()->_ftueAnimator->Enabled()) << "the first-launch animation plays";
  EXPECT_FALSE(Title()->GetGameObject()->ActiveSelf()) << "no panel before its end";
  ASSERT_TRUE(StepUntil([&] { return Title()->HasInput(); }, 12));
  EXPECT_FALSE(Manager()->_ftueAnimator->Enabled());
  EXPECT_TRUE(Camera()->GetAnimator()->GetCurrentStateInfo().IsName("Breath")) << "the camera breathes";
  EXPECT_TRUE(music->MainTheme->Audio()->IsPlaying());
  SaveFile progress(File("progress"));
  ASSERT_NE(progress.bools.Find("FL"), nullptr);
  EXPECT_FALSE(*progress.bools.Find("FL"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);

  // A later start goes straight to the title, with no first-launch animation.
  Restart();
  Boot();
  VkGameManager::Instance()->SetMenuState(E_MenuState::None);
  ASSERT_TRUE(StepUntil([] { return SceneIs("Menu"); }));
  EXPECT_FALSE(Manager()->_ftueAnimator->Enabled());
  ASSERT_TRUE(StepUntil([&] { return Title()->HasInput(); }, 3));
}

// Seen once, the intro skips with two taps and goes back to the menu.
TEST_F(FirstLaunchRoad, ASecondViewingOfTheIntroSkipsWithTwoTaps) {
  WriteLaterStart();
  BootToMenu();
  VkLoadingScreenManager::Instance()->LoadLevel(SceneManager::BuildIndexByName("Intro"), 0, true,
                                                LoadSceneMode::Single);
  ASSERT_TRUE(StepUntil([] { return SceneIs("Intro") && !Covered(); }));
  h.StepSeconds(3);
  VkCinematicDirector* director = Find<VkCinematicDirector>();
  ASSERT_NE(director, nullptr);
  TapScreenCentre();
  EXPECT_TRUE(director->IsSkipHintShowing());
  TapScreenCentre();
  EXPECT_TRUE(director->HasEnded());
  ASSERT_TRUE(StepUntil([] { return SceneIs("Menu"); }, 5));
}

// The end cutscene on its own content: the grenades burst on the guru, the credits roll on, and
// its end awards the story, remembers it and goes back to the menu.
TEST_F(FirstLaunchRoad, TheEndCutscenePlaysToTheMenu) {
  WriteLaterStart();
  BootToMenu();
  LogCapture log;
  VkLoadingScreenManager::Instance()->LoadLevel(SceneManager::BuildIndexByName("EndCutscene"), 0, true,
                                                LoadSceneMode::Single);
  ASSERT_TRUE(StepUntil([] { return SceneIs("EndCutscene"); }));
  VkEndCutscene* end = Find<VkEndCutscene>();
  ASSERT_NE(end, nullptr);
  h.StepSeconds(6);
  int burst = 0;
  for (const char* name : {"Grenade1", "Grenade2", "Grenade3"})
    if (GameObject* g = end->GetGameObject()->FindChild(std::string("World/Throws/") + name))
      burst += g->GetComponent<VkGrenade>()->HasExploded();
  EXPECT_EQ(burst, 3) << "each grenade burst on the guru";
  ASSERT_TRUE(StepUntil([&] { return end->HasEnded(); }, 60));
  EXPECT_TRUE(VkGameSave::Instance()->HasWatchedEnd());
  ASSERT_TRUE(StepUntil([] { return SceneIs("Menu"); }, 5));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The story's roads to the cinematics: the level list opens with the intro and ends with the end
// cutscene, both playable; the story outro's end leads to the end cutscene. The intro's entry
// launches its scene.
TEST_F(FirstLaunchRoad, TheStoryListAndOutroLeadToTheCinematics) {
  WriteLaterStart();
  BootToMenu(E_MenuState::Coop);
  auto* list = dynamic_cast<VkCoopLevelSelectionPanel*>(Manager()->_levelSelectionPanel.Get());
  ASSERT_NE(list, nullptr);
  ASSERT_GE(list->LastIndex(), 1);
  for (auto [entry, name] : {std::pair{&list->_levels.front(), "Intro"}, {&list->_levels.back(), "EndCutscene"}}) {
    ASSERT_NE(entry->LevelData(), nullptr) << name;
    EXPECT_EQ(entry->LevelData()->Scene(), SceneManager::BuildIndexByName(name));
    EXPECT_TRUE(entry->_isAvailable) << name << " plays";
  }
  auto outro = Resources::Load<Template>("templates/screens/coop_outro.json");
  auto* screen = outro && outro->Root() ? outro->Root()->GetComponentInChildren<VkCoopOutroScreen>(true) : nullptr;
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->_levelData, nullptr);
  EXPECT_EQ(screen->_levelData->Scene(), SceneManager::BuildIndexByName("EndCutscene"));

  list->SelectedLevel = VkCoopLevelSelectionPanel::INDEX_INTRO;
  list->Continue();
  ASSERT_TRUE(StepUntil([] { return SceneIs("Intro"); }));
  EXPECT_EQ(VkGameManager::Instance()->MenuState(), E_MenuState::Coop) << "it comes back to the list";
}

}  // namespace
