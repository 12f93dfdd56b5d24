#include "platform/ui/Canvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/render/DrawTape.h"

VK_REGISTER_TYPE(Canvas);
VK_REGISTER_TYPE(CanvasGroup);
VK_REGISTER_TYPE(GraphicRaycaster);
VK_REGISTER_TYPE(RectMask);

namespace {
long long g_canvasSequence = 0;
uint64_t g_canvasStamp = 1;  // bumped whenever a canvas comes or goes
std::vector<Canvas*> g_order;
std::vector<Canvas*> g_enabled;  // by sequence

void Forget(Canvas* c) {
  auto it = std::find(g_enabled.begin(), g_enabled.end(), c);
  if (it != g_enabled.end()) g_enabled.erase(it);
}

SDL_Rect ToSdl(const Rect& r, int height) {
  return {static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(height - (r.y + r.height))),
          static_cast<int>(std::ceil(r.width)), static_cast<int>(std::ceil(r.height))};
}

// A canvas nested in the one being drawn: put off until its parent's own content is drawn, with the
// alpha and clipping of the objects over it.
struct NestedLayer {
  GameObject* object;
  int order;
  UiDrawContext ctx;
  bool clipped;
  SDL_Rect clip;
};

// Draws an object and its children in hierarchy order; the canvases nested below it go to pNested.
void DrawNode(GameObject* g, UiDrawContext ctx, const SDL_Rect* clip, std::vector<NestedLayer>& pNested) {
  for (auto& c : g->Components()) {
    if (auto* group = dynamic_cast<CanvasGroup*>(c.get()); group && group->Enabled())
      ctx.alpha = group->IgnoreParentGroups ? group->Alpha : ctx.alpha * group->Alpha;
  }
  if (ctx.alpha <= 0) return;
  SDL_Rect own;
  const SDL_Rect* childClip = clip;
  for (auto& c : g->Components()) {
    Component* comp = c.get();
    if (comp->IsDestroying() || !comp->Enabled()) continue;
    if (auto* gr = dynamic_cast<Graphic*>(comp)) gr->DrawUI(ctx);
    if (dynamic_cast<RectMask*>(comp)) {
      if (auto* rt = g->GetComponent<RectTransform>()) {
        own = ToSdl(rt->WorldRect(), ctx.height);
        if (clip) SDL_IntersectRect(&own, clip, &own);
        childClip = &own;
      }
    }
  }
  if (childClip != clip) DrawCalls::RenderSetClipRect(ctx.renderer, childClip);
  for (Transform* t : g->GetTransform().Children()) {
    GameObject* child = t->GetGameObject();
    if (!child->ActiveSelf() || child->IsDestroying()) continue;
    if (const Canvas* nested = Canvas::On(child)) {
      if (nested->Enabled())
        pNested.push_back({child, nested->SortOrder, ctx, childClip != nullptr, childClip ? *childClip : SDL_Rect{}});
      continue;
    }
    DrawNode(child, ctx, childClip, pNested);
  }
  if (childClip != clip) DrawCalls::RenderSetClipRect(ctx.renderer, clip);
}

// One canvas: its own content, then the canvases nested in it by SortOrder (ties in hierarchy
// order), each over its parent's content and never out of its parent.
void DrawLayer(GameObject* g, UiDrawContext ctx, const SDL_Rect* clip) {
  static NestedCanvases<NestedLayer> nested;
  size_t from = nested.Top();
  DrawNode(g, ctx, clip, nested.Items());
  size_t to = nested.Top();
  if (to == from) return;
  nested.Sort(from, [](const NestedLayer& a, const NestedLayer& b) { return a.order < b.order; });
  for (size_t i = from; i < to; ++i) {
    NestedLayer n = nested.Items()[i];  // a copy: the deeper layers push onto the same stack
    const SDL_Rect* layerClip = n.clipped ? &n.clip : nullptr;
    DrawCalls::RenderSetClipRect(ctx.renderer, layerClip);
    DrawLayer(n.object, n.ctx, layerClip);
  }
  nested.Drop(from);
  DrawCalls::RenderSetClipRect(ctx.renderer, clip);
}

