/*
 * Gives the set-up panels free functions over the menu scene's shared camera, top bar and
 * localization, each looked up at the call, and keeps description labels from animating when their
 * text has not changed.
 */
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

void PlaceCamera(const Ref<VkMenuCamera>& pOwn, const GameObject* pPanel, Vec3 pFallback) {
  VkMenuCamera* camera = Camera(pOwn);
  // Jumps there at once and moves no focus, unlike a camera move. Without a camera or its
  // transform nothing happens.
  if (Transform* t = camera ? camera->CameraTransform() : nullptr)
    t->SetLocalPosition(camera->PositionOf(pPanel).value_or(pFallback));
}

VkTopMenu* TopMenu() { return MenuTopBar(); }

void SetTopMenuInteractable(bool pValue) {
  if (VkTopMenu* top = TopMenu()) top->SetInteractable(pValue);
}

void SetInput(const Ref<GraphicRaycaster>& pRaycaster, bool pValue) {
  if (GraphicRaycaster* r = pRaycaster.Get()) r->SetEnabled(pValue);
}

std::string Translate(const std::string& pKey) { return MorvinEngine::UI::MnLocalization::Instance()->Translate(pKey); }

void Description::Show(const Ref<MorvinEngine::UI::MnScaledAnimatedTextMesh>& pLabel, const std::string& pKey) {
  std::string text = Translate(pKey);
  // Compares translated texts, not keys, so the same key after a language switch counts as a
  // change.
  if (auto* label = pLabel.Get()) label->UpdateText(text, Animate && text != _previousText);
  _previousText = text;
}

// Switches animation off for one call and then restores it, still recording the text so that
// showing it again does not pop.
void Description::ShowQuietly(const Ref<MorvinEngine::UI::MnScaledAnimatedTextMesh>& pLabel, const std::string& pKey) {
  bool animate = Animate;
  Animate = false;
  Show(pLabel, pKey);
  Animate = animate;
}

void SelectRow(Ref<VkArrowNavigableButton>& pCurrent, VkArrowNavigableButton* pRow) {
  // Choosing the current row again must not unselect it. A null pRow clears the selection.
  if (pRow == pCurrent.Get()) return;
  if (VkArrowNavigableButton* previous = pCurrent.Get()) previous->Unselect();
  pCurrent = Ref<VkArrowNavigableButton>(pRow);
}

void Reveal(GameObject* pPanel, const Ref<VkArrowNavigableButton>& pCurrent) {
  pPanel->SetActive(true);
  if (VkArrowNavigableButton* current = pCurrent.Get()) current->Select(false);
}

}  // namespace VkSetupPanels
