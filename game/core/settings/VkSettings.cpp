#include "game/core/settings/VkSettings.h"

#include "platform/core/Log.h"

void VkSettings::Awake() {
  MnSingletonPrefab<VkSettings>::Awake();
  if (Instance() != this) return;  // a second settings object is logged and loads nothing
  if (ItemDatabase) ItemDatabase->Load();
  else Log::Error("VkSettings: no item database; the player slots are not made");
}

VK_REGISTER_TYPE(VkSettings);
