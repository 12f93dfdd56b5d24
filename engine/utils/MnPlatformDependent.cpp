/*
 * Registers the two platform-dependent components with the reflection system, each under its class
 * name.
 */
#include "platform/core/Reflect.h"
#include "engine/utils/MnPlatformDependent.h"

namespace MorvinEngine::Utils {
VK_REGISTER_TYPE_AS(MnPlatformDependentComponent, "MnPlatformDependentComponent");
VK_REGISTER_TYPE_AS(MnPlatformDependentObject, "MnPlatformDependentObject");
}  // namespace MorvinEngine::Utils
