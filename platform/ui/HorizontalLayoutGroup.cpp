#include "platform/ui/HorizontalLayoutGroup.h"

#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"

namespace {
// The size without its call when the anchors meet, as it is then.
float RectWidth(const RectTransform* r) { return r->AnchorMin == r->AnchorMax ? r->SizeDelta.x : r->Size().x; }
float WidthOf(const RectTransform* pRect, float pCellWidth) { return pRect ? RectWidth(pRect) : pCellWidth; }
}  // namespace

// The children, their order, activity and rectangles: what only a structure change can change.
bool HorizontalLayoutGroup::StructureUnchanged() const {
  const auto& children = GetTransform().Children();
  const size_t n = children.size();
  if (_placed.size() != n) return false;
  const Placed* p = _placed.data();
  Transform* const* c = children.data();
  for (size_t i = 0; i < n; ++i) {
    if (p[i].child != c[i]) return false;
    const GameObject* g = p[i].object;  // a transform's object never changes: one fetch less per child
    if (p[i].components != g->Components().size() || p[i].active != g->ActiveSelf()) return false;
    // Without a rectangle the child stays without one while its components are the same.
    if (p[i].rect && (!p[i].rectAnchor->alive || p[i].rect->IsDestroying())) return false;
  }
  return true;
}

bool HorizontalLayoutGroup::Unchanged() {
  if (_spacing != Spacing || _cellWidth != CellWidth) return false;
  const uint64_t structure = GetTransform().ChildStamp();
  if (structure != _structure) {
    if (!StructureUnchanged()) return false;
    _structure = structure;
  }
  // Places and rectangles are plain values that code may write at any time: read them from the few
  // lines they sit on, with no lookup on the way.
  for (const Watched& w : _watched) {
    if (w.child->LocalPosition().x != w.x) return false;
    if (const RectTransform* r = w.rect; r && (w.width != RectWidth(r) || w.pivot != r->Pivot.x)) return false;
  }
  return true;
}

void HorizontalLayoutGroup::LateUpdate() {
  if (!Unchanged()) Layout();
}

void HorizontalLayoutGroup::Layout() {
  const auto& children = GetTransform().Children();
  _placed.resize(children.size());
  _watched.clear();
  float total = 0;
  int n = 0;
  for (size_t i = 0; i < children.size(); ++i) {
    GameObject* g = children[i]->GetGameObject();
    RectTransform* r = g->GetComponent<RectTransform>();
    bool active = g->ActiveSelf();
    _placed[i] = {children[i], g, r, r ? r->GetAnchor() : nullptr, g->Components().size(), active};
    if (!active) continue;
    _watched.push_back({children[i], r, 0, WidthOf(r, CellWidth), r ? r->Pivot.x : 0});
    total += _watched.back().width;
    ++n;
  }
  total += Spacing * static_cast<float>(n > 0 ? n - 1 : 0);
  float x = -total / 2;
  Watched* w = _watched.data();
  for (size_t i = 0; i < children.size(); ++i) {
    Transform* c = children[i];
    if (_placed[i].active) {
      float width = w->width;
      if (RectTransform* r = _placed[i].rect) {
        // Only the x of the pivot moves; the pivot sits at its share of the width. A move made by code
        // is taken in first, so that the row puts the child back at once.
        r->Layout();
        r->AnchoredPosition.x = x + r->Pivot.x * width;
        r->Layout();
      } else {
        Vec3 at = c->LocalPosition();
        c->SetLocalPosition({x + width / 2, at.y, at.z});
      }
      x += width + Spacing;
      (w++)->x = c->LocalPosition().x;
    }
  }
  _spacing = Spacing, _cellWidth = CellWidth;
  _structure = GetTransform().ChildStamp();
}

VK_REGISTER_TYPE(HorizontalLayoutGroup);
