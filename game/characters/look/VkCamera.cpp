/*
 * Triggers the shake animation of the camera, if it has an animator; a trigger still pending is
 * cleared before it is set again.
 */
#include "game/characters/look/VkCamera.h"

#include "platform/core/Methods.h"
#include "platform/core/Reflect.h"

const int VkCamera::TRIGGER_SHAKE = Animator::StringToHash("Shake");

void VkCamera::Shake() {
  Animator* animator = CameraAnimator.Get();
  if (!animator) return;
  animator->ResetTrigger(TRIGGER_SHAKE);
  animator->SetTrigger(TRIGGER_SHAKE);
}

VK_REGISTER_TYPE(VkCamera);
VK_REGISTER_TYPE(VkShakeCameraPlayer);
VK_REGISTER_METHOD(VkShakeCameraPlayer, Shake);
