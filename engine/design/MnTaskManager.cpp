/*
 * Registers the task manager component so it is known by name.
 */
#include "engine/design/MnTaskManager.h"

#include "platform/core/Reflect.h"

VK_REGISTER_TYPE_AS(MorvinEngine::MnTaskManager, "MnTaskManager");
