#pragma once
// What the match set-up panels share: their input switch, the menu scene's top bar and the
// translation of keys.
#include <string>

#include "engine/ui/MnAnimatedTexts.h"
#include "game/menus/VkTopMenu.h"
#include "game/menus/widgets/VkArrowNavigableButton.h"
#include "game/menus/VkMenuCamera.h"
#include "platform/ui/Canvas.h"

class VkMenuManager;

namespace VkSetupPanels {

// The menu scene's manager, none outside it; its references stand in for a panel's own unset ones.
VkMenuManager* Manager();
// The panel's own menu camera, else the menu manager's.
VkMenuCamera* Camera(const Ref<VkMenuCamera>& pOwn);
// Puts that camera straight on the panel (on pFallback when the camera does not know the panel).
void PlaceCamera(const Ref<VkMenuCamera>& pOwn, const GameObject* pPanel, Vec3 pFallback);
// The menu manager's top bar; none outside the menu scene.
VkTopMenu* TopMenu();
void SetTopMenuInteractable(bool pValue);
void SetInput(const Ref<GraphicRaycaster>& pRaycaster, bool pValue);
std::string Translate(const std::string& pKey);

// A set-up panel's description label: its text pops in only while animation is on and the text
// changes; a quiet refresh never pops.
class Description {
 public:
  bool Animate = false;
  void Show(const Ref<MorvinEngine::UI::MnScaledAnimatedTextMesh>& pLabel, const std::string& pKey);
  void ShowQuietly(const Ref<MorvinEngine::UI::MnScaledAnimatedTextMesh>& pLabel, const std::string& pKey);

 private:
  std::string _previousText;
};

// pRow becomes the selected row; the one selected before is unselected.
void SelectRow(Ref<VkArrowNavigableButton>& pCurrent, VkArrowNavigableButton* pRow);
// Shows a filled-in panel with its selected row lit, without the selection's sound.
void Reveal(GameObject* pPanel, const Ref<VkArrowNavigableButton>& pCurrent);

template <typename C> void SubscribeBack(C* pTarget, void (C::*pHandler)()) {
  if (VkTopMenu* top = TopMenu()) top->SubscribeBack(pTarget, pHandler);
}
template <typename C> void UnsubscribeBack(C* pTarget, void (C::*pHandler)()) {
  if (VkTopMenu* top = TopMenu()) top->UnsubscribeBack(pTarget, pHandler);
}

// A set-up panel in focus takes input, lets its description pop and answers the top bar's back;
// out of focus it does neither.
template <typename C>
void GainFocus(C* pPanel, const Ref<GraphicRaycaster>& pRaycaster, Description& pDescription, void (C::*pBack)()) {
  SetInput(pRaycaster, true);
  pDescription.Animate = true;
  SubscribeBack(pPanel, pBack);
}
template <typename C> void LoseFocus(C* pPanel, const Ref<GraphicRaycaster>& pRaycaster, void (C::*pBack)()) {
  SetInput(pRaycaster, false);
  UnsubscribeBack(pPanel, pBack);
}

}  // namespace VkSetupPanels
