#pragma once
// What the match set-up panels share: their input switch, the menu scene's top bar and the
// translation of keys.
#include <string>

#include "game/menus/VkTopMenu.h"
#include "game/menus/VkMenuCamera.h"
#include "platform/ui/Canvas.h"

class VkMenuManager;

namespace VkSetupPanels {

// The menu scene's manager, none outside it; its references stand in for a panel's own unset ones.
VkMenuManager* Manager();
// The panel's own menu camera, else the menu manager's.
VkMenuCamera* Camera(const Ref<VkMenuCamera>& pOwn);
// The menu manager's top bar; none outside the menu scene.
VkTopMenu* TopMenu();
void SetTopMenuInteractable(bool pValue);
void SetInput(const Ref<GraphicRaycaster>& pRaycaster, bool pValue);
std::string Translate(const std::string& pKey);

template <typename C> void SubscribeBack(C* pTarget, void (C::*pHandler)()) {
  if (VkTopMenu* top = TopMenu()) top->SubscribeBack(pTarget, pHandler);
}
template <typename C> void UnsubscribeBack(C* pTarget, void (C::*pHandler)()) {
  if (VkTopMenu* top = TopMenu()) top->UnsubscribeBack(pTarget, pHandler);
}

}  // namespace VkSetupPanels
