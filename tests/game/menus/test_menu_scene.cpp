#include <string>
#include <vector>

#include "MenuScene.h"
#include "game/menus/VkCharacterSelectionPanelBase.h"
#include "game/menus/VkCoopLevelSelectionPanel.h"
#include "platform/ui/Canvas.h"

namespace {

struct Panels {
  std::string inView;  // the panel whose input is on
  int withInput = 0;
};

class MenuFocusTest : public MenuSceneTest {
 protected:
  // Which panels take input, and how many do.
  Panels Focus() const {
    Panels p;
    auto note = [&](const char* pName, Component* pPanel) {
      GameObject* g = pPanel ? pPanel->GetGameObject() : nullptr;
      auto* input = g ? g->GetComponent<GraphicRaycaster>() : nullptr;
      if (!input || !input->Enabled() || !g->ActiveInHierarchy()) return;
      ++p.withInput;
      p.inView = pName;
    };
    note("title", Title());
    note("main", Main());
    note("options", Options());
    note("modes", Manager()->_gameModeSelectionPanel.Get());
    note("clashdome", Manager()->_clashdomePanel.Get());
    note("cups", Manager()->_cupPanel.Get());
    note("coop", Manager()->_levelSelectionPanel.Get());
    note("coop characters", Manager()->_coopCharacterSelectionPanel.Get());
    return p;
  }
  void ExpectFocus(const std::string& pPanel, size_t pBackHandlers) {
    Panels p = Focus();
    EXPECT_EQ(p.withInput, 1) << "one panel takes input";
    EXPECT_EQ(p.inView, pPanel);
    EXPECT_EQ(Top()->BackHandlerCount(), pBackHandlers) << "back handlers while " << pPanel << " has the focus";
  }
};

}  // namespace

// Title, main menu, options and back again: at each rest exactly one panel has the focus, the
// back button acts for it alone, and the camera rests on the panel's place.
TEST_F(MenuFocusTest, FocusPassesOnlyThroughCameraMovesAndBackReachesThePanelInView) {
  WriteLaterStart();
  BootToMenu();
  ASSERT_TRUE(Title()->GetGameObject()->ActiveSelf()) << "a fresh run opens the title";
  ExpectFocus("title", 0);
  EXPECT_FALSE(Top()->IsShown()) << "no bar over the title";

  TapAndSettle(Title()->_button.Get());
  ExpectFocus("main", 1);
  EXPECT_TRUE(Top()->IsShown());
  EXPECT_FALSE(Title()->GetGameObject()->ActiveSelf()) << "the panel left is hidden";
  EXPECT_EQ(CameraAt().x, 1);
  EXPECT_EQ(Main()->GetComponent<Canvas>()->ScreenOffset, (Vec2{0, 0})) << "the main menu fills the screen";

  TapAndSettle(Main()->_optionButton.Get());
  ExpectFocus("options", 1);
  EXPECT_EQ(CameraAt().y, 1);
  Back();
  ExpectFocus("main", 1);
  EXPECT_EQ(CameraAt().y, 0);
  Back();
  ExpectFocus("title", 0);
  EXPECT_EQ(CameraAt().x, 0);
  EXPECT_FALSE(Top()->IsShown());
}

// While the camera slides neither panel takes input and back does nothing; both panels show.
TEST_F(MenuFocusTest, DuringAMoveNothingTakesInputAndBackDoesNothing) {
  WriteLaterStart();
  BootToMenu(E_MenuState::Main);
  ExpectFocus("main", 1);
  Tap(Main()->_optionButton->GetGameObject());
  h.Step();
  ASSERT_TRUE(Camera()->IsMoving());
  EXPECT_EQ(Focus().withInput, 0);
  EXPECT_EQ(Top()->BackHandlerCount(), 0u);
  EXPECT_FALSE(Top()->_backButton->Interactable());
  EXPECT_TRUE(Main()->GetGameObject()->ActiveSelf() && Options()->GetGameObject()->ActiveSelf());
  float y = Options()->GetComponent<Canvas>()->ScreenOffset.y;
  EXPECT_GT(y, 0) << "the options come down from above";
  EXPECT_LT(y, 1);

  Top()->_backButton->Press();  // a press that gets through all the same reaches no handler
  StepUntil([&] { return !Camera()->IsMoving(); }, 5);
  ExpectFocus("options", 1);
  EXPECT_TRUE(Top()->_backButton->Interactable());
  EXPECT_FLOAT_EQ(CameraAt().y, 1) << "the move lands on its target";
}

// A move of no duration hands the focus over at once and lands exactly.
TEST_F(MenuFocusTest, AMoveOfNoDurationEndsInTheSameFrame) {
  WriteLaterStart();
  BootToMenu(E_MenuState::Main);
  Camera()->_moveDuration = 0;
  Main()->SelectOptions();
  EXPECT_FALSE(Camera()->IsMoving());
  ExpectFocus("options", 1);
  EXPECT_EQ(CameraAt(), (Vec3{1, 1, 0}));
}

