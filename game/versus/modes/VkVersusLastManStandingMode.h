#pragma once
// Every fighter for themselves with damage guns; the last one alive wins.
#include "game/versus/modes/VkVersusGameMode.h"

class VkVersusLastManStandingMode : public VkVersusGameMode {
 public:
  void PreInit() override {}
  void PostInit() override;
  void InitPlayer(VkPlayer* pPlayer) override;
  void StartLevel(std::vector<VkBot*>& pBots) override;
  void End() override {}
  void OnPlayerDied(VkPlayer* pPlayer) override;
  // A human winner who lost no heart.
  void SetWinner(int pPlayerIndex, int pHeartLost) override;
};
