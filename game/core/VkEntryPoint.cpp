/*
 * Hands itself to the game manager's InitLevel on waking, which starts the level's setup.
 */
#include "game/core/VkEntryPoint.h"

#include "game/core/VkGameManager.h"
#include "platform/core/Reflect.h"

void VkEntryPoint::Awake() { VkGameManager::Instance()->InitLevel(this); }

VK_REGISTER_TYPE(VkEntryPoint);
VK_REGISTER_TYPE(VkSignificantPositions);
