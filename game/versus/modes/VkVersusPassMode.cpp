/*
 * Keeps track of who carries the hazard and who may carry it next. PostInit draws the first
 * carrier, which StartLevel relies on to hand out the hazard and split the bots; later draws go
 * through DrawCarrier, while derived modes handle passes by touch.
 */
#include "game/versus/modes/VkVersusPassMode.h"

#include "game/characters/VkPlayer.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkVersusPlayer.h"

void VkVersusPassMode::PostInit() {
  // Recording the first carrier as the previous one too keeps the next draw from choosing it
  // again.
  _currentPlayerIndex = _previousCarrier = VkMultiHelper::PickPlayer(AvailablePlayers());
  for (int slot = 0; slot < NB_SLOTS; ++slot) {
    VkPlayer* player = PresentPlayer(slot);
    if (!player) continue;
    player->Team = RunnerTeam();
    if (VkVersusPlayer* v = VkMultiHelper::GetPlayer(player)) {
      v->TagGunToKillPlayers();
      v->UseHarmlessBullets(true);
      v->SetGunType(PassGun());
    }
  }
}

void VkVersusPassMode::InitPlayer(VkPlayer* pPlayer) {
  if (!pPlayer) return;
  pPlayer->SetIsInvincible(true);
  pPlayer->OnTouch.Add(this, &VkVersusPassMode::OnPlayerTouched);
  pPlayer->OnBeTouched.Add(this, &VkVersusPassMode::OnPlayerBeTouched);
}

void VkVersusPassMode::StartLevel(std::vector<VkBot*>& pBots) {
  VkPlayer* carrier = PresentPlayer(_currentPlayerIndex);
  if (carrier) StartCarrier(*carrier);
  StartBots(pBots, [&](VkBot& pBot, VkPlayer& pPlayer) { StartBot(pBot, &pPlayer == carrier); });
  if (VkMultiHelper::RoundOptions().Invisible != E_Option::Off)
    for (int slot = 0; slot < NB_SLOTS; ++slot)
      ShowPlayer(PresentPlayer(slot), (slot == _currentPlayerIndex) == CarrierShown());
}

bool VkVersusPassMode::HasLifeLeft(const VkPlayer* pPlayer) {
  return pPlayer && pPlayer->State() != E_CharacterState::Dead && pPlayer->CurrentLife() > 0;
}

bool VkVersusPassMode::CanPassBetween(const VkPlayer* pFrom, const VkPlayer* pTo) const {
  // Only the giver's life is tested; a mode that needs a living receiver must check that itself.
  return _canPass && pFrom && pTo && pFrom != pTo && HasLifeLeft(pFrom);
}

int VkVersusPassMode::DrawCarrier() {
  if (AvailablePlayers().size() <= 1) return -1;
  // With fighters 1 and 2 left and 2 drawn last, 1 is chosen.
  int slot = VkMultiHelper::PickPlayer(AvailablePlayers(), _previousCarrier);
  if (!PresentPlayer(slot)) return -1;
  _currentPlayerIndex = _previousCarrier = slot;
  return slot;
}
