// Every screen of a custom match, from the title to the outro menu, and the co-op level list, at 16:9 and 4:3 in
// English and French: each shown text and control lies inside the safe area and each text fits its box. Headless; each
// screen leaves a picture in screenshots/ScreenLayout next to the test binary.
#include <string>
#include <vector>

#include "MenuScene.h"
#include "WindowScreens.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/VkTouchInputs.h"
#include "game/core/flow/VkLoadingScreenManager.h"
#include "game/core/settings/VkSettings.h"
#include "game/menus/VkBotPanel.h"
#include "game/menus/VkCoopLevelSelectionPanel.h"
#include "game/menus/VkCreditsPanel.h"
#include "game/menus/VkGameModeOptionPanel.h"
#include "game/menus/VkGameModeSelectionPanel.h"
#include "game/menus/VkMultiCharacterSelectionPanel.h"
#include "game/menus/screens/VkChests.h"
#include "game/menus/screens/VkFinalResults.h"
#include "game/menus/screens/VkGoldScreen.h"
#include "game/menus/screens/VkIntroScreen.h"
#include "game/menus/screens/VkOutroMenus.h"
#include "game/menus/screens/VkOutroScreen.h"
#include "game/menus/screens/VkPauseMenuPanel.h"
#include "game/menus/screens/VkResultPanels.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkMultiPlayerLogic.h"
#include "platform/device/Screen.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widgets.h"

namespace {

struct Look {
  int width, height, language;
  const char* name;
};

class ScreenLayout : public MenuSceneTest {
 protected:
  void TearDown() override {
    VkGameManager::Instance()->GameLogicPrefab.reset();
    VkTouchInputs::Enable = false;
    MenuSceneTest::TearDown();
  }

  // Every shown text and control under pRoot lies in the safe area; every text fits its box.
  void Check(GameObject* pRoot, const std::string& pName) {
    ASSERT_NE(pRoot, nullptr) << pName;
    h.Step();
    ASSERT_NO_FATAL_FAILURE(_shots.Take(std::string(_look->name) + "_" + pName));
    Rect safe = Screen::SafeArea();
    std::vector<GameObject*> todo{pRoot};
    while (!todo.empty()) {
      GameObject* g = todo.back();
      todo.pop_back();
      if (!g->ActiveInHierarchy()) continue;
      for (Transform* t : g->GetTransform().Children()) todo.push_back(t->GetGameObject());
      auto* label = g->GetComponent<Label>();
      bool shownText = label && label->Enabled() && !label->PlainText().empty() && label->Color.a > 0;
      bool control = g->GetComponent<Selectable>() != nullptr;
      if (!shownText && !control) continue;
      RectTransform* rt = RectTransform::Of(g);
      Rect r = rt->WorldRect();
      // A control over the whole screen (a tap anywhere) is in it by definition.
      if (r.width >= safe.width - 1 && r.height >= safe.height - 1) continue;
      bool inside = r.x >= safe.x - 1 && r.y >= safe.y - 1 && r.x + r.width <= safe.x + safe.width + 1 &&
                    r.y + r.height <= safe.y + safe.height + 1;
      EXPECT_TRUE(inside) << pName << ": " << g->Path() << " at " << r.x << "," << r.y << " " << r.width << "x"
                          << r.height;
      if (shownText) {
        Vec2 need = label->PreferredSize();
        Vec2 box = rt->Size();
        EXPECT_LE(need.x, box.x + 2) << pName << ": " << g->Path() << " \"" << label->PlainText() << "\" is too wide";
        EXPECT_LE(need.y, box.y + 2) << pName << ": " << g->Path() << " \"" << label->PlainText() << "\" is too tall";
      }
    }
  }

  // A full-screen layer (a dim, a tap anywhere) covers the whole safe area.
  static void ExpectCoversSafeArea(GameObject* pLayer, const std::string& pName) {
    ASSERT_NE(pLayer, nullptr) << pName;
    Rect r = RectTransform::Of(pLayer)->WorldRect();
    Rect safe = Screen::SafeArea();
    EXPECT_TRUE(r.x <= safe.x + 1 && r.y <= safe.y + 1 && r.x + r.width >= safe.x + safe.width - 1 &&
                r.y + r.height >= safe.y + safe.height - 1)
        << pName << ": " << pLayer->Path() << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
  }

  // Two shown rectangles leave each other clear (a button never sits over a card).
  static void ExpectApart(GameObject* pA, GameObject* pB, const std::string& pName) {
    ASSERT_TRUE(pA && pB) << pName;
    Rect a = RectTransform::Of(pA)->WorldRect(), b = RectTransform::Of(pB)->WorldRect();
    bool overlap =
        a.x < b.x + b.width - 1 && b.x < a.x + a.width - 1 && a.y < b.y + b.height - 1 && b.y < a.y + a.height - 1;
    EXPECT_FALSE(overlap) << pName << ": " << pA->Path() << " overlaps " << pB->Path();
  }

