#include "game/levels/VkEndlessLevelData.h"

#include "platform/core/Reflect.h"

VK_REGISTER_TYPE(VkEndlessLevelData);
