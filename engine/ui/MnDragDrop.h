/*
 * Declares a drag and drop whose three parts talk through events. Items announce that a drag
 * begins, areas announce a drop, and the handler above both subscribes in Awake and does the moves
 * between parents. An item gets its pointer calls in the order begin, drag, end, and stores at the
 * start what it needs to go back.
 */
#pragma once
// UI items dragged into slots: a slot holds at most one item, as its child.
#include "platform/core/Event.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace MorvinEngine::UI {

class MnDraggableObject : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  Event<MnDraggableObject*> Drag;

  void Awake() override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  // Null when no parent is stored, as before the first drag.
  Transform* StartParent() const { return _startParent ? &_startParent->GetTransform() : nullptr; }
  void SetHasBeenDropped(bool v) { _hasBeenDropped = v; }
  bool HasBeenDropped() const { return _hasBeenDropped; }
  // Wired by a handler: an item without one is not dragged.
  bool IsWired() const { return !Drag.Empty(); }

 private:
  Vec3 _startPosition{};
  Ref<CanvasGroup> _canvasGroup;
  Ref<GameObject> _startParent;
  bool _hasBeenDropped = false;
  bool _dragging = false;
};

class MnDropArea : public Component, public IDropHandler {
 public:
  Event<MnDropArea*> Drop;
  void OnDrop(PointerEventData& e) override;
  // Hook for subclasses, called after the item has become this area's child and been marked as
  // dropped.
  virtual void OnGetNewItem(MnDraggableObject* pNewItem) {}
  // Counts every child, so a decorative child under the area makes it look occupied.
  bool CanGetItem() const { return GetTransform().ChildCount() == 0; }
};

class MnDragDropHandler : public Component {
 public:
  bool AllowSwap = true;
  Event<MnDraggableObject*> OnDropItem;
  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("AllowSwap", &MnDragDropHandler::AllowSwap);
  }
  void Awake() override;
  void OnDrag(MnDraggableObject* pSelectedItem);
  void OnDrop(MnDropArea* pDropArea);

 private:
  Ref<MnDraggableObject> _selectedItem;
};

}  // namespace MorvinEngine::UI
