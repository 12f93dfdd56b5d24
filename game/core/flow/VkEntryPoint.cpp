#include "game/core/flow/VkEntryPoint.h"

#include "game/core/flow/VkGameManager.h"
#include "platform/core/Reflect.h"

void VkEntryPoint::Awake() { VkGameManager::Instance()->InitLevel(this); }

VK_REGISTER_TYPE(VkEntryPoint);
VK_REGISTER_TYPE(VkSignificantPositions);
