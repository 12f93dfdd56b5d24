#include "platform/ui/Canvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

VK_REGISTER_TYPE(Canvas);
VK_REGISTER_TYPE(CanvasGroup);
VK_REGISTER_TYPE(GraphicRaycaster);
VK_REGISTER_TYPE(RectMask);

namespace {
long long g_canvasSequence = 0;
std::vector<Canvas*> g_order;

bool Live(const Component* c) { return c->GetGameObject() && c->GetGameObject()->IsLive() && c->IsActiveAndEnabled(); }

SDL_Rect ToSdl(const Rect& r, int height) {
  return {static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(height - (r.y + r.height))),
          static_cast<int>(std::ceil(r.width)), static_cast<int>(std::ceil(r.height))};
}

void DrawNode(GameObject* g, UiDrawContext ctx, const SDL_Rect* clip) {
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
  if (childClip != clip) SDL_RenderSetClipRect(ctx.renderer, childClip);
  for (Transform* t : g->GetTransform().Children()) {
    GameObject* child = t->GetGameObject();
    if (child->ActiveSelf() && !child->IsDestroying()) DrawNode(child, ctx, childClip);
  }
  if (childClip != clip) SDL_RenderSetClipRect(ctx.renderer, clip);
}

// The root canvases drawn over a camera (null: the overlays), in drawing order.
void Select(const Camera* camera) {
  g_order.clear();
  for (Canvas* c : Renderer::Canvases()) {
    if (!Live(c) || !c->IsRootCanvas()) continue;
    bool overlay = c->RenderMode == RenderMode::ScreenSpaceOverlay || !c->WorldCamera;
    if (camera ? (overlay || c->WorldCamera.Get() != camera) : !overlay) continue;
    g_order.push_back(c);
  }
  std::sort(g_order.begin(), g_order.end(), [](Canvas* a, Canvas* b) {
    return a->SortOrder != b->SortOrder ? a->SortOrder < b->SortOrder : a->Sequence() < b->Sequence();
  });
}

void FitCanvases(const Camera* camera, int width, int height) {
  Select(camera);
  for (Canvas* c : g_order) c->FitToScreen(width, height);
}

void DrawCanvases(const Camera* camera, SDL_Renderer* r, int width, int height) {
  Select(camera);
  UiDrawContext ctx{r, width, height, 1};
  for (Canvas* c : g_order) {
    c->FitToScreen(width, height);
    DrawNode(c->GetGameObject(), ctx, nullptr);
  }
  SDL_RenderSetClipRect(r, nullptr);
}
}  // namespace

Canvas::Canvas() {
  _sequence = ++g_canvasSequence;
  Renderer::Register(this);
  Renderer::SetCanvasDrawer(&DrawCanvases);
  Renderer::SetCanvasFitter(&FitCanvases);
}
Canvas::~Canvas() { Renderer::Unregister(this); }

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

void Canvas::FitToScreen(int w, int h) {
  if (!IsRootCanvas()) return;
  float s = EffectiveScale(w, h);
  RectTransform* rt = RectTransform::Of(GetGameObject());
  rt->AnchorMin = rt->AnchorMax = rt->Pivot = {0.5f, 0.5f};
  rt->SizeDelta = {w / s, h / s};
  Transform& t = GetTransform();
  Vec3 p = t.Position();
  float x = w * (0.5f + ScreenOffset.x), y = h * (0.5f + ScreenOffset.y);
  if (p.x != x || p.y != y) t.SetPosition(Vec3{x, y, p.z});
  if (t.LocalScale() != Vec2{s, s}) t.SetLocalScale({s, s});
}

bool Canvas::IsRootCanvas() const {
  for (GameObject* g = GetGameObject() ? GetGameObject()->Parent() : nullptr; g; g = g->Parent())
    if (g->GetComponent<Canvas>()) return false;
  return true;
}

CanvasGroup::State CanvasGroup::Of(const GameObject* object) {
  State s;
  for (const GameObject* g = object; g; g = g->Parent()) {
    auto* group = g->GetComponent<CanvasGroup>();
    if (!group || !group->Enabled()) continue;
    s.alpha *= group->Alpha;
    s.interactable = s.interactable && group->Interactable;
    s.blocksRaycasts = s.blocksRaycasts && group->BlocksRaycasts;
    if (group->IgnoreParentGroups) break;
  }
  return s;
}
