/*
 * Gives a weapon's short name: "Weapons/Bow" becomes "Bow", and a path without a slash stays
 * whole.
 */
#include "game/core/items/VkWeaponData.h"

std::string VkWeaponData::ToString() const {
  size_t slash = _assetPath.rfind('/');
  return slash == std::string::npos ? _assetPath : _assetPath.substr(slash + 1);
}

VK_REGISTER_TYPE(VkWeaponData);
