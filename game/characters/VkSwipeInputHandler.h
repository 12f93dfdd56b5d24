#pragma once
// The shape of a gesture handler for the multi-touch reader, and the one that sends the
// gestures to a router as unforced moves.
#include "engine/ui/MnTouchState.h"

class VkPlayerInputManager;

class VkIInputHandler {
 public:
  using TouchState = MorvinEngine::UI::MnTouchState;
  virtual ~VkIInputHandler() = default;
  virtual void SwipeLeft(TouchState& pTouch, VkPlayerInputManager& pRouter) = 0;
  virtual void SwipeRight(TouchState& pTouch, VkPlayerInputManager& pRouter) = 0;
  virtual void SwipeUp(TouchState& pTouch, VkPlayerInputManager& pRouter) = 0;
  virtual void SwipeDown(TouchState& pTouch, VkPlayerInputManager& pRouter) = 0;
  virtual void Tap(TouchState& pTouch, VkPlayerInputManager& pRouter) = 0;
};

class VkSwipeInputHandler : public VkIInputHandler {
 public:
  void SwipeLeft(TouchState& pTouch, VkPlayerInputManager& pRouter) override;
  void SwipeRight(TouchState& pTouch, VkPlayerInputManager& pRouter) override;
  void SwipeUp(TouchState& pTouch, VkPlayerInputManager& pRouter) override;
  void SwipeDown(TouchState& pTouch, VkPlayerInputManager& pRouter) override;
  void Tap(TouchState& pTouch, VkPlayerInputManager& pRouter) override;
};
