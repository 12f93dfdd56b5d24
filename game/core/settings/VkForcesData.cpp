/*
 * Registers the forces asset's type once, outside the shared header.
 */
#include "game/core/settings/VkForcesData.h"

VK_REGISTER_TYPE(VkForcesData);
