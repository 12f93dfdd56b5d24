/*
 * A free-for-all put together from the inherited arming, bot start, reveal and two-bots steps,
 * with one achievement of its own.
 */
#include "game/versus/modes/VkVersusLastManStandingMode.h"

#include "game/bots/VkBotLoops.h"
#include "game/bots/VkBotObjectives.h"
#include "game/characters/VkPlayer.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkVersusPlayer.h"
#include "platform/core/Reflect.h"

void VkVersusLastManStandingMode::PostInit() { ArmEveryoneForThemselves(E_GunType::Damage); }

void VkVersusLastManStandingMode::InitPlayer(VkPlayer* pPlayer) { SubscribeRevealHandlers(pPlayer); }

void VkVersusLastManStandingMode::StartLevel(std::vector<VkBot*>& pBots) {
  StartBots<VkShootLoop, VkSeekTargetObjective>(pBots);
  StartInvisible();
}

// The check runs on every death, whoever died.
void VkVersusLastManStandingMode::OnPlayerDied(VkPlayer*) { CheckTwoBotsLeft(); }

void VkVersusLastManStandingMode::SetWinner(int pPlayerIndex, int pHeartLost) {
  // A single lost heart is enough to miss the achievement, however the round ended.
  if (pHeartLost == 0) SetWinnerAchievement(pPlayerIndex, E_Achievements::VersusLastManNotShot);
}

VK_REGISTER_TYPE(VkVersusLastManStandingMode);
