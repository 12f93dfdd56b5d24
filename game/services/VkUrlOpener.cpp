#include "game/services/VkUrlOpener.h"

#include "platform/core/Reflect.h"
#include "platform/device/Device.h"

void VkUrlOpener::OnPointerClick(PointerEventData&) { Device::OpenURL(_url); }

VK_REGISTER_TYPE(VkUrlOpener);
