#pragma once
// Hit testing of screens that sit inside a larger screen's canvas: only a root canvas's raycaster
// takes touches, so a panel without one of its own uses its root canvas's.
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

inline GraphicRaycaster* VkRootRaycaster(const Ref<GraphicRaycaster>& pOwn, const Component* pPanel) {
  if (GraphicRaycaster* r = pOwn.Get()) return r;
  GraphicRaycaster* found = nullptr;
  for (GameObject* g = pPanel->GetGameObject(); g; g = g->Parent())
    if (auto* r = g->GetComponent<GraphicRaycaster>()) found = r;
  return found;
}

inline void VkSetHitTesting(const Ref<GraphicRaycaster>& pOwn, const Component* pPanel, bool pValue) {
  if (GraphicRaycaster* r = VkRootRaycaster(pOwn, pPanel)) r->SetEnabled(pValue);
}
