/*
 * Sends injected touches through the UI event system and checks which handlers run, in which order
 * and with which pointer id. Touches are injected first and take effect when the harness steps a
 * frame, so a press, a move and a lift each usually get a step of their own. Positions are pixels
 * in a 200x100 frame with y up, and boxes are placed by their centres. Later boxes lie over
 * earlier ones on the same canvas, so the order of creation is part of several tests.
 */
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"

namespace {
// Records every pointer event it gets, with the pointer id.
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
 public:
  std::vector<std::string> log;
  // Joins the event and the finger's id, as in "enter3", so one comparison of lists checks kind,
  // order and pointer together.
  void Add(const char* what, PointerEventData& e) { log.push_back(std::string(what) + std::to_string(e.PointerId)); }
  void OnPointerEnter(PointerEventData& e) override { Add("enter", e); }
  void OnPointerExit(PointerEventData& e) override { Add("exit", e); }
  void OnPointerDown(PointerEventData& e) override { Add("down", e); }
  void OnPointerUp(PointerEventData& e) override { Add("up", e); }
  void OnPointerClick(PointerEventData& e) override { Add("click", e); }
  void OnBeginDrag(PointerEventData& e) override { Add("begin", e); }
  void OnDrag(PointerEventData& e) override { Add("drag", e); }
  void OnEndDrag(PointerEventData& e) override { Add("end", e); }
  void OnDrop(PointerEventData& e) override { Add("drop", e); }
};
using Calls = std::vector<std::string>;
}  // namespace

class EventTest : public UiTest {
 protected:
  // Makes a 40x30 button, so one centred at (50, 50) covers x 30 to 70 and y 35 to 65. The image
  // gives the hit test something to find. The listener keeps the pointer, so the counter must
  // outlive the touches sent to the button.
  Button* MakeButton(Vec2 centre, int* clicks) {
    auto* g = Box(nullptr, centre, {40, 30}, "Button");
    g->AddComponent<Image>();
    auto* b = g->AddComponent<Button>();
    b->OnClick.Add([clicks] { ++*clicks; });
    return b;
  }
};

TEST_F(EventTest, ButtonClicksOnFingerUpInsideOnly) {
  int clicks = 0;
  MakeButton({50, 50}, &clicks);
  Tap(0, {50, 50});
  EXPECT_EQ(clicks, 1);
  // Pressed inside, slid out, lifted outside: no click.
  Input::InjectTouchBegan(0, {50, 50});
  h.Step();
  // (150, 50) is well outside the button, and the lift there must not count even though the press
  // was on it.
  Input::InjectTouchMoved(0, {150, 50});
  h.Step();
  Input::InjectTouchEnded(0, {150, 50});
  h.Step();
  EXPECT_EQ(clicks, 1);
  // Slid out and back in: still a click on the pressed button.
  Input::InjectTouchBegan(0, {45, 50});
  h.Step();
  // A slide of about 7 pixels that ends on the pressed button, which has no drag handler to take
  // the press away from it.
  Input::InjectTouchMoved(0, {52, 52});
  h.Step();
  Input::InjectTouchEnded(0, {52, 52});
  h.Step();
  EXPECT_EQ(clicks, 2);
  // Pressed outside, lifted inside: no click.
  Input::InjectTouchBegan(0, {150, 50});
  h.Step();
  // The lift is on the button but the press was not, and a click needs both on the same one.
  Input::InjectTouchEnded(0, {50, 50});
  h.Step();
  EXPECT_EQ(clicks, 2);
}

TEST_F(EventTest, NonInteractableButtonsDoNotClick) {
  int clicks = 0;
  Button* b = MakeButton({50, 50}, &clicks);
  b->Interactable = false;
  Tap(0, {50, 50});
  b->Interactable = true;
  // The button's own flag is back on, so only the group on the same object can hold the second tap
  // back.
  b->GetGameObject()->AddComponent<CanvasGroup>()->Interactable = false;
  Tap(0, {50, 50});
  EXPECT_EQ(clicks, 0);
}

