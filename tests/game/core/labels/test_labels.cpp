/*
 * Checks that localized labels, mirrored UI scales and the title-safe panel follow the state they
 * depend on. The label tests attach a localizing component to a Label, switch between two
 * in-memory languages and read the text back, while the panel tests pass a size from VkGameOptions
 * to a RectTransform. Components start and do deferred work inside h.Step(), so it matters whether
 * a check stands before or after a step.
 */
#include <gtest/gtest.h>

#include <memory>

#include "LanguageFixture.h"

#include "../SaveFixture.h"
#include "engine/MnLanguageData.h"
#include "engine/ui/MnLocalization.h"
#include "engine/ui/MnScreenManager.h"
#include "game/core/saves/VkGameOptions.h"
#include "game/core/labels/VkInputLocalizedString.h"
#include "game/core/labels/VkMultilineLocalizedString.h"
#include "game/core/labels/VkSafeArea.h"
#include "platform/ui/Canvas.h"

using MorvinEngine::MnLanguageData;
using MorvinEngine::UI::MnLocalization;
using MorvinEngine::UI::MnScreenManager;

namespace {

struct LabelsTest : vktest::CanvasLanguageTest {
  LabelsTest()
      : CanvasLanguageTest(vktest::Lang("English", {{"L1", "First"}, {"L2", "Second"}, {"PRESS", "Press"}}),
                           vktest::Lang("Français", {{"L1", "Premier"}, {"L2", "Second"}, {"PRESS", "Appuie"}})) {}

  // The text "authored" is in neither language, so a test can tell a label that nothing has
  // rendered yet from a localized one.
  Label* MakeLabel(const char* pName) {
    GameObject* g = GameObject::Create(pName, canvas);
    Label* l = g->AddComponent<Label>();
    l->Text = "authored";
    return l;
  }
};

}  // namespace

TEST_F(LabelsTest, MultilineLabelShowsBothLinesFromTheFirstLanguageChangeAndStopsListeningWhenGone) {
  Label* label = MakeLabel("Two lines");
  auto* m = label->GetGameObject()->AddComponent<VkMultilineLocalizedString>();
  m->_line1 = "L1";
  m->_line2 = "L2";
  m->_label = label;
  // Counted after AddComponent but before the step, so the extra listener expected below has to
  // come from the step and not from adding the component.
  size_t before = loc.OnLanguageChanged.Count();
  h.Step();
  EXPECT_EQ(label->Text, "authored") << "until the first change";
  EXPECT_EQ(loc.OnLanguageChanged.Count(), before + 1);
  loc.LoadLanguage(fr);
  EXPECT_EQ(label->Text, "Premier\nSecond");
  loc.LoadLanguage(en);
  EXPECT_EQ(label->Text, "First\nSecond");

  Destroy(label->GetGameObject());
  h.Step();
  EXPECT_EQ(loc.OnLanguageChanged.Count(), before);
  loc.LoadLanguage(fr);  // reaches nothing that is gone
}

TEST_F(LabelsTest, InputLabelRendersAtItsStartAndOnEachLaterEnable) {
  Label* label = MakeLabel("Jump");
  auto* input = label->GetGameObject()->AddComponent<VkInputLocalizedString>();
  input->Key = "PRESS";
  // Disabling it before the first step holds its start back, so the enable after that step still
  // comes before the start and must leave the text alone. The next step runs the start, which
  // renders "Press".
  input->SetEnabled(false);
  h.Step();
  input->SetEnabled(true);
  EXPECT_EQ(label->Text, "authored") << "an enable before the start does not render";
  EXPECT_FALSE(input->HasStarted());
  h.Step();
  EXPECT_TRUE(input->HasStarted());
  EXPECT_EQ(label->Text, "Press");

  // The label already reads "Press", so the text is overwritten first; otherwise a missing render
  // would go unnoticed.
  label->Text = "changed";
  input->SetEnabled(false);
  input->SetEnabled(true);
  EXPECT_EQ(label->Text, "Press");
  label->Text = "changed";
  input->Refresh();
  EXPECT_EQ(label->Text, "Press");
  EXPECT_EQ(input->PlayerInputType(), E_InputPlayer::AllControllers);
  loc.LoadLanguage(fr);
  EXPECT_EQ(label->Text, "Appuie");
}

