/*
 * Registers the VkForcesData type; it holds no other logic.
 */
#include "game/core/VkForcesData.h"

VK_REGISTER_TYPE(VkForcesData);
