#include "game/menus/VkSetupPanels.h"

#include "engine/ui/MnLocalization.h"
#include "game/menus/VkMenuManager.h"
#include "game/menus/VkMenuPanel.h"

namespace VkSetupPanels {

VkMenuManager* Manager() { return VkMenuManager::Instance(); }

VkMenuCamera* Camera(const Ref<VkMenuCamera>& pOwn) {
  if (VkMenuCamera* own = pOwn.Get()) return own;
  VkMenuManager* manager = Manager();
  return manager ? manager->MenuCamera() : nullptr;
}

VkTopMenu* TopMenu() { return MenuTopBar(); }

void SetTopMenuInteractable(bool pValue) {
  if (VkTopMenu* top = TopMenu()) top->SetInteractable(pValue);
}

void SetInput(const Ref<GraphicRaycaster>& pRaycaster, bool pValue) {
  if (GraphicRaycaster* r = pRaycaster.Get()) r->SetEnabled(pValue);
}

std::string Translate(const std::string& pKey) { return MorvinEngine::UI::MnLocalization::Instance()->Translate(pKey); }

}  // namespace VkSetupPanels
