/*
 * Colours the object's sprite by whether the trigger count is above zero, if it has one.
 */
#include "platform/physics/TriggerZoneTint.h"

#include "platform/core/Reflect.h"
#include "platform/render/SpriteRenderer.h"

void TriggerZoneTint::Apply() {
  if (auto* r = GetComponent<SpriteRenderer>()) r->SetColor(_count > 0 ? Inside : Outside);
}

VK_REGISTER_TYPE(TriggerZoneTint);
