#pragma once
#include <memory>

#include "game/core/items/VkCostumeData.h"

// One player slot: its costume (none when the slot does not play) and whether a bot plays it.
struct VkPlayerData {
  std::shared_ptr<VkCostumeData> CostumeData;
  bool IsBot = false;
};
