#include "platform/ui/HorizontalLayoutGroup.h"

#include "platform/ui/RectTransform.h"

namespace {
float WidthOf(GameObject* pChild, float pCellWidth) {
  RectTransform* r = pChild->GetComponent<RectTransform>();
  return r ? r->Size().x : pCellWidth;
}
}  // namespace

void HorizontalLayoutGroup::Layout() {
  const auto& children = GetTransform().Children();
  float total = 0;
  int n = 0;
  for (Transform* c : children) {
    if (!c->GetGameObject()->ActiveSelf()) continue;
    total += WidthOf(c->GetGameObject(), CellWidth);
    ++n;
  }
  if (n == 0) return;
  total += Spacing * static_cast<float>(n - 1);
  float x = -total / 2;
  for (Transform* c : children) {
    GameObject* g = c->GetGameObject();
    if (!g->ActiveSelf()) continue;
    float w = WidthOf(g, CellWidth);
    float centre = x + w / 2;
    if (RectTransform* r = g->GetComponent<RectTransform>()) {
      // Only the x of the pivot moves; the pivot sits at its share of the width.
      r->AnchoredPosition.x = x + r->Pivot.x * w;
      r->Layout();
    } else {
      Vec3 p = c->LocalPosition();
      c->SetLocalPosition({centre, p.y, p.z});
    }
    x += w + Spacing;
  }
}

VK_REGISTER_TYPE(HorizontalLayoutGroup);
