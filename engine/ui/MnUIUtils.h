#pragma once
#include "platform/core/GameObject.h"

namespace MorvinEngine::UI {

class MnISelectableItem {
 public:
  virtual ~MnISelectableItem() = default;
  virtual void Select() = 0;
};
class MnIDeSelectableItem {
 public:
  virtual ~MnIDeSelectableItem() = default;
  virtual void Deselect() = 0;
};

// Tells an item's parts that it became, or stopped being, the selected one.
class MnUIUtils {
 public:
  static void SelectItem(GameObject* pItem, const void* pEventData = nullptr);
  static void DeselectItem(GameObject* pItem, const void* pEventData = nullptr);
};

}  // namespace MorvinEngine::UI
