/*
 * Walks popups and tab pages through opening and closing by hand, checking which object is active,
 * which takes input and what the shared manager reports. The tests call the Begin and End methods
 * themselves in place of an animation, so the states in between can be inspected. Popups form a
 * stack over the main one, whereas a tab panel swaps one current page for another. The End calls
 * complete a transition: they give input back, hide what closed and tell pages that they were
 * selected or deselected.
 */
#include "Harness.h"
#include "engine/ui/MnPopup.h"
#include "engine/ui/MnTabPanel.h"
#include "engine/ui/MnUIUtils.h"

using namespace MorvinEngine::UI;

namespace {
GameObject* MakeMain() {
  auto* m = GameObject::Create("Main");
  m->AddComponent<CanvasGroup>();
  m->AddComponent<MnMainPopup>();
  return m;
}
// Returns the animated object, not the popup, because the tests drive the Begin, End and Force
// calls on it.
MnBeginCloseAnimatedObject* MakePopup(const char* name) {
  auto* p = GameObject::Create(name);
  p->AddComponent<CanvasGroup>();
  auto* a = p->AddComponent<MnBeginCloseAnimatedObject>();
  p->AddComponent<MnPopup>();
  return a;
}
bool Blocks(GameObject* g) { return g->GetComponent<CanvasGroup>()->BlocksRaycasts; }

// Counts the calls, so a test can see both a missing selection and a repeated one.
struct SelectProbe : Component, MnISelectableItem, MnIDeSelectableItem {
  int selected = 0, deselected = 0;
  void Select() override { ++selected; }
  void Deselect() override { ++deselected; }
};
}  // namespace

TEST(Popups, OpenAndCloseCycleBlocksAndReleasesInputInOrder) {
  Harness h;
  auto& mgr = *MnPopupManager::Instance();
  GameObject* main = MakeMain();
  auto* p = MakePopup("P");
  std::vector<std::string> events;
  mgr.OnOpenPopup().Set([&](int n) { events.push_back("open" + std::to_string(n)); });
  mgr.OnBeginClosePopup().Set([&](int n) { events.push_back("beginClose" + std::to_string(n)); });
  mgr.OnClosePopup().Set([&](int n) { events.push_back("close" + std::to_string(n)); });
  EXPECT_TRUE(Blocks(main));
  p->BeginOpen();
  EXPECT_FALSE(Blocks(main));
  EXPECT_FALSE(Blocks(p->GetGameObject()));  // nothing takes input while it animates
  p->EndOpen();
  EXPECT_TRUE(Blocks(p->GetGameObject()));
  EXPECT_FALSE(main->ActiveSelf());
  p->BeginClose();
  EXPECT_TRUE(main->ActiveSelf());
  EXPECT_FALSE(Blocks(p->GetGameObject()));
  p->EndClose();
  EXPECT_TRUE(Blocks(main));
  EXPECT_FALSE(p->GetGameObject()->ActiveSelf());
  // The number is the stack size after the change: main and P make 2, and P has already left the
  // stack when its closing begins, so both closing events report 1.
  EXPECT_EQ(events, (std::vector<std::string>{"open2", "beginClose1", "close1"}));
  // Opening twice only activates; a forced open leaves the flag and lets a second open push again.
  p->BeginOpen();
  int count = mgr.Count();
  p->BeginOpen();
  EXPECT_EQ(mgr.Count(), count);
  // The manager is shared and the handlers refer to this test's local list, so they must be
  // cleared before it goes out of scope.
  mgr.OnOpenPopup().Clear();
  mgr.OnBeginClosePopup().Clear();
  mgr.OnClosePopup().Clear();
}

TEST(Popups, StackedPopupsShowTheOneBelowWhenTheTopCloses) {
  Harness h;
  auto& mgr = *MnPopupManager::Instance();
  GameObject* main = MakeMain();
  auto* q = MakePopup("Q");
  auto* p = MakePopup("P");
  // A forced open needs no Begin and End pair: Q and P go straight onto the stack, and the top one
  // hides those below.
  q->ForceOpen();
  p->ForceOpen();
  EXPECT_FALSE(q->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(main->ActiveSelf());
  int closed = 0;
  mgr.OnClosePopup().Set([&](int n) { closed = n; });
  p->BeginClose();
  // Q becomes visible as soon as P begins to close, and it takes input by the time P has ended.
  // The event then reports 2, for main and Q.
  EXPECT_TRUE(q->GetGameObject()->ActiveSelf());
  p->EndClose();
  EXPECT_TRUE(Blocks(q->GetGameObject()));
  EXPECT_EQ(closed, 2);
  mgr.OnClosePopup().Clear();
}

TEST(Tabs, SwitchDrawsOpeningPageOnTopAndSelectsOnlyWhenOpen) {
  Harness h;
  MakeMain();
  auto page = [](const char* n) {
    auto* g = GameObject::Create(n);
    g->AddComponent<CanvasGroup>();
    g->AddComponent<Canvas>();
    auto* a = g->AddComponent<MnBeginCloseAnimatedObject>();
    g->AddComponent<MnTabPage>();
    g->AddComponent<SelectProbe>();
    return a;
  };
  auto* a = page("A");
  auto* b = page("B");
  auto* panel = GameObject::Create("Tabs")->AddComponent<MnTabPanel>();
  panel->SelectNewPage(a->GetGameObject());
  // The page is open but cannot be used until EndOpen, which is also when its items are told they
  // are selected.
  EXPECT_FALSE(a->GetComponent<CanvasGroup>()->Interactable);
  a->EndOpen();
  EXPECT_TRUE(a->GetComponent<CanvasGroup>()->Interactable);
  EXPECT_EQ(a->GetComponent<SelectProbe>()->selected, 1);
  panel->SelectNewPage(a->GetGameObject());  // already current: nothing
  EXPECT_EQ(a->GetComponent<SelectProbe>()->selected, 1);
  panel->SelectNewPage(b->GetGameObject());
  // Both pages are visible during the switch, so the opening one is raised to order 1 to cover the
  // closing one. A is told of its deselection when its own closing ends, not when B is chosen.
  EXPECT_EQ(b->GetComponent<Canvas>()->SortOrder, 1);
  EXPECT_EQ(a->GetComponent<SelectProbe>()->deselected, 0);
  a->EndClose();
  EXPECT_EQ(a->GetComponent<SelectProbe>()->deselected, 1);
  EXPECT_EQ(a->GetComponent<Canvas>()->SortOrder, 0);
  b->EndOpen();
  EXPECT_EQ(b->GetComponent<SelectProbe>()->selected, 1);
  // Closing twice (the second with no page) is safe, and handlers do not pile up.
  panel->Close();
  b->GetGameObject()->SetActive(true);
  b->EndClose();
  panel->Close();
  EXPECT_EQ(b->OnEndClose.Count(), 0u);  // the panel left no handler behind
  // Close was called twice, but the page was deselected once.
  EXPECT_EQ(b->GetComponent<SelectProbe>()->deselected, 1);
}
