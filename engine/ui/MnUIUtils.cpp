/*
 * Collects the parts of an item that implement the selecting or deselecting interface and calls
 * them in turn; a null item is ignored.
 */
#include "engine/ui/MnUIUtils.h"

#include <vector>

namespace MorvinEngine::UI {

void MnUIUtils::SelectItem(GameObject* pItem, const void*) {
  if (!pItem) return;
  std::vector<MnISelectableItem*> parts;
  pItem->GetComponents(parts);
  for (auto* p : parts) p->Select();
}

void MnUIUtils::DeselectItem(GameObject* pItem, const void*) {
  if (!pItem) return;
  std::vector<MnIDeSelectableItem*> parts;
  pItem->GetComponents(parts);
  for (auto* p : parts) p->Deselect();
}

}  // namespace MorvinEngine::UI
