/*
 * Passes a single role between fighters, with _currentPlayerIndex as the record of who holds it.
 * PostInit draws the first holder and hands out steal guns, StartLevel applies the roles before
 * the bots start, and a hit reported through OnTouch may swap two fighters. The count of lost
 * roles settles the winner's achievement.
 */
#include "game/versus/modes/VkVersusGladiatorMode.h"

#include "game/bots/VkBotLoops.h"
#include "game/bots/VkBotObjectives.h"
#include "game/characters/VkPlayer.h"
#include "game/core/flow/VkGameManager.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkVersusPlayer.h"

void VkVersusGladiatorMode::InitPlayer(VkPlayer* pPlayer) {
  if (pPlayer) pPlayer->OnTouch.Add(this, &VkVersusGladiatorMode::OnPlayerTouched);
}

void VkVersusGladiatorMode::PostInit() {
  _currentPlayerIndex = VkMultiHelper::PickPlayer(AvailablePlayers());
  for (int slot = 0; slot < NB_SLOTS; ++slot)
    if (VkVersusPlayer* v = VkMultiHelper::GetPlayer(PresentPlayer(slot))) v->SetGunType(E_GunType::Steal);
}

void VkVersusGladiatorMode::MakeGladiator(VkPlayer* pPlayer) {
  pPlayer->Team = TEAM_PREDATOR;
  pPlayer->SetIsInvincible(true);
  if (VkVersusPlayer* v = VkMultiHelper::GetPlayer(pPlayer)) {
    v->TagGunToKillPlayers();
    v->UseHarmlessBullets(false);
    int color = ColorIndex(pPlayer->PlayerIndex());
    if (color >= 0 && color < static_cast<int>(_gladiatorCostumes.size()) &&
        _gladiatorCostumes[static_cast<size_t>(color)])
      v->ApplySkin(_gladiatorCostumes[static_cast<size_t>(color)]);
    v->SetGunType(E_GunType::Damage);
  }
  _currentPlayerIndex = pPlayer->PlayerIndex();
}

// pOwnCostume is true for a gladiator that has just lost the role and must get its own skin and
// steal gun back. At the start it is false, since the prey already have their guns from PostInit
// and have not been given a gladiator costume.
void VkVersusGladiatorMode::MakePrey(VkPlayer* pPlayer, bool pOwnCostume) {
  pPlayer->Team = TEAM_PREY;
  pPlayer->SetIsInvincible(false);
  if (VkVersusPlayer* v = VkMultiHelper::GetPlayer(pPlayer)) {
    v->TagGunToKillPlayers();
    v->UseHarmlessBullets(true);
    if (pOwnCostume) {
      const auto& data = VkGameManager::Instance()->PlayerData;
      auto slot = static_cast<size_t>(pPlayer->PlayerIndex());
      if (slot < data.size() && data[slot].CostumeData) v->ApplySkin(data[slot].CostumeData);
      v->SetGunType(E_GunType::Steal);
    }
  }
}

void VkVersusGladiatorMode::StartLevel(std::vector<VkBot*>& pBots) {
  for (int slot = 0; slot < NB_SLOTS; ++slot) {
    VkPlayer* player = PresentPlayer(slot);
    if (!player) continue;
    if (slot == _currentPlayerIndex) {
      MakeGladiator(player);
      player->PlayAlertFeedback();
    } else {
      MakePrey(player, false);
      if (IsInvisibleRound()) ShowPlayer(player, false);
    }
  }
  StartBots<VkShootLoop, VkSeekTargetObjective>(pBots);
}

void VkVersusGladiatorMode::OnPlayerTouched(VkCharacter* pAssailant, VkCharacter* pVictim) {
  VkPlayer* prey = RoundFighter(pAssailant);
  VkPlayer* gladiator = RoundFighter(pVictim);
  if (!prey || !gladiator || prey == gladiator) return;
  // A shot that lands after its shooter died does not take the role. The index moves with the
  // first hit: if 2 is gladiator and 0 hits it, a later hit on 2 by 1 fails here, because the
  // gladiator is now 0.
  if (gladiator->PlayerIndex() != _currentPlayerIndex || prey->CurrentLife() <= 0) return;
  MakeGladiator(prey);
  VkMultiHelper::SpawnPickUp(prey->GetTransform().Position());
  if (IsInvisibleRound()) ShowPlayer(prey, true);
  MakePrey(gladiator, true);
  VkMultiHelper::SpawnLoseFx(gladiator->GetTransform().Position());
  if (IsInvisibleRound()) ShowPlayer(gladiator, false);
  ++_masksLost[static_cast<size_t>(gladiator->PlayerIndex())];
}

void VkVersusGladiatorMode::SetWinner(int pPlayerIndex, int) {
  // A negative index also counts as no mask lost, but SetWinnerAchievement finds no fighter for it
  // and records nothing.
  if (MasksLost(pPlayerIndex) == 0) SetWinnerAchievement(pPlayerIndex, E_Achievements::VersusPredator);
}

VK_REGISTER_TYPE(VkVersusGladiatorMode);
