/*
 * Moves UI items between slots by drag and drop. A drag event from an item makes the handler lift
 * it out of its slot and become its parent; a drop event from an area then puts the item there,
 * swapping it with an occupant if allowed. The item's dropped flag links the two ends: the drop
 * must set it before the drag ends, or the item returns to where it started.
 */
#include "engine/ui/MnDragDrop.h"

#include <vector>

#include "platform/core/Reflect.h"

namespace MorvinEngine::UI {

void MnDraggableObject::Awake() { _canvasGroup = Ref<CanvasGroup>(GetComponent<CanvasGroup>()); }

void MnDraggableObject::OnBeginDrag(PointerEventData&) {
  if (!IsWired()) return;
  _dragging = true;
  _startParent = Ref<GameObject>(GetGameObject()->Parent());
  if (_canvasGroup) _canvasGroup->BlocksRaycasts = false;
  _startPosition = GetTransform().Position();
  // Raised last: the handler reparents the item at once, so the start parent and position must
  // already be stored.
  Drag(this);
}

void MnDraggableObject::OnDrag(PointerEventData& e) {
  if (!_dragging) return;
  GetTransform().SetPosition(Vec3(e.Position, 0));
}

void MnDraggableObject::OnEndDrag(PointerEventData& e) {
  if (!_dragging) return;
  _dragging = false;
  e.SelectedObject = GetGameObject();
  if (_canvasGroup) _canvasGroup->BlocksRaycasts = true;
  if (!_hasBeenDropped) {
    GetTransform().SetPosition(_startPosition);
    GetGameObject()->SetParent(_startParent.Get(), true);
  }
  _hasBeenDropped = false;
}

void MnDropArea::OnDrop(PointerEventData&) { Drop(this); }

void MnDragDropHandler::Awake() {
  std::vector<MnDraggableObject*> items;
  std::vector<MnDropArea*> areas;
  GetGameObject()->GetComponentsInChildren(items);
  GetGameObject()->GetComponentsInChildren(areas);
  for (auto* i : items) i->Drag.Add(this, &MnDragDropHandler::OnDrag);
  for (auto* a : areas) a->Drop.Add(this, &MnDragDropHandler::OnDrop);
}

void MnDragDropHandler::OnDrag(MnDraggableObject* item) {
  _selectedItem = Ref<MnDraggableObject>(item);
  item->GetGameObject()->SetParent(GetGameObject(), true);
}

void MnDragDropHandler::OnDrop(MnDropArea* area) {
  MnDraggableObject* item = _selectedItem.Get();
  if (!item || !area) return;
  // The dragged item has already left its old slot, so dropping it back there finds that slot
  // empty and needs no swap.
  if (!area->CanGetItem()) {
    if (!AllowSwap) return;
    GameObject* occupant = area->GetTransform().GetChild(0)->GetGameObject();
    // The occupant leaves before the item enters, so the slot keeps to one child; it ends up in
    // the slot the item came from.
    occupant->GetTransform().SetParent(item->StartParent(), false);
    occupant->GetTransform().SetLocalPosition({});
    OnDropItem(occupant->GetComponent<MnDraggableObject>());
  }
  item->GetGameObject()->SetParent(area->GetGameObject(), false);
  item->GetTransform().SetLocalPosition({});
  item->SetHasBeenDropped(true);
  area->OnGetNewItem(item);
  OnDropItem(item);
}

VK_REGISTER_TYPE_AS(MnDraggableObject, "MnDraggableObject");
VK_REGISTER_TYPE_AS(MnDropArea, "MnDropArea");
VK_REGISTER_TYPE_AS(MnDragDropHandler, "MnDragDropHandler");

}  // namespace MorvinEngine::UI
