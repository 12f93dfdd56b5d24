#pragma once
// The run-long game state. Only the player slots and the unlock counters are here so far; the
// level launch, the fighters and the rest of the state join them with the boot chain.
#include <memory>
#include <vector>

#include "engine/design/MnSingleton.h"
#include "game/core/VkPlayerData.h"
#include "game/core/VkWeaponData.h"

class VkGameManager : public MorvinEngine::Design::MnSingleton<VkGameManager> {
 public:
  int TotalUnlocks = 0;
  // The four slots, made by the item database's Load (none until then).
  std::vector<VkPlayerData> PlayerData;
  std::vector<std::shared_ptr<VkWeaponData>> WeaponData;
  std::vector<int> PlayerColorIndexs;

  // Costumes still locked; -1 until the menu counts them.
  int NbUnlocksLeft() const { return _nbUnlocksLeft; }
  void SetNbUnlocksLeft(int pValue) { _nbUnlocksLeft = pValue; }

 private:
  friend class MorvinEngine::Design::MnSingleton<VkGameManager>;
  VkGameManager() = default;
  int _nbUnlocksLeft = -1;
};
