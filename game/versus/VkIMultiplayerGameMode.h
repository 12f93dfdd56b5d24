#pragma once
// The rules of one versus round. The round controller is its only caller, in this order:
// PreInit; per fighter in slot order the controller's own set-up then InitPlayer; PlayerCount
// and AvailablePlayers set; PostInit; StartLevel at Go; OnPlayerDied per death; End; SetWinner.
#include <vector>

class VkBot;
class VkPlayer;

class VkIMultiplayerGameMode {
 public:
  virtual ~VkIMultiplayerGameMode() = default;

  virtual int PlayerCount() const = 0;
  virtual void SetPlayerCount(int pValue) = 0;
  // Slots still in the round; the controller reads and edits the list in place.
  virtual std::vector<int>& AvailablePlayers() = 0;
  virtual void SetAvailablePlayers(std::vector<int> pValue) = 0;
  virtual void PreInit() = 0;
  virtual void PostInit() = 0;
  virtual void InitPlayer(VkPlayer* pPlayer) = 0;
  // The controller's own list, which later gains the ghost brains.
  virtual void StartLevel(std::vector<VkBot*>& pBots) = 0;
  virtual void End() = 0;
  virtual void OnPlayerDied(VkPlayer* pPlayer) = 0;
  // Only after a round of more than two fighters that has a winner.
  virtual void SetWinner(int pPlayerIndex, int pHeartLost) = 0;
};
