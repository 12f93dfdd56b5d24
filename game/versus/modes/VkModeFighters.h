#pragma once
// Small lookups the hazard and steal modes share about the fighters of a round.
#include <vector>

#include "game/characters/VkPlayer.h"
#include "game/core/flow/VkGameManager.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkVersusPlayer.h"

namespace VkModeFighters {

// A fighter of the round in its slot; none for a ghost or a character that is no player.
inline VkPlayer* InRound(VkCharacter* pCharacter) {
  auto* player = dynamic_cast<VkPlayer*>(pCharacter);
  if (!player || player->IsGhost()) return nullptr;
  int slot = player->PlayerIndex();
  return slot >= 0 && slot < 4 ? player : nullptr;
}

// The colour index of a slot, the slot itself when none is set.
inline int ColorIndexOf(int pSlot) {
  const std::vector<int>& colors = VkGameManager::Instance()->PlayerColorIndexs;
  return pSlot >= 0 && pSlot < static_cast<int>(colors.size()) ? colors[static_cast<size_t>(pSlot)] : pSlot;
}

inline void Show(VkPlayer* pPlayer, bool pShow) {
  if (VkVersusPlayer* v = VkMultiHelper::GetPlayer(pPlayer)) v->Show(pShow);
}

}  // namespace VkModeFighters
