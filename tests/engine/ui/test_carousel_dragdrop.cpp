/*
 * Builds carousels and drag-and-drop trees in code, drives them by direct calls and checks the
 * resulting indices, parents, positions and raised events. The carousel fixture wires a scroll
 * view, its content and an item template, then records selections and weights while the harness
 * steps frames. The drag test needs no frame stepping: it calls the pointer handlers in the order
 * of a real drag and inspects the hierarchy afterwards.
 */
#include "Harness.h"
#include "engine/ui/MnCarousel.h"
#include "engine/ui/MnDragDrop.h"

using namespace MorvinEngine::UI;

namespace {
struct Fixture {
  GameObject* view;
  MnCarousel* carousel;
  ScrollView* scroll;
  std::vector<std::pair<RectTransform*, RectTransform*>> selections;
  std::vector<float> weights;

  explicit Fixture(int n, int start = 0) {
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    view = GameObject::Create("View", canvas);
    RectTransform::Of(view)->SizeDelta = {400, 100};
    view->SetActive(false);  // wired before it goes live, as content would be
    auto* content = GameObject::Create("Content", view);
    RectTransform::Of(content)->SizeDelta = {400, 100};
    for (int i = 0; i < n; ++i)
      RectTransform::Of(GameObject::Create("Item" + std::to_string(i), content))->SizeDelta = {100, 100};
    auto* item = GameObject::Create("ItemTemplate", view);
    RectTransform::Of(item)->SizeDelta = {100, 100};
    scroll = view->AddComponent<ScrollView>();
    scroll->Content = Ref<RectTransform>(RectTransform::Of(content));
    scroll->Vertical = false;
    carousel = view->AddComponent<MnCarousel>();
    carousel->Content = Ref<GameObject>(content);
    carousel->Item = Ref<GameObject>(item);
    carousel->StartIndex = start;
    // Both handlers capture this, so the fixture must stay at one address while the carousel can
    // raise events; copying or moving it would leave them writing to the old object.
    carousel->OnSelectItem.Add([this](RectTransform* a, RectTransform* b) { selections.emplace_back(a, b); });
    carousel->OnUpdateEffects.Add([this](RectTransform*, float w, int) { weights.push_back(w); });
    view->SetActive(true);
  }
};
}  // namespace

TEST(Carousel, StartsOnItsStartIndexAndSnapsToARequestedOne) {
  Harness h;
  Fixture f(3, 2);
  h.Step();
  EXPECT_EQ(f.carousel->CurrentIndex(), 2);
  // The opening selection is raised once, with null as its first argument because no item was
  // selected before it.
  ASSERT_EQ(f.selections.size(), 1u);
  EXPECT_EQ(f.selections[0].first, nullptr);
  f.carousel->Next();  // on the last: nothing
  EXPECT_EQ(f.carousel->CurrentIndex(), 2);
  f.carousel->SetNewIndex(0);
  h.StepSeconds(2);
  EXPECT_EQ(f.carousel->CurrentIndex(), 0);
  EXPECT_NEAR(f.scroll->HorizontalNormalizedPosition(), 0, 1e-4);
  ASSERT_EQ(f.selections.size(), 2u);
  size_t before = f.selections.size();
  f.carousel->SetNewIndex(0);  // the current one: nothing
  h.Step(5);
  EXPECT_EQ(f.selections.size(), before);
}

TEST(Carousel, WeightsAroundTheCentre) {
  Harness h;
  Fixture f(5, 2);
  h.Step();
  ASSERT_GE(f.weights.size(), 5u);
  // Weights pile up over updates, so the first five are taken as one pass over the items. Around
  // centre index 2 they follow 1 - |i - 2|: item 0 gives -1, item 1 gives 0 and item 2 gives 1.
  std::vector<float> first(f.weights.begin(), f.weights.begin() + 5);
  std::vector<float> expected{-1, 0, 1, 0, -1};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(first[i], expected[i], 1e-4);
}

TEST(Carousel, OneItemAndOutOfRangeIndicesAreSafe) {
  Harness h;
  Fixture f(1);
  h.Step(3);
  EXPECT_EQ(f.carousel->CurrentIndex(), 0);
  // A lone item has no neighbour to measure a distance from; isfinite catches a NaN or infinity
  // that a zero spacing could bring in.
  for (float w : f.weights) EXPECT_TRUE(std::isfinite(w));
  Fixture g(3);
  h.Step();
  // Requests outside 0..2 are clamped to the nearest end: 7 selects 2 and -3 selects 0.
  g.carousel->SetNewIndex(7);
  h.StepSeconds(2);
  EXPECT_EQ(g.carousel->CurrentIndex(), 2);
  g.carousel->SetNewIndex(-3);
  h.StepSeconds(2);
  EXPECT_EQ(g.carousel->CurrentIndex(), 0);
}

