/*
 * Drives the menu widgets with injected touches in a headless frame and checks the order of their
 * events together with the interface sounds each one makes. Callbacks go through Note, which joins
 * an event's name with the sounds started since the last reading, so one log entry such as
 * "select+choose" proves both. The widget tests build their objects by hand; the notification
 * panel tests instantiate the authored template and tap its continue button. Sounds stops what it
 * reports, so a sound left unread shows up in the next entry or reading.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "TempContent.h"
#include "game/menus/widgets/VkActivableText.h"
#include "game/menus/widgets/VkArrowNavigableButton.h"
#include "game/menus/widgets/VkBackButton.h"
#include "game/menus/widgets/VkNavigableButton.h"
#include "game/menus/widgets/VkNotificationPanel.h"
#include "platform/core/Scene.h"

namespace {

class MenuWidgets : public MenuTest {
 protected:
  // A navigable button that logs its select, unselect and click calls with the sounds heard.
  VkNavigableButton* MakeButton(GameObject* pParent, Vec2 pCentre) {
    // The box brings the Image that makes the button hit-testable.
    GameObject* g = Box(pParent, pCentre, {80, 40}, "Button");
    auto* b = g->AddComponent<VkNavigableButton>();
    b->OnSelect.Add([this](VkNavigableButton*) { Note("select"); });
    b->OnUnselect.Add([this](VkNavigableButton*) { Note("unselect"); });
    b->OnClick.Add([this] { Note("click"); });
    return b;
  }
  // Reading the sounds stops them, so each entry holds just those started since the previous
  // reading. A click that plays validate is logged as "click+validate", an unselect with no sound
  // as plain "unselect".
  void Note(const std::string& pWhat) {
    std::string entry = pWhat;
    for (auto& s : Sounds()) entry += "+" + s;
    log.push_back(entry);
  }
  Strings log;
};

TEST_F(MenuWidgets, OnlyTheFirstFingerSelectsAndPressesAButton) {
  Canvas* canvas = MakeCanvas();
  VkNavigableButton* b = MakeButton(canvas->GetGameObject(), {100, 100});

  Tap(0, b->GetGameObject());
  // The unselect must come before the click and carry no sound of its own.
  EXPECT_EQ(log, (Strings{"select+choose", "unselect", "click+validate"}));

  struct Case {
    int finger;
    bool interactable;
  };
  // Two other fingers on a live button, then the first finger on a button that is not
  // interactable: each condition must block the tap by itself.
  for (Case c : {Case{1, true}, Case{2, true}, Case{0, false}}) {
    log.clear();
    b->SetInteractable(c.interactable);
    Tap(c.finger, b->GetGameObject());
    EXPECT_TRUE(log.empty()) << "finger " << c.finger << (c.interactable ? "" : ", not interactable");
    // Drops what may still be playing, so it cannot be counted in a later case.
    Sounds();
  }
  b->SetInteractable(true);
  // The log was last cleared before the final case, so this also covers the change back to
  // interactable.
  EXPECT_TRUE(log.empty()) << "becoming interactable selects nothing";
}

TEST_F(MenuWidgets, ActivableTextShowsWhileItsButtonIsSelected) {
  Canvas* canvas = MakeCanvas();
  VkNavigableButton* b = MakeButton(canvas->GetGameObject(), {100, 100});
  GameObject* g = GameObject::Create("Hint", canvas->GetGameObject());
  // Inactive while it is put together, so the text first becomes active with its _button already
  // set.
  g->SetActive(false);
  Label* label = g->AddComponent<Label>();
  g->AddComponent<VkActivableText>()->_button = Ref<VkNavigableButton>(b);
  g->SetActive(true);

  b->Select();
  EXPECT_TRUE(label->Enabled());
  b->Unselect();
  EXPECT_FALSE(label->Enabled());
  // Pressed and not released: the label is read while the finger is still down.
  Press(1, b->GetGameObject());
  EXPECT_FALSE(label->Enabled()) << "a second finger selects nothing";
}

TEST_F(MenuWidgets, ArrowTapsOnARowSoundOncePerSelection) {
  Canvas* canvas = MakeCanvas();
  // Boxes are placed from the lower left corner of their parent. The row spans x 50 to 350, so its
  // arrows, centred at 30 and 270 inside it, land at x 80 and 320 on the screen.
  GameObject* row = Box(canvas->GetGameObject(), {200, 100}, {300, 60}, "Row");
  GameObject* left = Box(row, {30, 30}, {50, 50}, "Left");
  GameObject* right = Box(row, {270, 30}, {50, 50}, "Right");
  auto* r = row->AddComponent<VkArrowNavigableButton>();
  r->_leftArrow = Ref<Button>(left->AddComponent<Button>());
  r->_rightArrow = Ref<Button>(right->AddComponent<Button>());
  r->OnSelect.Add([this](VkArrowNavigableButton*) { Note("select"); });
  // The left arrow runs the first handler and the right arrow the second.
  r->Subscribe([this] { Note("previous"); }, [this] { Note("next"); });
  h.Step(10);

  // Entry selects the row with the sound; the click that follows makes none, then runs next.
  Press(0, right);
  EXPECT_EQ(log, (Strings{"select+choose"}));
  Release(0, right);
  EXPECT_EQ(log, (Strings{"select+choose", "select", "next"}));

  // The row stays selected: entry is silent, and a click once 8 frames have gone replays the
  // sound before the handler.
  h.Step(8);
  log.clear();
  Tap(0, left);
  EXPECT_EQ(log, (Strings{"select", "select+choose", "previous"}));

  log.clear();
  // Unselected first, so that IsSelected can tell whether the second finger selected the row. Only
  // OnSelect is logged here, so the unselect itself leaves no entry.
  r->Unselect();
  Tap(1, right);
  EXPECT_FALSE(r->IsSelected()) << "a second finger does not select the row";
  EXPECT_TRUE(log.empty()) << "nor change its value";
  h.Step();
  // Four frames have run since the left tap was handled, fewer than the 8 named above, and the
  // select entry carries no sound.
  r->RightArrow()->Press();
  EXPECT_EQ(log, (Strings{"select", "next"})) << "a press from code is the first finger's";
}

TEST_F(MenuWidgets, BackButtonGreysOutWithItsHintUntilTwoPopupsAreOpen) {
  Canvas* canvas = MakeCanvas();
  GameObject* g = Box(canvas->GetGameObject(), {60, 60}, {80, 40}, "Back");
  // Kept inactive until the shadow and the hint are wired, so the components first become active
  // with their references in place.
  g->SetActive(false);
  auto* group = g->AddComponent<CanvasGroup>();
  auto* button = g->AddComponent<Button>();
  auto* alpha = g->AddComponent<VkAlphaButton>();
  Image* shadow = Box(g, {0, 0}, {80, 40}, "Shadow")->GetComponent<Image>();
  alpha->_shadow = Ref<Graphic>(shadow);
  GameObject* hint = GameObject::Create("TapToPlay", canvas->GetGameObject());
  hint->AddComponent<Label>();
  auto* back = g->AddComponent<VkBackButton>();
  auto* pulse = hint->AddComponent<MorvinEngine::UI::MnScaledAnimatedText>();
  // A peak well above 1 makes the pulse visible in the scale read at the end.
  pulse->_maxScale = 1.5f;
  back->_tapToPlay = Ref<MorvinEngine::UI::MnScaledAnimatedText>(pulse);
  g->SetActive(true);
  h.Step();

  // The counts go off, on, off, on, so each state is also reached from the other one. Counts 0 and
  // 1 grey the button to half alpha and show the hint; 2 and 3 do the reverse.
  for (int count : {1, 2, 0, 3}) {
    back->UpdateButton(count);
    bool on = count > 1;
    EXPECT_EQ(button->Interactable, on) << count;
    EXPECT_FLOAT_EQ(group->Alpha, on ? 1.0f : 0.5f) << count;
    EXPECT_EQ(shadow->Enabled(), on) << count;
    EXPECT_EQ(hint->ActiveSelf(), !on) << count;
  }
  // The loop ended on 3 with the hint hidden, so the button is greyed again before the pulse is
  // measured.
  back->UpdateButton(1);
  h.StepSeconds(0.5);
  EXPECT_GT(hint->GetTransform().LocalScale().x, 1.0f) << "the hint pulses while the button is greyed";
}

// The authored panel, from its template.
class NotificationPanelTest : public MenuWidgets {
 protected:
  // A failed ASSERT in SetUp makes gtest skip the test body, so the tests use panel without
  // checking it again. The content root has to be set before the template is loaded by its
  // relative path.
  void SetUp() override {
    MenuWidgets::SetUp();
    Resources::SetContentRoot(VK_CONTENT_DIR);
    auto t = Resources::Load<Template>("templates/ui/notification_panel.json");
    ASSERT_NE(t, nullptr);
    root = Instantiate(*t);
    panel = root->GetComponent<VkNotificationPanel>();
    ASSERT_NE(panel, nullptr);
  }
  GameObject* Continue() const { return panel->_continueButton->GetGameObject(); }
  GameObject* root = nullptr;
  VkNotificationPanel* panel = nullptr;
};

TEST_F(NotificationPanelTest, ShowsTheTextsOverTheLoadingScreenAndCallsBackOnceOnContinue) {
  LogCapture errors;
  EXPECT_FALSE(root->ActiveSelf());
  EXPECT_GE(root->GetComponent<Canvas>()->SortOrder, 100);

  int calls = 0;
  panel->Show("Load failed", "Your options were reset.", [&] { ++calls; });
  EXPECT_TRUE(root->ActiveSelf());
  EXPECT_EQ(panel->_titleLabel->Text, "Load failed");
  EXPECT_EQ(panel->_messageLabel->Text, "Your options were reset.");
  EXPECT_TRUE(panel->_graphicRaycaster->Enabled());
  EXPECT_TRUE(panel->_sfx->IsPlaying());
  h.StepSeconds(0.5);

  // Empties the sounds made so far, so the reading after the taps holds only theirs.
  Sounds();
  Tap(1, Continue());
  EXPECT_EQ(calls, 0) << "a second finger does not continue";
  Tap(0, Continue());
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(root->ActiveSelf());
  EXPECT_FALSE(panel->_graphicRaycaster->Enabled());
  // Sounds lists validate before choose whatever the order in which they started, so this shows
  // which sounds played and not which came first.
  EXPECT_EQ(Sounds(), (Strings{"validate", "choose"})) << "the tap selects, then presses";
  // Closing a panel that is already closed must not run the callback a second time.
  panel->Close();
  EXPECT_EQ(calls, 1) << "the callback runs once";

  // Shown again without a callback: closing calls nothing and leaves the panel reusable.
  panel->Show("Second", "No callback", nullptr);
  h.Step();
  Tap(0, Continue());
  EXPECT_FALSE(root->ActiveSelf());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(errors.Count(LogLevel::Error), 0);
}

// Continue runs a callback that calls Show on the same panel. Closing must therefore not hide the
// panel or drop the new callback after the first one has run. The count proves it: 1 from the
// first callback, then 10 from the second, 11 in total.
TEST_F(NotificationPanelTest, TheCallbackMayShowThePanelAgain) {
  int calls = 0;
  panel->Show("First", "", [&] {
    ++calls;
    panel->Show("Second", "", [&] { calls += 10; });
  });
  h.Step();
  Tap(0, Continue());
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(root->ActiveSelf());
  EXPECT_EQ(panel->_titleLabel->Text, "Second");
  h.Step();
  Tap(0, Continue());
  EXPECT_EQ(calls, 11);
}

}  // namespace
