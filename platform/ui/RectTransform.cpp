/*
 * Derives the size and place of a UI rectangle from its parent's, walking up the chain of parents
 * on each request. Sizes come from the anchors and SizeDelta alone, while positions pass through
 * the object's transform. WorldRect lays out first, so its pixels are current; code that reads the
 * transform directly needs a Layout or LayoutTree call before.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/Reflect.h"

VK_REGISTER_TYPE(RectTransform);

RectTransform* RectTransform::Of(GameObject* g) {
  if (!g) return nullptr;
  if (auto* r = g->GetComponent<RectTransform>()) return r;
  return g->AddComponent<RectTransform>();
}

RectTransform* RectTransform::ParentRect() const {
  GameObject* p = GetGameObject() ? GetGameObject()->Parent() : nullptr;
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

Vec2 RectTransform::Size() const {
  if (AnchorMin == AnchorMax) return SizeDelta;  // the parent's size plays no part
  RectTransform* p = ParentRect();
  if (!p) return SizeDelta;
  Vec2 ps = p->Size();
  // A parent 800 wide, anchors 0.25 to 0.75 and SizeDelta.x of -20 give 800 * 0.5 - 20 = 380.
  return {ps.x * (AnchorMax.x - AnchorMin.x) + SizeDelta.x, ps.y * (AnchorMax.y - AnchorMin.y) + SizeDelta.y};
}

Rect RectTransform::GetRect() const {
  Vec2 s = Size();
  return {-Pivot.x * s.x, -Pivot.y * s.y, s.x, s.y};
}

void RectTransform::Layout() const {
  RectTransform* p = ParentRect();
  if (!p) return;
  p->Layout();
  Rect pr = p->GetRect();
  Vec2 ref{pr.x + pr.width * (AnchorMin.x + (AnchorMax.x - AnchorMin.x) * Pivot.x),
           pr.y + pr.height * (AnchorMin.y + (AnchorMax.y - AnchorMin.y) * Pivot.y)};
  Transform& t = GetTransform();
  Vec3 local = t.LocalPosition();
  auto* self = const_cast<RectTransform*>(this);
  // A moved transform wins over AnchoredPosition, even one changed since the last pass, so take in
  // a pending move with Layout before adjusting AnchoredPosition.
  if (_hasWritten && (local.x != _written.x || local.y != _written.y)) {
    self->AnchoredPosition = {local.x - ref.x, local.y - ref.y};  // moved by code
    _written = local.XY();
    return;
  }
  Vec2 want = ref + AnchoredPosition;
  if (!_hasWritten || want.x != local.x || want.y != local.y) t.SetLocalPosition({want.x, want.y, local.z});
  // Read back, so the next pass compares with exactly what the transform holds.
  _written = t.LocalPosition().XY();
  _hasWritten = true;
}

void RectTransform::LayoutTree(GameObject* root) {
  if (!root) return;
  if (auto* r = root->GetComponent<RectTransform>()) r->Layout();
  for (Transform* c : root->GetTransform().Children()) LayoutTree(c->GetGameObject());
}

Rect RectTransform::WorldRect() const {
  Layout();
  const Transform& t = GetTransform();
  Vec2 pos = t.Position().XY();
  Vec2 s = t.LossyScale();
  float sx = std::fabs(s.x), sy = std::fabs(s.y);
  Rect r = GetRect();
  return {pos.x + r.x * sx, pos.y + r.y * sy, r.width * sx, r.height * sy};
}

void RectTransform::Stretch() {
  AnchorMin = {0, 0};
  AnchorMax = {1, 1};
  SizeDelta = {0, 0};
  AnchoredPosition = {0, 0};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  RectTransform* p = ParentRect();
  Vec2 ps = p ? p->Size() : Vec2{};
  // Inverts Size: a width of 300 under a parent 800 wide with anchors 0 to 1 stores -500.
  if (axis == 0) SizeDelta.x = size - ps.x * (AnchorMax.x - AnchorMin.x);
  else SizeDelta.y = size - ps.y * (AnchorMax.y - AnchorMin.y);
}
