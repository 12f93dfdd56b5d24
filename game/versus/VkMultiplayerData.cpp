/*
 * Repairs mode assets once their fields are read, warning about what it replaces or drops. A mode
 * gets a name, usable distances and a list of distinct modifiers; the mode list loses null entries
 * and repeated names. The list compares names, so its modes must have theirs before its own
 * OnLoaded runs: two still unnamed would count as duplicates.
 */
#include "game/versus/VkMultiplayerData.h"

#include <cmath>
#include <filesystem>

#include "platform/core/Log.h"

namespace {

bool IsModifier(E_Modifier pModifier) {
  int v = static_cast<int>(pModifier);
  return v >= static_cast<int>(E_Modifier::SpeedUp) && v <= static_cast<int>(E_Modifier::ShootBehind);
}

void CheckDistance(float& pDistance, const std::string& pAsset, const char* pField) {
  // Infinity is above 0, so the finite test is what refuses it.
  if (std::isfinite(pDistance) && pDistance > 0) return;
  Log::Warning(pAsset + ": " + pField + " must be above 0; " +
               std::to_string(VkMultiplayerData::DEFAULT_SHOT_DISTANCE) + " is used");
  pDistance = VkMultiplayerData::DEFAULT_SHOT_DISTANCE;
}

}  // namespace

void VkMultiplayerData::OnLoaded() {
  // A name set beforehand is kept; otherwise a path ending in Arena.asset gives Arena.
  if (_name.empty()) _name = std::filesystem::path(AssetPath()).stem().string();
  CheckDistance(_maxShotDistance, AssetPath(), "MaxShotDistance");
  CheckDistance(_maxShotDistanceDuel, AssetPath(), "MaxShotDistanceDuel");
  // The first of two equal modifiers stays and the order is kept: A, B, A becomes A, B.
  std::vector<E_Modifier> kept;
  for (E_Modifier m : _modifiers) {
    bool twice = false;
    for (E_Modifier k : kept) twice |= k == m;
    if (!IsModifier(m) || twice)
      Log::Warning(AssetPath() + ": modifier " + EnumName(m) + (twice ? " is listed twice" : " is not a modifier") +
                   "; it is left out");
    else kept.push_back(m);
  }
  _modifiers = std::move(kept);
}

bool VkMultiplayerDataListExtension::Contains(std::span<const VkMultiplayerDataPtr> pList,
                                              const std::string& pGameMode) {
  for (const auto& mode : pList)
    if (mode && mode->Name() == pGameMode) return true;
  return false;
}

void VkGameModeList::OnLoaded() {
  std::vector<VkMultiplayerDataPtr> kept;
  for (auto& mode : _gameModes) {
    if (!mode) {
      Log::Warning(AssetPath() + ": a game mode could not be read; it is left out");
      continue;
    }
    if (VkMultiplayerDataListExtension::Contains(kept, mode->Name())) {
      Log::Warning(AssetPath() + ": two game modes are named " + mode->Name() + "; the second is left out");
      continue;
    }
    kept.push_back(mode);
  }
  _gameModes = std::move(kept);
}

VK_REGISTER_TYPE(VkMultiplayerData);
VK_REGISTER_TYPE(VkGameModeList);