// The root canvases drawn over a camera (null: the overlays), in drawing order.
void Select(const Camera* camera) {
  g_order.clear();
  for (Canvas* c : Canvas::EnabledCanvases()) {
    if (!c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
    bool overlay = c->RenderMode == RenderMode::ScreenSpaceOverlay || !c->WorldCamera;
    if (camera ? (overlay || c->WorldCamera.Get() != camera) : !overlay) continue;
    g_order.push_back(c);
  }
  std::sort(g_order.begin(), g_order.end(), [](Canvas* a, Canvas* b) {
    return a->SortOrder != b->SortOrder ? a->SortOrder < b->SortOrder : a->Sequence() < b->Sequence();
  });
}

// Each live root canvas sized to its camera's viewport (a camera not drawn: left alone) or, for the
// overlays, to the screen; order plays no part.
void FitCanvases(const Renderer::FitTarget* cameras, size_t count, int width, int height) {
  for (Canvas* c : Canvas::EnabledCanvases()) {
    const Camera* camera;
    if (!c->FitPlace(camera)) continue;
    if (!camera) {
      c->FitToScreen(width, height);
      continue;
    }
    for (size_t i = 0; i < count; ++i)
      if (cameras[i].camera == camera) {
        c->FitToScreen(cameras[i].width, cameras[i].height);
        break;
      }
  }
}

void DrawCanvases(const Camera* camera, SDL_Renderer* r, int width, int height) {
  Select(camera);
  UiDrawContext ctx{r, width, height, 1};
  for (Canvas* c : g_order) {
    c->FitToScreen(width, height);
    DrawLayer(c->GetGameObject(), ctx, nullptr);
  }
  DrawCalls::RenderSetClipRect(r, nullptr);
}
}  // namespace

Canvas::Canvas() {
  _sequence = ++g_canvasSequence;
  ++g_canvasStamp;
  Renderer::Register(this);
  Renderer::SetCanvasDrawer(&DrawCanvases);
  Renderer::SetCanvasFitter(&FitCanvases);
}
Canvas::~Canvas() {
  ++g_canvasStamp;
  Forget(this);
  Renderer::Unregister(this);
}

void Canvas::OnEnable() {
  auto at = std::lower_bound(g_enabled.begin(), g_enabled.end(), this,
                             [](const Canvas* a, const Canvas* b) { return a->_sequence < b->_sequence; });
  if (at == g_enabled.end() || *at != this) g_enabled.insert(at, this);
}

void Canvas::OnDisable() { Forget(this); }

const std::vector<Canvas*>& Canvas::EnabledCanvases() { return g_enabled; }

const Canvas* Canvas::On(const GameObject* pObject) { return pObject->GetComponent<Canvas>(); }

void Canvas::Awake() {
  EventSystem::Install();
  RectTransform::Of(GetGameObject());
}

