/*
 * Forwards pointer presses to a settable action, and an empty action is ignored.
 */
#include "game/characters/VkInGameInput.h"

#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

void VkInGameInput::OnPointerDown(PointerEventData&) {
  if (InputAction) InputAction();
}

void VkInGameHoldInput::OnPointerDown(PointerEventData&) {
  // Holding starts here, but the action is also raised at once, so a press released before the
  // next Update still counts.
  _isHeld = true;
  _pressFrame = Time::FrameCount();
  if (InputAction) InputAction();
}

void VkInGameHoldInput::OnPointerUp(PointerEventData&) { _isHeld = false; }

void VkInGameHoldInput::Update() {
  if (!_isHeld || Time::FrameCount() == _pressFrame) return;
  if (InputAction) InputAction();
}

VK_REGISTER_TYPE(VkInGameInput);
VK_REGISTER_TYPE(VkInGameHoldInput);