TEST(DragDrop, TheFourDropCases) {
  Harness h;
  auto build = [](bool allowSwap, bool fullSlot) {
    struct Out {
      GameObject *root, *home, *slot, *item, *occupant = nullptr;
      MnDragDropHandler* handler;
      std::vector<GameObject*> dropped;
    };
    // The record lives on the heap because the drop handler keeps its pointer. Returning it in a
    // unique_ptr passes on ownership without changing that address.
    auto* o = new Out();
    o->root = GameObject::Create("Root");
    o->root->SetActive(false);
    o->home = GameObject::Create("Home", o->root);
    o->slot = GameObject::Create("Slot", o->root);
    o->slot->AddComponent<MnDropArea>();
    o->item = GameObject::Create("Item", o->home);
    o->item->AddComponent<CanvasGroup>();
    o->item->AddComponent<MnDraggableObject>();
    // A place away from the origin and from the pointer at (100, 100) shows whether a failed drop
    // restores the old position.
    o->item->GetTransform().SetPosition(Vec3(5, 5, 0));
    if (fullSlot) {
      o->occupant = GameObject::Create("Occupant", o->slot);
      o->occupant->AddComponent<MnDraggableObject>();
    }
    o->handler = o->root->AddComponent<MnDragDropHandler>();
    o->handler->AllowSwap = allowSwap;
    o->handler->OnDropItem.Add([o](MnDraggableObject* d) { o->dropped.push_back(d->GetGameObject()); });
    o->root->SetActive(true);
    return std::unique_ptr<Out>(o);
  };
  // Plays one complete drag. OnDrop comes before OnEndDrag, so the end of the drag can tell a
  // landed item from one that must go home; a null area means a release over nothing. Raycasts are
  // off in between, which lets the pointer reach the area beneath the dragged item, and must be
  // back on afterwards.
  auto drag = [](GameObject* item, MnDropArea* over) {
    PointerEventData e;
    e.Position = {100, 100};
    auto* d = item->GetComponent<MnDraggableObject>();
    d->OnBeginDrag(e);
    EXPECT_FALSE(item->GetComponent<CanvasGroup>()->BlocksRaycasts);
    d->OnDrag(e);
    if (over) over->OnDrop(e);
    d->OnEndDrag(e);
    EXPECT_TRUE(item->GetComponent<CanvasGroup>()->BlocksRaycasts);
  };
  {  // released over nothing: back home
    auto o = build(true, false);
    drag(o->item, nullptr);
    EXPECT_EQ(o->item->Parent(), o->home);
    EXPECT_EQ(o->item->GetTransform().Position(), Vec3(5, 5, 0));
    EXPECT_TRUE(o->dropped.empty());
  }
  {  // full slot, no swap: back home, nothing raised
    auto o = build(false, true);
    drag(o->item, o->slot->GetComponent<MnDropArea>());
    EXPECT_EQ(o->item->Parent(), o->home);
    EXPECT_TRUE(o->dropped.empty());
  }
  {  // full slot with swap: occupant goes home first, then the item lands
    auto o = build(true, true);
    drag(o->item, o->slot->GetComponent<MnDropArea>());
    EXPECT_EQ(o->item->Parent(), o->slot);
    EXPECT_EQ(o->occupant->Parent(), o->home);
    // A swap raises the event twice, once for each object that moved.
    EXPECT_EQ(o->dropped, (std::vector<GameObject*>{o->occupant, o->item}));
  }
  {  // empty slot: lands at its origin once
    auto o = build(true, false);
    drag(o->item, o->slot->GetComponent<MnDropArea>());
    EXPECT_EQ(o->item->Parent(), o->slot);
    EXPECT_EQ(o->item->GetTransform().LocalPosition(), Vec3());
    EXPECT_EQ(o->dropped.size(), 1u);
    // The dropped flag is cleared by the end of the drag, so a later drag does not start out as
    // already dropped.
    EXPECT_FALSE(o->item->GetComponent<MnDraggableObject>()->HasBeenDropped());
  }
}
