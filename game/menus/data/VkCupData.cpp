#include "game/menus/data/VkCupData.h"

#include <algorithm>

#include "platform/core/Log.h"

const VkCupRoundData& VkCupData::GetData(int pRound) const {
  static const VkCupRoundData none;
  if (_rounds.empty()) return none;
  return _rounds[static_cast<size_t>(std::clamp(pRound, 0, NbRounds() - 1))];
}

void VkCupData::OnLoaded() {
  size_t before = _rounds.size();
  std::erase_if(_rounds, [](const VkCupRoundData& r) { return !r.GameMode; });
  if (_rounds.size() != before)
    Log::Warning(AssetPath() + ": " + std::to_string(before - _rounds.size()) + " round(s) without a mode left out");
}

VK_REGISTER_TYPE(VkCupData);
