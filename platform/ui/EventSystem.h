#pragma once
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

// One pointer's state, handed to the handlers. The object pointers are valid during the call only.
struct PointerEventData {
  int PointerId = 0;
  Vec2 Position;  // screen pixels, (0, 0) bottom-left
  Vec2 PressPosition;
  Vec2 Delta;                                   // since the last event of this pointer
  GameObject* PointerPress = nullptr;           // the object that took the press (down or click handler)
  GameObject* RawPointerPress = nullptr;        // the object hit when pressed
  GameObject* PointerEnter = nullptr;           // the object under the pointer
  GameObject* PointerCurrentRaycast = nullptr;  // the graphic hit now
  GameObject* PointerDrag = nullptr;            // the object being dragged
  GameObject* SelectedObject = nullptr;
  bool Dragging = false;
  bool EligibleForClick = false;
  int ClickCount = 0;
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData& e) = 0;
};

// The one event system: in the Input phase, after the input service, it hit-tests every touch
// (topmost canvas first by sort order, then the last drawn graphic first) and sends, per finger:
// enter, down; on moves: exit/enter as the object under the finger changes, begin drag past
// DragThreshold pixels, drag; on lifting: up, click (when lifted over the object that took the press
// and no drag began), drop on the object under the finger, end drag, then exit.
// Events go to every enabled handler component of the first object up the hierarchy that has one;
// enter and exit go to every object entered or left.
class EventSystem : public EngineSystem {
 public:
  static EventSystem& Get();
  static void Install();  // idempotent; canvases call it

  static bool Enabled();
  static void SetEnabled(bool enabled);
  static inline float DragThreshold = 10;

  // The topmost raycast target under a screen point, or null.
  static GameObject* Raycast(Vec2 screenPoint);
  // Every raycast target under a point, topmost first.
  static void RaycastAll(Vec2 screenPoint, std::vector<GameObject*>& out);
  // Whether a finger (any finger for -1) is over a UI object.
  static bool IsPointerOverGameObject(int pointerId = -1);
  // The object the finger is over, or null.
  static GameObject* HoveredObject(int pointerId);

  void Input() override;
  void OnWorldReset() override;
};
