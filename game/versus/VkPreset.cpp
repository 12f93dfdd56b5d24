/*
 * Draws how many modifiers a mode gets, then which ones, and copies the resulting preset into the
 * round options on request.
 */
#include "game/versus/VkPreset.h"

#include <algorithm>

#include "game/core/utils/VkRandomHelper.h"
#include "game/menus/data/VkClashdomeData.h"
#include "game/versus/VkMultiHelper.h"

VkPreset VkPreset::CreatePreset(const VkClashdomeData& pClashdomeData, VkMultiplayerDataPtr pGameMode,
                                std::span<const int> pModifiersWeight) {
  // Odds that are all 0 draw nothing: a preset without modifiers.
  int count = std::max(0, VkRandomHelper::Pick(pClashdomeData.NbModifiersOdds));
  // A mode listing A, B, C in a clashdome allowing B, C, D leaves B and C; without a mode nothing
  // is left.
  std::vector<E_Modifier> candidates;
  if (pGameMode)
    for (E_Modifier m : pGameMode->Modifiers())
      if (std::ranges::find(pClashdomeData.AvailableModifier, m) != pClashdomeData.AvailableModifier.end())
        candidates.push_back(m);
  auto modifiers = VkModifierFactory::Draw(std::move(candidates), pModifiersWeight, count);
  return VkPreset(std::move(pGameMode), std::move(modifiers));
}

void VkPreset::SetOptions() const {
  // Modifiers are only switched on here, so the caller must have switched them all off before.
  VkMultiHelper::RoundOptions().GameMode = _gameMode;
  for (const VkIModifier* m : _modifiers) m->Set(E_Option::On);
}
