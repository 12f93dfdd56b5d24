/*
 * Registers the VkGameObjectActivator type and contains no other logic.
 */
#include "game/core/VkGameObjectActivator.h"

VK_REGISTER_TYPE(VkGameObjectActivator);
