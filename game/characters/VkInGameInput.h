#pragma once
// On-screen buttons that hold one action: raised once per press, or, for the hold button, at
// the press and then every frame until the release.
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/ui/EventSystem.h"

class VkInGameInput : public Component, public IPointerDownHandler {
 public:
  std::function<void()> InputAction;
  void OnPointerDown(PointerEventData& e) override;
};

class VkInGameHoldInput : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  std::function<void()> InputAction;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void Update() override;
  bool IsHeld() const { return _isHeld; }

 private:
  bool _isHeld = false;
  long long _pressFrame = -1;  // the press already raised the action in this frame
};
