#pragma once
// Every countdown gives a flag to each living fighter but one; a hit steals a flag, and when the
// countdown ends the cannons fire at every fighter without one. With two fighters left the one
// flag goes to each in turn.
#include <array>

#include "game/versus/modes/VkVersusHolderMode.h"

class VkVersusCaptureTheFlagMode : public VkVersusHolderMode {
 public:
  void PreInit() override { ResetCountdown(); }
  void PostInit() override { CreateHolders(-1); }
  void StartLevel(std::vector<VkBot*>& pBots) override;
  void OnPlayerDied(VkPlayer* pPlayer) override;
  // A human winner whom nobody ever robbed of a flag, whatever hearts it lost.
  void SetWinner(int pPlayerIndex, int pHeartLost) override;

  void OnPlayerTouched(VkCharacter* pAssailant, VkCharacter* pVictim) override;
  void GiveFlags();

  int FlagsLost(int pSlot) const { return pSlot >= 0 && pSlot < NB_SLOTS ? _flagsLost[static_cast<size_t>(pSlot)] : 0; }
  int NbFlags() const { return _nbFlags; }
  int NextFlagIndex() const { return _nextFlagIndex; }

 protected:
  void Deal() override {
    GiveFlags();
    GiveTargetToBots();
  }
  bool LostCountdown(int pSlot) const override { return Holder(pSlot) && ItemCount(pSlot) == 0; }

 private:
  void ReceiveFlag(VkPlayer* pPlayer);
  void LeaveWithoutFlag(VkPlayer* pPlayer);
  void ShowByFlag(VkPlayer* pPlayer);

  std::array<int, NB_SLOTS> _flagsLost{};
  int _nextFlagIndex = -1;
  int _nbFlags = 0;
};