TEST(Facing, ALabelUnderAFighterReadsLeftToRight) {
  struct Case {
    float local, world, expected;
  };
  // The result has the size of local and the sign of world: -2 under 1 gives 2, and -1 under -3
  // gives -1, since the size of world does not count. A world scale of 0 is taken as positive, so
  // 0.5 stays 0.5.
  for (Case c : {Case{1, -1, -1}, Case{-2, 1, 2}, Case{0.5f, 0, 0.5f}, Case{-1, -3, -1}})
    EXPECT_EQ(VkFacingScaleX(c.local, c.world), c.expected) << c.local << " under " << c.world;

  Harness h;
  GameObject* fighter = GameObject::Create("Fighter");
  fighter->GetTransform().SetLocalScale({-1, 1});
  GameObject* ui = GameObject::Create("Name", fighter);
  ui->GetTransform().SetLocalScale({1, 0.5f});
  ui->AddComponent<VkUnscaledUI>()->_parent = fighter;
  h.Step();
  // The fighter's -1 times the label's -1 is 1, so the text is not mirrored on screen; y keeps its
  // 0.5.
  EXPECT_EQ(ui->GetTransform().LocalScale(), Vec2(-1, 0.5f));
  fighter->GetTransform().SetLocalScale({1, 1});
  h.Step();
  EXPECT_EQ(ui->GetTransform().LocalScale(), Vec2(1, 0.5f));

  GameObject* hearts = GameObject::Create("Hearts", fighter);
  auto* element = hearts->AddComponent<VkUnscaledElement>();
  element->ScaledObject = fighter;
  fighter->GetTransform().SetLocalScale({-1, 1});
  h.Step();
  EXPECT_EQ(hearts->GetTransform().LocalScale().x, 1) << "only when asked";
  element->UpdateScale();
  EXPECT_EQ(hearts->GetTransform().LocalScale().x, -1);
}

namespace {
class TitleSafePanelTest : public DataDirTest {};
}  // namespace

TEST_F(TitleSafePanelTest, PanelFollowsTheScreenSizeOption) {
  auto* options = Spawn<VkGameOptions>("GameOptions");
  options->Init();
  GameObject* root = GameObject::Create("Root");
  auto* rootRect = RectTransform::Of(root);
  rootRect->SizeDelta = {1920, 1080};
  GameObject* panel = GameObject::Create("Panel", root);
  auto* panelRect = RectTransform::Of(panel);
  panelRect->SizeDelta = {1, 1};
  auto* safe = root->AddComponent<VkTitleSafePanel>();
  safe->_root = rootRect;
  safe->_panel = panelRect;
  h.Step();
  EXPECT_EQ(panelRect->SizeDelta, Vec2(1920, 1080)) << "a size of 1 is the root's";

  // 0.9 of the root's 1920 by 1080 is 1728 by 972, which the panel takes in the next step and not
  // inside the setter.
  options->SetScreenSize(0.9f);
  EXPECT_EQ(panelRect->SizeDelta, Vec2(1920, 1080)) << "one frame later";
  h.Step();
  EXPECT_FLOAT_EQ(panelRect->SizeDelta.x, 1728);
  EXPECT_FLOAT_EQ(panelRect->SizeDelta.y, 972);

  MnScreenManager* screens = MnScreenManager::Instance();
  // The panel is already among these listeners, which is why destroying its root must leave one
  // fewer.
  size_t before = screens->OnScreenChanged().Count();
  DestroyImmediate(root);
  EXPECT_EQ(screens->OnScreenChanged().Count(), before - 1);
  options->SetScreenSize(1);
  h.Step();
}

TEST_F(TitleSafePanelTest, RootStretchedInsideAParentGivesItsWholeSize) {
  auto* options = Spawn<VkGameOptions>("GameOptions");
  options->Init();
  GameObject* screen = GameObject::Create("Screen");
  RectTransform::Of(screen)->SizeDelta = {1280, 720};
  GameObject* root = GameObject::Create("Root", screen);
  auto* rootRect = RectTransform::Of(root);
  // A stretched root has a size delta of zero and gets 1280 by 720 from its parent, so half of it
  // is 640 by 360. Scaling the delta instead would give an empty panel.
  rootRect->Stretch();
  GameObject* panel = GameObject::Create("Panel", root);
  auto* panelRect = RectTransform::Of(panel);
  auto* safe = root->AddComponent<VkTitleSafePanel>();
  safe->_root = rootRect;
  safe->_panel = panelRect;
  options->SetScreenSize(0.5f);
  h.Step();
  h.Step();
  EXPECT_FLOAT_EQ(panelRect->SizeDelta.x, 640) << "the stretched root's size, not its zero size delta";
  EXPECT_FLOAT_EQ(panelRect->SizeDelta.y, 360);
  DestroyImmediate(screen);
  options->SetScreenSize(1);
  h.Step();
}
