/*
 * Turns the frame's touches into pointer events on UI objects. Input sorts the root canvases,
 * hit-tests each touch through HitLayer and HitNode, and then sends enter, press, drag and release
 * events according to the touch phase. HitLayer handles one canvas and the canvases nested in it,
 * while HitNode walks the objects of a single canvas. A Pointer keeps what a finger has hovered,
 * pressed and dragged between frames, so the later phases depend on what Began stored. The public
 * raycasts share the same walk but leave the pointers alone.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace {
// One finger's state between frames. The objects are held as Ref and fetched again with Get, with
// a null check, because handlers and other code may destroy them between events.
struct Pointer {
  int id = 0;
  PointerEventData data;
  std::vector<Ref<GameObject>> hovered;  // leaf first
  Ref<GameObject> press, rawPress, drag;
};

std::vector<Pointer> g_pointers;
bool g_enabled = true;
std::vector<Canvas*> g_canvases;

// Whether touches reach a canvas's own content: by its raycaster, else as they reach its parent
// canvas's (a root canvas without one: yes).
bool RaycastsOn(const GameObject* g, bool pParent) {
  auto* ray = g->GetComponent<GraphicRaycaster>();
  return ray ? ray->Enabled() : pParent;
}

// Topmost first: overlays over camera canvases, then by sort order, then the later made. Every live
// root counts, even one whose own raycaster is off: a canvas nested in it may still take touches.
void SortedCanvases(std::vector<Canvas*>& out) {
  out.clear();
  int w = Renderer::Width(), h = Renderer::Height();
  for (Canvas* c : Canvas::EnabledCanvases())
    if (c->IsActiveAndEnabled() && c->IsRootCanvas()) {
      c->FitToScreen(w, h);
      out.push_back(c);
    }
  std::sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    // A camera canvas with no WorldCamera is ranked as an overlay.
    bool ao = a->RenderMode == RenderMode::ScreenSpaceOverlay || !a->WorldCamera;
    bool bo = b->RenderMode == RenderMode::ScreenSpaceOverlay || !b->WorldCamera;
    if (ao != bo) return ao;
    if (a->SortOrder != b->SortOrder) return a->SortOrder > b->SortOrder;
    return a->Sequence() > b->Sequence();
  });
}

// A canvas nested in the one being hit-tested, with what the objects over it allow.
struct NestedHit {
  GameObject* object;
  int order;
  bool blocks;
  bool raycasts;
};

// Walks a canvas's own content from the last drawn object back, leaving out the canvases nested in
// it. With pNested it only gathers those (topmost first among equals); otherwise it collects hit
// objects (stops at the first unless all).
bool HitNode(GameObject* g, Vec2 p, bool blocks, bool raycasts, std::vector<GameObject*>* all, GameObject*& hit,
             std::vector<NestedHit>* pNested) {
  if (!g->ActiveSelf() || g->IsDestroying()) return false;
  // The flags narrow on the way down: a group can only take raycasts away, unless
  // IgnoreParentGroups restarts from true and leaves the decision to that group alone.
  for (auto& c : g->Components())
    if (auto* group = CastComponent<CanvasGroup>(c.get()); group && group->Enabled())
      blocks = (group->IgnoreParentGroups ? true : blocks) && group->BlocksRaycasts;
  for (auto& c : g->Components())
    if (auto* mask = CastComponent<RectMask>(c.get()); mask && mask->Enabled()) {
      // A point outside the mask drops the whole subtree, including canvases nested below it,
      // which are then not gathered either.
      auto* rt = g->GetComponent<RectTransform>();
      if (rt && !rt->WorldRect().Contains(p)) return false;
    }
  auto& kids = g->GetTransform().Children();
  // Later children draw over earlier ones, so they are asked first; the object's own graphics lie
  // beneath its children and come last.
  for (size_t i = kids.size(); i-- > 0;) {
    GameObject* child = kids[i]->GetGameObject();
    // Nested canvases are layers of their own, so both passes step over them; only the gathering
    // pass notes them, with the flags in force at that point.
    if (const Canvas* nested = Canvas::On(child)) {
      if (pNested && nested->Enabled() && child->ActiveSelf() && !child->IsDestroying())
        pNested->push_back({child, nested->SortOrder, blocks, raycasts});
      continue;
    }
    if (HitNode(child, p, blocks, raycasts, all, hit, pNested) && !all) return true;
  }
  // Checked only after the children, because a group further down with IgnoreParentGroups may let
  // raycasts through again. The gathering pass always ends here, so it never reports a hit.
  if (pNested || !blocks || !raycasts) return false;
  for (auto& c : g->Components()) {
    auto* gr = CastComponent<Graphic>(c.get());
    if (!gr || !gr->Enabled() || gr->IsDestroying() || !gr->RaycastTarget) continue;
    if (!gr->Raycast(p)) continue;
    if (all) all->push_back(g);
    else hit = g;
    // One graphic is enough: an object with several hit graphics is listed once.
    return true;
  }
  return false;
}

// One canvas, as it is drawn but from the top: the canvases nested in it by SortOrder, highest
// first, then its own content.
bool HitLayer(GameObject* g, Vec2 p, bool blocks, bool raycasts, std::vector<GameObject*>* all, GameObject*& hit) {
  raycasts = RaycastsOn(g, raycasts);
  static NestedCanvases<NestedHit> nested;
  size_t from = nested.Top();
  HitNode(g, p, blocks, raycasts, nullptr, hit, &nested.Items());
  size_t to = nested.Top();
  // The entries arrive last drawn first and the sort keeps ties in order, so of two nested
  // canvases with equal SortOrder the one drawn later is tried first.
  nested.Sort(from, [](const NestedHit& a, const NestedHit& b) { return a.order > b.order; });
  // The bound is fixed before the loop, since deeper layers push above it and drop their entries
  // again before returning.
  for (size_t i = from; i < to; ++i) {
    NestedHit n = nested.Items()[i];  // a copy: the deeper layers push onto the same stack
    if (HitLayer(n.object, p, n.blocks, n.raycasts, all, hit) && !all) {
      nested.Drop(from);
      return true;
    }
  }
  nested.Drop(from);
  // Tested after the nested canvases, which may have a raycaster of their own that is on while
  // this one is off.
  if (!raycasts) return false;
  return HitNode(g, p, blocks, raycasts, all, hit, nullptr);
}

// Gathers the enabled components that implement H. An inactive or null object yields none, so a
// search up the hierarchy passes over it. The list is complete before Execute calls anything, so
// the component list is not being iterated while handlers run.
template <typename H> void Handlers(GameObject* g, std::vector<H*>& out) {
  out.clear();
  if (!g || !g->ActiveInHierarchy()) return;
  for (auto& c : g->Components())
    if (auto* h = dynamic_cast<H*>(c.get()); h && c->Enabled() && !c->IsDestroying()) out.push_back(h);
}

// Calls every handler of the object; false when it has none.
template <typename H, typename F> bool Execute(GameObject* g, F call) {
  std::vector<H*> hs;
  Handlers(g, hs);
  for (H* h : hs) call(h);
  return !hs.empty();
}

// The nearest object, starting with g itself, that has a handler of type H, or null.
template <typename H> GameObject* HandlerUp(GameObject* g) {
  std::vector<H*> hs;
  for (; g; g = g->Parent()) {
    Handlers(g, hs);
    if (!hs.empty()) return g;
  }
  return nullptr;
}

template <typename H, typename F> GameObject* ExecuteUp(GameObject* g, F call) {
  GameObject* target = HandlerUp<H>(g);
  if (target) Execute<H>(target, call);
  return target;
}

// Moves the pointer's hover from one chain of objects to another. Only the difference gets events:
// going from one button to its sibling exits the first and enters the second, while their shared
// parents hear nothing.
void Hover(Pointer& ptr, GameObject* target) {
  GameObject* leaf = ptr.hovered.empty() ? nullptr : ptr.hovered.front().Get();
  // A null target with a non-empty list goes on, even when the old leaf no longer resolves,
  // because its surviving parents still have to be exited.
  if (target == leaf && (target || ptr.hovered.empty())) return;
  std::vector<GameObject*> chain;
  for (GameObject* g = target; g; g = g->Parent()) chain.push_back(g);
  ptr.data.PointerEnter = target;
  auto old = ptr.hovered;
  for (auto& o : old) {
    GameObject* g = o.Get();
    if (g && std::find(chain.begin(), chain.end(), g) == chain.end())
      Execute<IPointerExitHandler>(g, [&](IPointerExitHandler* h) { h->OnPointerExit(ptr.data); });
  }
  ptr.hovered.clear();
  for (GameObject* g : chain) ptr.hovered.push_back(Ref<GameObject>(g));
  for (GameObject* g : chain) {
    bool before = false;
    for (auto& o : old) before = before || o.Get() == g;
    if (!before) Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler* h) { h->OnPointerEnter(ptr.data); });
  }
}

// Finishes a press in a fixed order: up, click, drop, end drag, exit. With ended false (a
// cancelled touch or the system being disabled) up, end drag and exit are still sent so that
// handlers can unwind, but click and drop are not.
void Release(Pointer& ptr, bool ended, GameObject* hit) {
  PointerEventData& d = ptr.data;
  d.PointerPress = ptr.press.Get();
  d.PointerDrag = ptr.drag.Get();
  if (GameObject* press = ptr.press.Get()) {
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(d); });
    // The click handler is searched upwards from the object now under the finger, so lifting over
    // a button's label still counts as the button. The press is fetched again because the up
    // handlers have just run.
    GameObject* clicker = HandlerUp<IPointerClickHandler>(hit);
    if (ended && d.EligibleForClick && ptr.press.Get() == clicker) {
      ++d.ClickCount;
      Execute<IPointerClickHandler>(press, [&](IPointerClickHandler* h) { h->OnPointerClick(d); });
    }
  }
  if (d.Dragging && ended && hit) ExecuteUp<IDropHandler>(hit, [&](IDropHandler* h) { h->OnDrop(d); });
  if (d.Dragging && ptr.drag.Get())
    Execute<IEndDragHandler>(ptr.drag.Get(), [&](IEndDragHandler* h) { h->OnEndDrag(d); });
  d.Dragging = false;
  d.EligibleForClick = false;
  ptr.press.Reset();
  ptr.drag.Reset();
  d.PointerPress = d.PointerDrag = nullptr;
  Hover(ptr, nullptr);
}

// Finds or creates the finger's state. The reference points into g_pointers, so adding another
// pointer may invalidate it.
Pointer& PointerFor(int id) {
  for (auto& p : g_pointers)
    if (p.id == id) return p;
  g_pointers.push_back(Pointer{});
  g_pointers.back().id = id;
  return g_pointers.back();
}
}  // namespace

EventSystem& EventSystem::Get() {
  static EventSystem e;
  return e;
}

void EventSystem::Install() {
  Input::Install();
  Engine::AddSystem(&Get());
}

bool EventSystem::Enabled() { return g_enabled; }
void EventSystem::SetEnabled(bool enabled) {
  // Open presses and drags are closed as cancelled before the pointers are dropped, so no handler
  // is left waiting for its up or end drag.
  if (g_enabled && !enabled)
    for (auto& p : g_pointers) Release(p, false, nullptr);
  if (!enabled) g_pointers.clear();
  g_enabled = enabled;
}

GameObject* EventSystem::Raycast(Vec2 p) {
  // A local list rather than g_canvases, so a raycast made from a handler does not rebuild the
  // list Input is walking.
  std::vector<Canvas*> canvases;
  SortedCanvases(canvases);
  for (Canvas* c : canvases) {
    GameObject* hit = nullptr;
    if (HitLayer(c->GetGameObject(), p, true, true, nullptr, hit)) return hit;
  }
  return nullptr;
}

void EventSystem::RaycastAll(Vec2 p, std::vector<GameObject*>& out) {
  out.clear();
  std::vector<Canvas*> canvases;
  SortedCanvases(canvases);
  GameObject* unused = nullptr;
  for (Canvas* c : canvases) HitLayer(c->GetGameObject(), p, true, true, &out, unused);
}

bool EventSystem::IsPointerOverGameObject(int id) {
  // A negative id matches any finger. A pointer whose leaf object no longer resolves does not
  // count.
  for (auto& p : g_pointers)
    if ((id < 0 || p.id == id) && !p.hovered.empty() && p.hovered.front().Get()) return true;
  return false;
}

GameObject* EventSystem::HoveredObject(int id) {
  for (auto& p : g_pointers)
    if (p.id == id && !p.hovered.empty()) return p.hovered.front().Get();
  return nullptr;
}

void EventSystem::Input() {
  if (!g_enabled) return;
  // Leftover pointers keep the update running without touches, so that the clean-up at the end can
  // remove them.
  if (Input::TouchCount() == 0 && g_pointers.empty()) return;
  SortedCanvases(g_canvases);
  for (const Touch& t : Input::Touches()) {
    Pointer& ptr = PointerFor(t.FingerId);
    PointerEventData& d = ptr.data;
    d.PointerId = t.FingerId;
    // A new touch has no earlier position to measure from, so its delta is zero.
    d.Delta = t.Phase == TouchPhase::Began ? Vec2{} : t.Position - d.Position;
    d.Position = t.Position;
    GameObject* hit = nullptr;
    for (Canvas* c : g_canvases)
      if (HitLayer(c->GetGameObject(), t.Position, true, true, nullptr, hit)) break;
    d.PointerCurrentRaycast = hit;
    switch (t.Phase) {
      case TouchPhase::Began: {
        d.PressPosition = t.Position;
        d.EligibleForClick = true;
        d.Dragging = false;
        d.ClickCount = 0;
        // Enter goes out before down.
        Hover(ptr, hit);
        d.PointerPress = nullptr;
        d.RawPointerPress = hit;
        // The nearest down handler takes the press. Without one, the nearest click handler does,
        // so an object that only handles clicks can still be clicked.
        GameObject* pressed = ExecuteUp<IPointerDownHandler>(hit, [&](IPointerDownHandler* h) { h->OnPointerDown(d); });
        if (!pressed) pressed = HandlerUp<IPointerClickHandler>(hit);
        ptr.press = Ref<GameObject>(pressed);
        ptr.rawPress = Ref<GameObject>(hit);
        ptr.drag = Ref<GameObject>(HandlerUp<IDragHandler>(hit));
        d.PointerPress = pressed;
        d.PointerDrag = ptr.drag.Get();
        break;
      }
      case TouchPhase::Moved:
      case TouchPhase::Stationary: {
        Hover(ptr, hit);
        d.PointerPress = ptr.press.Get();
        d.PointerDrag = ptr.drag.Get();
        // Measured from the press position, not per frame, so slow movement adds up. With the
        // default threshold of 10, a finger moved by (6, 8) is exactly 10 away and starts the
        // drag.
        if (GameObject* drag = ptr.drag.Get();
            drag && !d.Dragging && (t.Position - d.PressPosition).Length() >= DragThreshold) {
          d.Dragging = true;
          Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler* h) { h->OnBeginDrag(d); });
          // When the drag belongs to another object, such as a scroll area around a pressed
          // button, the pressed one gets its up now and is let go. If both are the same object, it
          // keeps the press until release. Either way the click is forfeited.
          if (GameObject* press = ptr.press.Get(); press && press != ptr.drag.Get()) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(d); });
            ptr.press.Reset();
            d.PointerPress = nullptr;
          }
          d.EligibleForClick = false;
        }
        // The frame that begins a drag also sends its first OnDrag if the finger moved; a resting
        // finger sends none.
        if (d.Dragging && ptr.drag.Get() && (d.Delta.x != 0 || d.Delta.y != 0))
          Execute<IDragHandler>(ptr.drag.Get(), [&](IDragHandler* h) { h->OnDrag(d); });
        break;
      }
      case TouchPhase::Ended:
      case TouchPhase::Canceled: Release(ptr, t.Phase == TouchPhase::Ended, hit); break;
    }
  }
  // Pointers whose finger is gone.
  std::erase_if(g_pointers, [](const Pointer& p) {
    const Touch* t = Input::FindTouch(p.id);
    return !t || t->Phase == TouchPhase::Ended || t->Phase == TouchPhase::Canceled;
  });
}

// Forgets the pointers without sending events, and switches the system back on for the next world.
void EventSystem::OnWorldReset() {
  g_pointers.clear();
  g_canvases.clear();
  g_enabled = true;
}