float Canvas::EffectiveScale(int w, int h) const {
  if (!ScaleWithScreenSize) return ScaleFactor > 0 ? ScaleFactor : 1;
  if (ReferenceResolution.x <= 0 || ReferenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
  float lw = std::log2(w / ReferenceResolution.x), lh = std::log2(h / ReferenceResolution.y);
  float m = Mathf::Clamp01(MatchWidthOrHeight);
  return std::exp2(lw + (lh - lw) * m);
}

bool Canvas::Fitted(const FitInputs& in, const RectTransform* rt, const Transform& t) const {
  // A canvas under another object follows it, so its place is checked in the world.
  constexpr Vec2 kCentre{0.5f, 0.5f};
  if (!_fitted || !(in == _fitInputs) || t.LocalScale() != _fitScale || rt->SizeDelta != _fitSize ||
      rt->AnchorMin != kCentre || rt->AnchorMax != kCentre || rt->Pivot != kCentre)
    return false;
  if (!_placeParented) return t.LocalPosition() == _fitPosition;
  Vec2 p = t.Position().XY();
  return p.x == in.width * (0.5f + in.screenOffset.x) && p.y == in.height * (0.5f + in.screenOffset.y);
}

bool Canvas::PlaceKnown() const {
  // Activity, root-ness, parents and what the rectangle reference points to all move the stamps.
  return _placeStamp == World::StructureStamp() + g_canvasStamp;
}

bool Canvas::FitPlace(const Camera*& camera) {
  const Anchor* anchor = WorldCamera.AnchorPtr().get();
  if (!PlaceKnown() || anchor != _placeAnchor || RenderMode != _placeMode) {
    _placeRoot = IsRootCanvas();
    _placeOn = IsActiveAndEnabled() && _placeRoot;
    _placeCamera = RenderMode == ::RenderMode::ScreenSpaceOverlay ? nullptr : WorldCamera.Get();
    _placeAnchor = anchor;
    _placeMode = RenderMode;
    _placeTransform = GetGameObject() ? &GetTransform() : nullptr;
    _placeParented = _placeTransform && _placeTransform->Parent();
    _placeRect = nullptr;
    _placeStamp = World::StructureStamp() + g_canvasStamp;
  }
  camera = _placeCamera;
  return _placeOn;
}

void Canvas::FitToScreen(int w, int h) {
  if (!PlaceKnown()) {
    const Camera* camera;
    FitPlace(camera);
  }
  if (!_placeRoot || !_placeTransform) return;
  RectTransform* rt = _placeRect;
  if (!rt) {
    rt = _rect.Get();
    if (!rt || rt->IsDestroying()) {
      rt = RectTransform::Of(GetGameObject());
      _rect = Ref<RectTransform>(rt);
    }
    // Adding the rectangle moves the structure: what was found is found again, with it.
    if (!PlaceKnown()) {
      const Camera* camera;
      FitPlace(camera);
    }
    _placeRect = rt;
  }
  FitInputs in{w, h, ScaleWithScreenSize, ReferenceResolution, ScreenOffset, MatchWidthOrHeight, ScaleFactor};
  Transform& t = *_placeTransform;
  if (Fitted(in, rt, t)) return;
  float s = EffectiveScale(w, h);
  rt->AnchorMin = rt->AnchorMax = rt->Pivot = {0.5f, 0.5f};
  rt->SizeDelta = {w / s, h / s};
  Vec3 p = t.Position();
  float x = w * (0.5f + ScreenOffset.x), y = h * (0.5f + ScreenOffset.y);
  if (p.x != x || p.y != y) t.SetPosition(Vec3{x, y, p.z});
  if (t.LocalScale() != Vec2{s, s}) t.SetLocalScale({s, s});
  _fitInputs = in;
  _fitPosition = t.LocalPosition();
  _fitScale = t.LocalScale();
  _fitSize = rt->SizeDelta;
  _fitted = true;
}

bool Canvas::IsRootCanvas() const {
  // The parents as they were when last looked at, and no canvas made or gone since: the same answer.
  const Transform* t = GetGameObject() ? GetTransform().Parent() : nullptr;
  bool same = _chainStamp == g_canvasStamp && _chainLength >= 0;
  int n = 0;
  for (; t && n < kChain; t = t->Parent(), ++n) same = same && n < _chainLength && _chain[n] == t;
  if (!t && same && n == _chainLength) return _root;
  bool root = true;
  for (GameObject* g = GetGameObject() ? GetGameObject()->Parent() : nullptr; g && root; g = g->Parent())
    if (g->GetComponent<Canvas>()) root = false;
  if (t) {  // deeper than kept: asked again each time
    _chainLength = -1;
    return root;
  }
  t = GetGameObject() ? GetTransform().Parent() : nullptr;
  for (n = 0; t; t = t->Parent(), ++n) _chain[n] = t;
  _chainLength = n;
  _chainStamp = g_canvasStamp;
  _root = root;
  return root;
}

namespace {
uint64_t g_groupStamp = 1;  // bumped whenever a canvas group comes or goes

// The group that counts on an object: its first one not being destroyed.
const CanvasGroup* GroupOn(const GameObject* g) {
  // Asked for every control each frame: the exact type is matched, cheaper than a cast.
  for (auto& c : g->Components()) {
    const Component& component = *c;
    if (typeid(component) == typeid(CanvasGroup) && !c->IsDestroying()) return static_cast<const CanvasGroup*>(c.get());
  }
  return nullptr;
}

// Adds one group (null: none) to what the groups below it allow; false when the groups above no longer count.
bool Combine(CanvasGroup::State& s, const CanvasGroup* group) {
  if (!group || !group->Enabled()) return true;
  s.alpha *= group->Alpha;
  s.interactable = s.interactable && group->Interactable;
  s.blocksRaycasts = s.blocksRaycasts && group->BlocksRaycasts;
  return !group->IgnoreParentGroups;
}
}  // namespace

CanvasGroup::CanvasGroup() { ++g_groupStamp; }
CanvasGroup::~CanvasGroup() { ++g_groupStamp; }

CanvasGroup::State CanvasGroup::Of(const GameObject* object) {
  State s;
  for (const GameObject* g = object; g; g = g->Parent())
    if (!Combine(s, GroupOn(g))) break;
  return s;
}

CanvasGroup::State CanvasGroup::Lookup::Of(const GameObject* object) {
  if (!object) return {};
  const uint64_t structure = World::StructureStamp();
  bool same = _length >= 0 && _object == object && _stamp == g_groupStamp;
  if (same && structure != _structure) {
    int n = 0;
    for (const Transform* t = &object->GetTransform(); t && same; t = t->Parent(), ++n)
      same = n < _length && _chain[n] == t;
    same = same && n == _length;
    for (int i = 0; same && i < _length; ++i) same = !_groups[i] || !_groups[i]->IsDestroying();
  }
  if (!same) {
    _object = object;
    _stamp = g_groupStamp;
    int n = 0;
    for (const Transform* t = &object->GetTransform(); t; t = t->Parent(), ++n) {
      if (n == kDepth) {  // deeper than kept: asked afresh each time
        _length = -1;
        return CanvasGroup::Of(object);
      }
      _chain[n] = t;
      _groups[n] = GroupOn(t->GetGameObject());
    }
    _length = n;
  }
  _structure = structure;
  State s;
  for (int i = 0; i < _length; ++i)
    if (!Combine(s, _groups[i])) break;
  return s;
}
