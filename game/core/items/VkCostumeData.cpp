/*
 * Derives a costume's name from its sprite's path and keys its save flag by that name:
 * "Costumes/Red.png" gives "Red", stored under "RedCU". A missing or placeholder sprite has no
 * name, so no flag is stored.
 */
#include "game/core/items/VkCostumeData.h"

#include <filesystem>

#include "game/core/saves/VkGameSave.h"
#include "platform/core/Log.h"

std::string VkCostumeData::NameOf(const ::Sprite* pSprite) {
  if (!pSprite || pSprite->IsPlaceholder()) return {};
  return std::filesystem::path(pSprite->Path()).stem().string();
}

void VkCostumeData::SetIsUnlocked(bool pValue) {
  std::string name = SpriteName();
  if (name.empty()) return;
  VkGameSave* save = VkGameSave::Instance();
  if (!save) {
    Log::Warning("costume " + name + ": no progress save to keep its flag");
    return;
  }
  save->SetBool(name + IS_UNLOCKED, pValue);
}

VK_REGISTER_TYPE(VkCostumeData);
