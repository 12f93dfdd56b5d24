/*
 * Logs the asset's path when its version list is empty, and registers the type.
 */
#include "game/core/whatsnew/VkGameVersion.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

void VkGameVersionData::OnLoaded() {
  if (_versions.empty()) Log::Error("Game versions " + AssetPath() + ": the list holds no version");
}

VK_REGISTER_TYPE(VkGameVersionData);
