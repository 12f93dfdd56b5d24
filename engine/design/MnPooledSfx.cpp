/*
 * Registers the pooled sound component under its name without the namespace.
 */
#include "engine/design/MnPooledSfx.h"

#include "platform/core/Reflect.h"

VK_REGISTER_TYPE_AS(MorvinEngine::Design::MnPooledSfx, "MnPooledSfx");
