#pragma once
// One fighter is the gladiator: in its costume, unhurt and with a real gun, while everyone else
// is prey with a harmless steal gun. A prey that hits the gladiator takes the role over.
#include <array>
#include <memory>
#include <vector>

#include "game/core/items/VkCostumeData.h"
#include "game/versus/modes/VkVersusGameMode.h"

class VkVersusGladiatorMode : public VkVersusGameMode {
 public:
  static constexpr int TEAM_PREDATOR = 0;
  static constexpr int TEAM_PREY = 1;

  std::vector<std::shared_ptr<VkCostumeData>> _gladiatorCostumes;  // by colour index

  template <typename F> static void Describe(F& f) {
    VkVersusGameMode::Describe(f);
    f.Field("GladiatorCostumes", &VkVersusGladiatorMode::_gladiatorCostumes);
  }

  void PreInit() override { _masksLost.fill(0); }
  void InitPlayer(VkPlayer* pPlayer) override;
  void PostInit() override;
  void StartLevel(std::vector<VkBot*>& pBots) override;
  void End() override {}
  void OnPlayerDied(VkPlayer*) override { CheckTwoBotsLeft(); }
  // A human winner who never lost the role, even one that never held it.
  void SetWinner(int pPlayerIndex, int pHeartLost) override;

  // On the assailant's OnTouch: a living prey that hits the gladiator takes the role.
  void OnPlayerTouched(VkCharacter* pAssailant, VkCharacter* pVictim);

  int Gladiator() const { return _currentPlayerIndex; }
  int MasksLost(int pSlot) const { return pSlot >= 0 && pSlot < NB_SLOTS ? _masksLost[static_cast<size_t>(pSlot)] : 0; }

 private:
  void MakeGladiator(VkPlayer* pPlayer);
  void MakePrey(VkPlayer* pPlayer, bool pOwnCostume);

  int _currentPlayerIndex = -1;
  std::array<int, NB_SLOTS> _masksLost{};
};
