#include "platform/ui/HorizontalLayoutGroup.h"

#include "platform/ui/RectTransform.h"

namespace {
float WidthOf(GameObject* pChild, float pCellWidth) {
  RectTransform* r = pChild->GetComponent<RectTransform>();
  return r ? r->Size().x : pCellWidth;
}
}  // namespace

bool HorizontalLayoutGroup::Unchanged() {
  const auto& children = GetTransform().Children();
  if (_spacing != Spacing || _cellWidth != CellWidth || _placed.size() != children.size()) return false;
  for (size_t i = 0; i < children.size(); ++i) {
    const Placed& p = _placed[i];
    GameObject* g = children[i]->GetGameObject();
    if (p.child != children[i] || p.active != g->ActiveSelf() || p.x != children[i]->LocalPosition().x) return false;
    if (p.active && p.width != WidthOf(g, CellWidth)) return false;
  }
  return true;
}

void HorizontalLayoutGroup::LateUpdate() {
  if (!Unchanged()) Layout();
}

void HorizontalLayoutGroup::Layout() {
  const auto& children = GetTransform().Children();
  float total = 0;
  int n = 0;
  for (Transform* c : children) {
    if (!c->GetGameObject()->ActiveSelf()) continue;
    total += WidthOf(c->GetGameObject(), CellWidth);
    ++n;
  }
  total += Spacing * static_cast<float>(n > 0 ? n - 1 : 0);
  float x = -total / 2;
  for (Transform* c : children) {
    GameObject* g = c->GetGameObject();
    if (!g->ActiveSelf()) continue;
    float w = WidthOf(g, CellWidth);
    float centre = x + w / 2;
    if (RectTransform* r = g->GetComponent<RectTransform>()) {
      // Only the x of the pivot moves; the pivot sits at its share of the width. A move made by code
      // is taken in first, so that the row puts the child back at once.
      r->Layout();
      r->AnchoredPosition.x = x + r->Pivot.x * w;
      r->Layout();
    } else {
      Vec3 p = c->LocalPosition();
      c->SetLocalPosition({centre, p.y, p.z});
    }
    x += w + Spacing;
  }
  // What the row was laid out from, to lay it out again only when that changes.
  _spacing = Spacing, _cellWidth = CellWidth;
  _placed.clear();
  for (Transform* c : children) {
    GameObject* g = c->GetGameObject();
    _placed.push_back({c, g->ActiveSelf(), g->ActiveSelf() ? WidthOf(g, CellWidth) : 0, c->LocalPosition().x});
  }
}

VK_REGISTER_TYPE(HorizontalLayoutGroup);