// The stored menu state opens its panel without a move; one out of range opens the title.
TEST_F(MenuFocusTest, TheStoredMenuStateOpensItsPanel) {
  struct Case {
    E_MenuState state;
    const char* panel;  // with input, "" for none
    bool bar;
    const char* warning;
  } cases[] = {
      {E_MenuState::None, "title", false, nullptr},
      {E_MenuState::Main, "main", true, nullptr},
      {E_MenuState::Options, "", true, nullptr},
      {E_MenuState::Multi, "modes", true, nullptr},
      {E_MenuState::Battle, "clashdome", true, nullptr},
      {E_MenuState::Cup, "cups", true, nullptr},
      {E_MenuState::Coop, "coop", true, nullptr},
      {static_cast<E_MenuState>(42), "title", false, "unknown menu state 42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    NewRun();
    WriteLaterStart();
    LogCapture log;
    BootToMenu(c.state);
    Panels p = Focus();
    EXPECT_EQ(p.inView, c.panel);
    EXPECT_LE(p.withInput, 1);
    EXPECT_EQ(Top()->IsShown(), c.bar);
    if (c.warning) { EXPECT_TRUE(log.Contains(c.warning)); }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
  }
}

// The menu's first frame fills every character selection with the menu's costumes, shown or not.
TEST_F(MenuFocusTest, TheFirstFrameFillsEveryCharacterSelection) {
  WriteLaterStart();
  BootToMenu(E_MenuState::Battle);
  for (const Ref<Component>* ref :
       {&Manager()->_clashdomeCharacterSelectionPanel, &Manager()->_cupCharacterSelectionPanel,
        &Manager()->_multiCharacterSelectionPanel, &Manager()->_coopCharacterSelectionPanel}) {
    auto* selection = dynamic_cast<VkCharacterSelectionPanelBase*>(ref->Get());
    ASSERT_NE(selection, nullptr);
    EXPECT_NE(selection->CharacterItem(), nullptr) << selection->GetGameObject()->Path();
  }
}

// Everything the main menu leads to can be played: none of its buttons is greyed.
TEST_F(MenuFocusTest, EveryMainMenuButtonIsLive) {
  WriteLaterStart();
  BootToMenu(E_MenuState::Main);
  VkMainMenu* main = Main();
  for (VkNavigableButton* b : {main->_clashdomeButton.Get(), main->_cupButton.Get(), main->_multiPlayerButton.Get(),
                               main->_coopButton.Get(), main->_optionButton.Get(), main->_tutorialButton.Get()}) {
    SCOPED_TRACE(b->GetGameObject()->name);
    EXPECT_TRUE(b->Interactable());
    CanvasGroup* group = b->GetComponent<CanvasGroup>();
    EXPECT_TRUE(!group || group->Alpha == 1);
  }
}

// The clashdome, the cups and the story lead right to their panels, whose back returns to the
// main menu.
TEST_F(MenuFocusTest, ClashdomeCupsAndStoryLeadToTheirPanelsAndBackReturns) {
  WriteLaterStart();
  BootToMenu(E_MenuState::Main);
  struct Case {
    Ref<VkNavigableButton> VkMainMenu::*button;
    const char* panel;
  } cases[] = {{&VkMainMenu::_clashdomeButton, "clashdome"},
               {&VkMainMenu::_cupButton, "cups"},
               {&VkMainMenu::_coopButton, "coop"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    TapAndSettle((Main()->*c.button).Get());
    ExpectFocus(c.panel, 1);
    EXPECT_EQ(CameraAt().x, 2);
    Back();
    ExpectFocus("main", 1);
    EXPECT_EQ(CameraAt(), (Vec3{1, 0, 0}));
  }
}

// Versus leads one step right to the custom match's mode selection, whose back returns.
TEST_F(MenuFocusTest, VersusLeadsToTheModeSelectionAndBackReturns) {
  WriteLaterStart();
  BootToMenu(E_MenuState::Main);
  TapAndSettle(Main()->_multiPlayerButton.Get());
  ExpectFocus("modes", 1);
  EXPECT_EQ(CameraAt(), (Vec3{2, 0, 0}));
  Back();
  ExpectFocus("main", 1);
  EXPECT_EQ(CameraAt(), (Vec3{1, 0, 0}));
}

// The co-op list opens on the entry stored when it was set up; a level's continue leads right to
// the co-op character selection with the entry's level and logic, and back returns to the list
// on the same entry.
TEST_F(MenuFocusTest, TheCoopListLeadsToItsCharacterSelectionAndBackReturns) {
  WriteLaterStart();
  BootToMenu(E_MenuState::Main);
  VkGameSave::Instance()->SetLastPlayedLevel(3);
  TapAndSettle(Main()->_coopButton.Get());
  ExpectFocus("coop", 1);
  auto* levels = dynamic_cast<VkCoopLevelSelectionPanel*>(Manager()->_levelSelectionPanel.Get());
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(levels->SelectedLevel, 1) << "the first level: nothing was played when the list was set up";
  TapAndSettle(levels->_rightArrow.Get());
  // An entry with a logic of its own (a tutorial) hands it on; the story's levels have none.
  auto own = Resources::Load<Template>("templates/dev/dev_arena_logic.json");
  ASSERT_TRUE(own);
  levels->_levels[2]._logicPrefab = own;
  TapAndSettle(levels->_continueButton.Get());
  ExpectFocus("coop characters", 1);
  EXPECT_EQ(CameraAt(), (Vec3{3, 0, 0}));
  auto* selection = dynamic_cast<VkCoopCharacterSelectionPanel*>(Manager()->_coopCharacterSelectionPanel.Get());
  EXPECT_EQ(selection->LevelIndex, 2);
  EXPECT_EQ(selection->LevelData, levels->Levels()[2].LevelData());
  EXPECT_EQ(selection->LogicPrefab, own);
  EXPECT_EQ(levels->Levels()[1]._logicPrefab, nullptr);
  Back();
  ExpectFocus("coop", 1);
  EXPECT_EQ(levels->SelectedLevel, 2);
  Back();
  ExpectFocus("main", 1);
}