  static GameObject* Obj(const std::string& pPath) {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->Find(pPath) : nullptr;
  }
  static bool Takes(const Component* pControl) {
    auto* r = pControl ? pControl->GetGameObject()->GetComponentInParent<GraphicRaycaster>() : nullptr;
    return r && r->Enabled() && pControl->GetGameObject()->ActiveInHierarchy();
  }
  static bool Uncovered() {
    VkLoadingScreenManager* loading = VkLoadingScreenManager::Instance();
    return !(loading && loading->GetCanvas() && loading->GetCanvas()->Enabled());
  }
  VkMultiPlayerLogic* Logic() const { return FirstStart::Find<VkMultiPlayerLogic>(); }

  void Walk(const Look& pLook) {
    _look = &pLook;
    Renderer::SetOffscreenSize(pLook.width, pLook.height);
    WriteLaterStart(pLook.language);
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    VkGameSave::Instance()->SetCoins(VkSettings::Instance()->ChestCost);
    Check(Title()->GetGameObject(), "title");
    TapAndSettle(Title()->_button.Get());
    Check(Main()->GetGameObject(), "main_menu");
    Check(Top()->GetGameObject(), "top_bar");
    TapAndSettle(Main()->_optionButton.Get());
    Check(Options()->GetGameObject(), "options");
    Back();
    // The story's level list on a level, and its character selection.
    auto* levels = dynamic_cast<VkCoopLevelSelectionPanel*>(Manager()->_levelSelectionPanel.Get());
    ASSERT_NE(levels, nullptr);
    TapAndSettle(Main()->_coopButton.Get());
    while (levels->SelectedLevel != VkCoopLevelSelectionPanel::FIRST_LEVEL_INDEX + 1)
      TapAndSettle(levels->_rightArrow.Get());
    Check(levels->GetGameObject(), "coop_levels");
    TapAndSettle(levels->_continueButton.Get());
    Check(Manager()->_coopCharacterSelectionPanel->GetGameObject(), "coop_character_selection");
    Back();
    Back();
    TapAndSettle(Main()->_multiPlayerButton.Get());
    auto* modes = dynamic_cast<VkGameModeSelectionPanel*>(Manager()->_gameModeSelectionPanel.Get());
    ASSERT_NE(modes, nullptr);
    ASSERT_NO_FATAL_FAILURE(ChooseMode(modes, "last_man_standing"));
    // First to one victory: the round decides the match.
    TapAndSettle(modes->Row(E_MultiOptionType::VictoriesCount)->_leftArrow.Get());
    ASSERT_EQ(VkMultiHelper::MatchSettings().NbVictories, 1);
    Check(modes->GetGameObject(), "set_up");
    TapAndSettle(modes->_settingsButton.Get());
    Check(modes->_gameModeOptionPanel->GetGameObject(), "mode_options");
    Back();
    TapAndSettle(modes->_continueButton.Get());
    VkMultiCharacterSelectionPanel* selection = modes->CharacterSelectionPanel();
    Check(selection->GetGameObject(), "character_selection");
    Tap(selection->_validateButton->GetGameObject());
    VkBotPanel* bots = selection->_botPanel.Get();
    ASSERT_TRUE(StepUntil([&] { return Takes(bots->_continueButton.Get()); }, 3));
    h.StepSeconds(0.5);
    Check(bots->GetGameObject(), "bot_panel");
    Tap(bots->_continueButton->GetGameObject());

    // The round's screens.
    VkMultiIntroScreen* intro = nullptr;
    ASSERT_TRUE(StepUntil([&] {
      return Uncovered() && (intro = FirstStart::Find<VkMultiIntroScreen>()) && intro->_startButton->IsInteractable();
    }));
    h.StepSeconds(0.5);
    Check(intro->GetGameObject(), "round_intro");
    Tap(intro->_startButton->GetGameObject());
    ASSERT_TRUE(StepUntil([] { return VkMultiHelper::CanCollectStats; }, 5));
    VkPauseMenuPanel* pause = Logic()->PauseMenu<VkPauseMenuPanel>();
    Tap(pause->PauseButton()->GetGameObject());
    h.StepSeconds(0.5);
    Check(pause->GetGameObject(), "pause");
    Tap(pause->_resumeButton->GetGameObject());
    ASSERT_TRUE(StepUntil([&] { return !pause->IsPaused(); }, 3));
    windowscreens::KillTheBots();
    ASSERT_TRUE(StepUntil(
        [&] {
          return Logic()->OutroScreen<VkMultiOutroScreen>() &&
                 Takes(Logic()->OutroScreen<VkMultiOutroScreen>()->_skipButton.Get());
        },
        10));
    VkMultiOutroScreen* outro = Logic()->OutroScreen<VkMultiOutroScreen>();
    Check(outro->GetGameObject(), "replay");
    Tap(outro->_skipButton->GetGameObject());
    VkRoundResultPanel* round = outro->_intermediateResultPanel.Get();
    ASSERT_TRUE(StepUntil([&] { return round->GetGameObject()->ActiveInHierarchy(); }, 10));
    ASSERT_TRUE(round->IsDisplaying());
    ExpectCoversSafeArea(round->_skipButton->GetGameObject(), "round_results");
    ExpectCoversSafeArea(round->GetGameObject()->FindChild("Dim"), "round_results");
    // A tap anywhere lands the moving bars.
    Vec2 corner{Screen::SafeArea().x + 4, Screen::SafeArea().y + Screen::SafeArea().height - 4};
    Input::InjectTouchBegan(0, corner);
    h.Step();
    Input::InjectTouchEnded(0, corner);
    h.Step();
    EXPECT_FALSE(round->IsDisplaying()) << "the tap anywhere skips the bars";
    ASSERT_TRUE(StepUntil([&] { return !round->IsDisplaying(); }, 10));
    Check(round->GetGameObject(), "round_results");
    Tap(round->_continueButton->GetGameObject());
    VkMultiResultPanel* final = round->_resultPanel.Get();
    ASSERT_TRUE(StepUntil([&] { return final->GetGameObject()->ActiveInHierarchy() && !final->IsDisplaying(); }, 10));
    Check(final->GetGameObject(), "final_results");
    for (const char* card : {"Box/Card0", "Box/Card1", "Box/Card2", "Box/Card3"})
      ExpectApart(final->_continueButton->GetGameObject(), final->GetGameObject()->FindChild(card), "final_results");
    Tap(final->_continueButton->GetGameObject());
    VkGoldScreen* gold = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (gold = final->GoldScreen()) && !gold->IsCounting(); }, 10));
    Check(gold->GetGameObject(), "gold_screen");
    // The chest the purse pays for, held open, and its reward.
    Tap(gold->_openChestButton->GetGameObject());
    VkChestScreen* chest = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] {
          chest = gold->ChestScreen() ? gold->ChestScreen()->GetComponentInChildren<VkChestScreen>() : nullptr;
          return chest && Takes(chest->_holdButton.Get());
        },
        5));
    Check(chest->GetGameObject(), "chest");
    Vec2 on = RectTransform::Of(chest->_holdButton->GetGameObject())->WorldRect().Center();
    Input::InjectTouchBegan(0, on);
    VkChestRewardScreen* reward = chest->_rewardScreen.Get();
    ASSERT_TRUE(StepUntil([&] { return Takes(reward->_continueButton.Get()); }, 10)) << "the chest opens";
    Input::InjectTouchEnded(0, on);
    h.StepSeconds(0.5);
    Check(reward->GetGameObject(), "chest_reward");
    Tap(reward->_continueButton->GetGameObject());
    ASSERT_TRUE(StepUntil([&] { return !gold->ChestScreen() && Takes(gold->_continueButton.Get()); }, 5));
    Tap(gold->_continueButton->GetGameObject());
    VkMultiOutroMenu* menu = final->_outroMenu.Get();
    ASSERT_TRUE(StepUntil([&] { return Takes(menu->_quitButton.Get()); }, 5));
    EXPECT_FALSE(gold->GetGameObject()->ActiveInHierarchy()) << "the gold screen gives way to the outro menu";
    h.StepSeconds(0.5);
    Check(menu->GetGameObject(), "outro_menu");
    ExpectCoversSafeArea(menu->GetGameObject()->FindChild("Dim"), "outro_menu");
    ExpectCoversSafeArea(final->GetGameObject()->FindChild("Dim"), "final_results");
  }

  const Look* _look = nullptr;
  Screenshots _shots{"ScreenLayout"};
};

TEST_F(ScreenLayout, EveryScreenOfAMatchFitsTheSafeAreaInBothLanguagesAndShapes) {
  const Look looks[] = {
      {1280, 720, 0, "1280x720_en"},
      {1280, 720, 1, "1280x720_fr"},
      {800, 600, 0, "800x600_en"},
      {800, 600, 1, "800x600_fr"},
  };
  for (const Look& look : looks) {
    SCOPED_TRACE(look.name);
    NewRun();
    Walk(look);
    VkGameManager::Instance()->GameLogicPrefab.reset();
  }
}

}  // namespace