// Asked again after each change, a button sees the groups over it as they are now.
TEST_F(EventTest, ButtonsFollowTheGroupsOverThemAsTheyChange) {
  int clicks = 0;
  Button* b = MakeButton({50, 50}, &clicks);
  auto* outer = Box(nullptr, {100, 50}, {200, 100}, "Outer");
  // A parented box is placed from its parent's centre, so {0, 0} lays Inner exactly over Outer.
  auto* inner = Box(outer, {0, 0}, {200, 100}, "Inner");
  b->GetGameObject()->SetParent(inner);
  auto* top = outer->AddComponent<CanvasGroup>();
  CanvasGroup* middle = nullptr;
  CanvasGroup* second = nullptr;
  // The steps build on each other: each changes what the ones before it left, so their order
  // cannot be altered freely.
  struct Step {
    const char* what;
    std::function<void()> change;
    bool interactable;
  };
  // Two groups end up on Inner. The first ignores its parents, which hides the refusal from Outer,
  // and it also wins over the second beside it. Once it is destroyed the second decides at once,
  // before the frame ends. Moving the button directly under the canvas takes it out of reach of
  // them all.
  const Step steps[] = {
      {"a group that allows", [] {}, true},
      {"its field", [&] { top->Interactable = false; }, false},
      {"disabled", [&] { top->SetEnabled(false); }, true},
      {"enabled", [&] { top->SetEnabled(true); }, false},
      {"a group added below that ignores its parents",
       [&] { (middle = inner->AddComponent<CanvasGroup>())->IgnoreParentGroups = true; }, true},
      {"a second group beside it", [&] { (second = inner->AddComponent<CanvasGroup>())->Interactable = false; }, true},
      {"the first destroyed, the second counts", [&] { Destroy(middle); }, false},
      {"gone at the end of the frame", [&] { h.Step(); }, false},
      {"moved out from under the groups", [&] { b->GetGameObject()->SetParent(canvas->GetGameObject()); }, true},
      {"moved back", [&] { b->GetGameObject()->SetParent(inner); }, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    // Asked straight after the change and mostly without a step, so an answer remembered from
    // before would fail here.
    EXPECT_EQ(b->IsInteractable(), s.interactable);
  }
}

TEST_F(EventTest, CanvasGroupsDecideWhetherTheHitTestStops) {
  int clicks = 0;
  MakeButton({50, 50}, &clicks);
  // Covers the whole frame and is made after the button, so it is hit first; being half
  // transparent does not let touches through.
  auto* panel = Box(nullptr, {100, 50}, {200, 100}, "Panel");  // over the button
  panel->AddComponent<Image>()->Color = Color(0, 0, 0, 0.5f);
  auto* group = panel->AddComponent<CanvasGroup>();
  Tap(0, {50, 50});
  EXPECT_EQ(clicks, 0);  // the panel blocks
  EXPECT_EQ(EventSystem::Raycast({50, 50}), panel);
  group->BlocksRaycasts = false;
  Tap(0, {50, 50});
  EXPECT_EQ(clicks, 1);  // the hit test passes through the group
  std::vector<GameObject*> all;
  EventSystem::RaycastAll({50, 50}, all);
  // Only the button is left: a group that does not block takes its graphics out of the full list
  // too, not just out of the first hit.
  ASSERT_EQ(all.size(), 1u);
  // A whole canvas without hit testing.
  canvas->GetGameObject()->AddComponent<GraphicRaycaster>()->SetEnabled(false);
  // The canvas took touches while it had no raycaster at all. Adding a disabled one turns its hit
  // testing off, so the count stays at 1.
  Tap(0, {50, 50});
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventTest, TopmostCanvasTakesTheTouch) {
  int below = 0, above = 0;
  MakeButton({50, 50}, &below);
  auto* top = GameObject::Create("Top")->AddComponent<Canvas>();
  top->ScaleWithScreenSize = false;
  // Puts this canvas over the fixture's, so its button, which fills the frame, gets the touch and
  // the one below gets nothing.
  top->SortOrder = 5;
  auto* g = GameObject::Create("B", top->GetGameObject());
  RectTransform::Of(g)->SizeDelta = {200, 100};
  g->AddComponent<Image>();
  g->AddComponent<Button>()->OnClick.Add([&] { ++above; });
  Tap(0, {50, 50});
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
}

// A nested canvas takes touches in the order it is drawn, over its parent's own content, and by its
// own raycaster when it has one, else by its parent's.
TEST_F(EventTest, NestedCanvasesTakeTouchesAsTheyAreDrawn) {
  int high = 0, low = 0, own = 0;
  // Makes a canvas inside the fixture's canvas, with a button filling it. The click listener
  // copies the pointer because it runs long after this lambda has returned.
  auto nested = [&](int pOrder, int* pClicks) {
    GameObject* g = Box(nullptr, {50, 50}, {40, 30}, "Nested");
    g->AddComponent<Canvas>()->SortOrder = pOrder;
    GameObject* b = Box(g, {0, 0}, {40, 30}, "Button");
    b->AddComponent<Image>();
    b->AddComponent<Button>()->OnClick.Add([pClicks] { ++*pClicks; });
    return g;
  };
  GameObject* top = nested(2, &high);
  nested(1, &low);
  // Made last, yet it must lose: content of the parent canvas lies under both nested ones, and of
  // those the higher SortOrder wins.
  MakeButton({50, 50}, &own);
  Tap(0, {50, 50});
  EXPECT_EQ(high, 1);
  EXPECT_EQ(low + own, 0);

  auto* parentRay = canvas->GetGameObject()->AddComponent<GraphicRaycaster>();
  // With the parent's raycaster off, neither the nested canvases nor the parent's own button take
  // the tap, so the total stays at 1.
  parentRay->SetEnabled(false);
  Tap(0, {50, 50});
  EXPECT_EQ(high + low + own, 1) << "without raycasters of their own they follow the parent";
  auto* topRay = top->AddComponent<GraphicRaycaster>();
  Tap(0, {50, 50});
  EXPECT_EQ(high, 2) << "its own raycaster, under a parent's that is off";
  // The switches are now reversed: the top canvas refuses by its own raycaster, while the lower
  // one follows its parent's, which is on again, and gets the tap.
  topRay->SetEnabled(false);
  parentRay->SetEnabled(true);
  Tap(0, {50, 50});
  EXPECT_EQ(low, 1) << "a nested canvas that takes no touches does not block them";
}

TEST_F(EventTest, PointerIdsAndOrderReachTheHandlers) {
  auto* a = Box(nullptr, {50, 50}, {60, 60}, "A");
  a->AddComponent<Image>();
  auto* ra = a->AddComponent<Recorder>();
  auto* b = Box(nullptr, {150, 50}, {60, 60}, "B");
  b->AddComponent<Image>();
  auto* rb = b->AddComponent<Recorder>();
  // Both fingers go down in the same frame and lift in the same frame, so their events must be
  // kept apart by id. The exit comes last, after the click, because a lifted finger is over
  // nothing.
  Input::InjectTouchBegan(3, {50, 50});
  Input::InjectTouchBegan(7, {150, 50});
  h.Step();
  Input::InjectTouchEnded(3, {50, 50});
  Input::InjectTouchEnded(7, {150, 50});
  h.Step();
  EXPECT_EQ(ra->log, (Calls{"enter3", "down3", "up3", "click3", "exit3"}));
  EXPECT_EQ(rb->log, (Calls{"enter7", "down7", "up7", "click7", "exit7"}));
}

TEST_F(EventTest, DragSendsDropBeforeEndDrag) {
  auto* item = Box(nullptr, {50, 50}, {40, 40}, "Item");
  item->AddComponent<Image>();
  auto* ri = item->AddComponent<Recorder>();
  auto* slot = Box(nullptr, {150, 50}, {40, 40}, "Slot");
  slot->AddComponent<Image>();
  auto* rs = slot->AddComponent<Recorder>();
  Input::InjectTouchBegan(1, {50, 50});
  h.Step();
  // Five pixels are too few to begin a drag, so this move leaves no entry in either log.
  Input::InjectTouchMoved(1, {55, 50});  // under the threshold
  h.Step();
  Input::InjectTouchMoved(1, {150, 50});
  h.Step();
  Input::InjectTouchEnded(1, {150, 50});
  h.Step();
  // The long move leaves the item first and then begins the drag, with the first drag event in the
  // same frame. The item still gets the up and the end with the finger over the slot, but no
  // click, since the press became a drag.
  EXPECT_EQ(ri->log, (Calls{"enter1", "down1", "exit1", "begin1", "drag1", "up1", "end1"}));
  // The slot sees the finger arrive, the drop and the finger leave; it gets no down or up, because
  // the press belongs to the item.
  EXPECT_EQ(rs->log, (Calls{"enter1", "drop1", "exit1"}));
}

TEST_F(EventTest, DraggingInsideAScrollViewCancelsTheClickAndScrolls) {
  auto* view = Box(nullptr, {100, 50}, {100, 60}, "View");
  view->AddComponent<Image>();
  view->AddComponent<RectMask>();
  auto* scroll = view->AddComponent<ScrollView>();
  auto* content = GameObject::Create("Content", view);
  auto* crt = RectTransform::Of(content);
  // Anchored along the view's top edge with the pivot at its own top: as wide as the view, 300
  // high and hanging down from y 80.
  crt->AnchorMin = {0, 1};
  crt->AnchorMax = {1, 1};
  crt->Pivot = {0.5f, 1};
  crt->SizeDelta = {0, 300};
  scroll->Content = Ref<RectTransform>(crt);
  scroll->Horizontal = false;
  // Without inertia the content stays where the finger left it, so the position can be compared
  // exactly.
  scroll->Inertia = false;
  int clicks = 0;
  auto* g = GameObject::Create("Item", content);
  auto* irt = RectTransform::Of(g);
  irt->AnchorMin = irt->AnchorMax = {0.5f, 1};
  // Puts the button's centre at y 80 - 30 = 50, right under the press below, so the touch starts
  // on the button and the scroll view has to take it over.
  irt->AnchoredPosition = {0, -30};
  irt->SizeDelta = {80, 40};
  g->AddComponent<Image>();
  g->AddComponent<Button>()->OnClick.Add([&] { ++clicks; });
  h.Step();
  EXPECT_FLOAT_EQ(scroll->NormalizedPosition().y, 1);
  Input::InjectTouchBegan(0, {100, 50});
  h.Step();
  Input::InjectTouchMoved(0, {100, 90});
  h.Step();
  Input::InjectTouchEnded(0, {100, 90});
  h.Step();
  EXPECT_EQ(clicks, 0);
  // The view shows 60 of the 300 pixels, leaving 240 to scroll. Dragging up by 40 moves the
  // position from 1, the top, to 1 - 40 / 240, about 0.833.
  EXPECT_NEAR(scroll->NormalizedPosition().y, 1 - 40.0f / 240, 1e-3);
  scroll->SetNormalizedPosition({0, 0});
  EXPECT_FLOAT_EQ(crt->WorldRect().y, 20);  // content bottom at the view's bottom
}

TEST_F(EventTest, TogglesAndSliders) {
  auto* group = canvas->GetGameObject()->AddComponent<ToggleGroup>();
  Toggle* t[2];
  for (int i = 0; i < 2; ++i) {
    auto* g = Box(nullptr, {50.0f + 100 * i, 75}, {40, 40}, "Toggle");
    g->AddComponent<Image>();
    t[i] = g->AddComponent<Toggle>();
    t[i]->Group = Ref<ToggleGroup>(group);
    // Sets the starting state, first on and second off, without calling any listeners.
    t[i]->SetIsOnWithoutNotify(i == 0);
  }
  std::vector<bool> changes;
  t[1]->OnValueChanged.Add([&](bool on) { changes.push_back(on); });
  h.Step();
  Tap(0, {150, 75});
  EXPECT_TRUE(t[1]->IsOn());
  EXPECT_FALSE(t[0]->IsOn());
  Tap(0, {150, 75});  // the only one on cannot go off
  EXPECT_TRUE(t[1]->IsOn());
  // Just one entry: the second tap changed nothing, so it must not notify either.
  EXPECT_EQ(changes, (std::vector<bool>{true}));

  auto* sg = Box(nullptr, {100, 20}, {100, 20}, "Slider");
  sg->AddComponent<Image>();
  auto* slider = sg->AddComponent<Slider>();
  slider->MinValue = 0;
  slider->MaxValue = 10;
  slider->WholeNumbers = true;
  float last = -1;
  slider->OnValueChanged.Add([&](float v) { last = v; });
  Input::InjectTouchBegan(0, {75, 20});
  h.Step();
  // The slider runs from x 50 to 150, so 75 is a quarter of the way: 2.5 out of 10, which rounds
  // up to 3. It is read before the lift, so the press alone sets the value.
  EXPECT_EQ(slider->Value(), 3);  // 0.25 of the way, rounded
  Input::InjectTouchMoved(0, {140, 20});
  h.Step();
  Input::InjectTouchEnded(0, {140, 20});
  h.Step();
  // 140 is 0.9 of the way, which gives 9, and the listener was told the same value.
  EXPECT_EQ(slider->Value(), 9);
  EXPECT_EQ(last, 9);
}

// A settled control leaves its graphic alone until something it shows changes; each change still tints.
TEST_F(EventTest, SettledControlsStillTintOnEveryChange) {
  int clicks = 0;
  Button* b = MakeButton({50, 50}, &clicks);
  // No fade, so a new tint is complete at once and can be compared exactly.
  b->FadeDuration = 0;
  b->DisabledColor = {0.5f, 0.5f, 0.5f, 1};
  Image* own = b->GetComponent<Image>();
  Image* other = WhiteImage(nullptr, {150, 50}, {10, 10});
  auto* group = canvas->GetGameObject()->AddComponent<CanvasGroup>();
  // Copies, because a later step changes DisabledColor while earlier rows still expect the first
  // value.
  const Color disabled = b->DisabledColor, normal = b->NormalColor;
  struct Step {
    const char* what;
    std::function<void()> change;
    Image* graphic;
    Color tint;
  };
  // Each row starts from the state the last one left. After the switch to another target the
  // button stays not interactable, so a new disabled colour shows on that target at once, while
  // the first image keeps its normal tint. The last row reads the first image because the other
  // one is gone by then.
  const Step steps[] = {
      {"settled", [] {}, own, normal},
      {"not interactable", [&] { b->Interactable = false; }, own, disabled},
      {"interactable again", [&] { b->Interactable = true; }, own, normal},
      {"a group above says no", [&] { group->Interactable = false; }, own, disabled},
      {"the group switched off", [&] { group->SetEnabled(false); }, own, normal},
      {"its tint written by code", [&] { own->SetTint(Color::Black()); }, own, normal},
      {"another target",
       [&] {
         b->TargetGraphic = other;
         b->Interactable = false;
       },
       other, disabled},
      {"the first target is left as it was", [] {}, own, normal},
      {"its colour for the state", [&] { b->DisabledColor = Color::Black(); }, other, Color::Black()},
      {"the target destroyed: nothing to tint", [&] { DestroyImmediate(other->GetGameObject()); }, own, normal},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    // Two frames: one for the change to reach the graphic, and one more in which the settled
    // control must keep it.
    h.Step(2);
    EXPECT_EQ(s.graphic->Tint(), s.tint);
  }
}
