/*
 * Adds Speed times the frame time to the local rotation while enabled; Stop disables it and sets
 * the rotation to 0.
 */
#include "game/levels/VkRotatingObject.h"

#include "platform/core/Methods.h"
#include "platform/core/Time.h"

void VkRotatingObject::Update() {
  Transform& t = GetTransform();
  t.SetLocalRotation(t.LocalRotation() + Speed * Time::DeltaTime());
}

void VkRotatingObject::Stop() {
  SetEnabled(false);
  GetTransform().SetLocalRotation(0);
}

VK_REGISTER_TYPE(VkRotatingObject);
VK_REGISTER_METHOD(VkRotatingObject, Stop);
