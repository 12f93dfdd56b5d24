#include "game/versus/modes/VkVersusLastManStandingMode.h"

#include "game/bots/VkBotLoops.h"
#include "game/bots/VkBotObjectives.h"
#include "game/characters/VkPlayer.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkVersusPlayer.h"
#include "platform/core/Reflect.h"

void VkVersusLastManStandingMode::PostInit() {
  for (int slot = 0; slot < NB_SLOTS; ++slot) {
    VkPlayer* player = PresentPlayer(slot);
    if (!player) continue;
    player->Team = slot;
    if (VkVersusPlayer* v = VkMultiHelper::GetPlayer(player)) {
      v->TagGunToKillPlayers();
      v->SetGunType(E_GunType::Damage);
    }
  }
}

void VkVersusLastManStandingMode::InitPlayer(VkPlayer* pPlayer) { SubscribeRevealHandlers(pPlayer); }

void VkVersusLastManStandingMode::StartLevel(std::vector<VkBot*>& pBots) {
  StartBots<VkShootLoop, VkSeekTargetObjective>(pBots);
  StartInvisible();
}

void VkVersusLastManStandingMode::OnPlayerDied(VkPlayer*) { CheckTwoBotsLeft(); }

void VkVersusLastManStandingMode::SetWinner(int pPlayerIndex, int pHeartLost) {
  if (pHeartLost == 0) SetWinnerAchievement(pPlayerIndex, E_Achievements::VersusLastManNotShot);
}

VK_REGISTER_TYPE(VkVersusLastManStandingMode);
