#include "platform/ui/HorizontalLayoutGroup.h"

#include "platform/ui/RectTransform.h"

namespace {
float WidthOf(const RectTransform* pRect, float pCellWidth) { return pRect ? pRect->Size().x : pCellWidth; }
}  // namespace

bool HorizontalLayoutGroup::Unchanged() const {
  const auto& children = GetTransform().Children();
  const size_t n = children.size();
  if (_spacing != Spacing || _cellWidth != CellWidth || _placed.size() != n) return false;
  const Placed* p = _placed.data();
  Transform* const* c = children.data();
  for (size_t i = 0; i < n; ++i) {
    if (p[i].child != c[i]) return false;
    const GameObject* g = p[i].object;  // a transform's object never changes: one fetch less per child
    if (p[i].components != g->Components().size() || p[i].active != g->ActiveSelf() || p[i].x != c[i]->LocalPosition().x)
      return false;
    // Without a rectangle the child stays without one while its components are the same, and its
    // width was the cell width, checked above.
    const RectTransform* r = p[i].rect;
    if (!r) continue;
    if (!p[i].rectAnchor->alive || r->IsDestroying()) return false;
    // The size without its call when the anchors meet, as it is then.
    if (p[i].active && p[i].width != (r->AnchorMin == r->AnchorMax ? r->SizeDelta.x : r->Size().x)) return false;
  }
  return true;
}

void HorizontalLayoutGroup::LateUpdate() {
  if (!Unchanged()) Layout();
}

void HorizontalLayoutGroup::Layout() {
  const auto& children = GetTransform().Children();
  _placed.resize(children.size());
  float total = 0;
  int n = 0;
  for (size_t i = 0; i < children.size(); ++i) {
    GameObject* g = children[i]->GetGameObject();
    RectTransform* r = g->GetComponent<RectTransform>();
    bool active = g->ActiveSelf();
    _placed[i] = {children[i], g, r, r ? r->GetAnchor() : nullptr, g->Components().size(), active, active ? WidthOf(r, CellWidth) : 0, 0};
    if (!active) continue;
    total += _placed[i].width;
    ++n;
  }
  total += Spacing * static_cast<float>(n > 0 ? n - 1 : 0);
  float x = -total / 2;
  for (size_t i = 0; i < children.size(); ++i) {
    Placed& p = _placed[i];
    Transform* c = children[i];
    if (p.active) {
      float w = p.width;
      if (RectTransform* r = p.rect) {
        // Only the x of the pivot moves; the pivot sits at its share of the width. A move made by code
        // is taken in first, so that the row puts the child back at once.
        r->Layout();
        r->AnchoredPosition.x = x + r->Pivot.x * w;
        r->Layout();
      } else {
        Vec3 at = c->LocalPosition();
        c->SetLocalPosition({x + w / 2, at.y, at.z});
      }
      x += w + Spacing;
    }
    p.x = c->LocalPosition().x;
  }
  _spacing = Spacing, _cellWidth = CellWidth;
}

VK_REGISTER_TYPE(HorizontalLayoutGroup);
