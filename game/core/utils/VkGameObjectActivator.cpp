/*
 * Registers the activator component with the platform's type registry.
 */
#include "game/core/utils/VkGameObjectActivator.h"

VK_REGISTER_TYPE(VkGameObjectActivator);
