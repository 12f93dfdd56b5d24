#pragma once
// Hit testing of screens that sit inside a larger screen's canvas: a panel without a raycaster of its
// own uses the one of the canvas it is drawn in, the nearest over it.
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

inline GraphicRaycaster* VkPanelRaycaster(const Ref<GraphicRaycaster>& pOwn, const Component* pPanel) {
  if (GraphicRaycaster* r = pOwn.Get()) return r;
  for (GameObject* g = pPanel->GetGameObject(); g; g = g->Parent())
    if (auto* r = g->GetComponent<GraphicRaycaster>()) return r;
  return nullptr;
}

inline void VkSetHitTesting(const Ref<GraphicRaycaster>& pOwn, const Component* pPanel, bool pValue) {
  if (GraphicRaycaster* r = VkPanelRaycaster(pOwn, pPanel)) r->SetEnabled(pValue);
}
