/*
 * Finds the fighter a hazard contact reaches, deals it a hit, and tells a bot whether a hazard is
 * close. Lookup and hit are separate steps, so a caller can stop when the lookup gives null. The
 * distance test changes nothing.
 */
#include "game/versus/modes/VkHazardHits.h"

#include <string>

#include "game/bots/VkBot.h"
#include "game/characters/VkPlayer.h"
#include "game/core/settings/VkSettings.h"
#include "game/core/utils/VkMath.h"
#include "game/versus/modes/VkVersusGameMode.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

VkPlayer* VkHazardVictim(Collider2D* pCollider) {
  VkSettings* settings = VkSettings::Instance();
  if (!pCollider || !settings) return nullptr;
  int layer = pCollider->GetGameObject()->layer;
  // The ground layer is refused even if the character mask contains it.
  if (layer == settings->GroundLayer || !LayerMask::Contains(settings->CharacterLayerMask, layer)) return nullptr;
  VkPlayer* player = VkVersusGameMode::RoundFighter(pCollider->GetComponentInParent<VkPlayer>());
  return player && player->State() != E_CharacterState::Dead ? player : nullptr;
}

void VkHurtThroughInvincibility(VkPlayer* pPlayer, E_DeathType pDeathType) {
  if (!pPlayer) return;
  // Invincibility is on after the call, whatever it was before.
  pPlayer->SetIsInvincible(false);
  pPlayer->Touch(nullptr, 1, true, pDeathType, std::string());
  pPlayer->SetIsInvincible(true);
}

bool VkHazardIntersects(Vec2 pCentre, Vec2 pRight, Vec2 pUp, Vec2 pOffset, float pRadius, const VkBot& pBot) {
  Vec2 bot = pBot.PlayerPosition().XY();
  // The axes turn with the hazard: with unit axes and offset (2, 1), circles lie 2 to either side
  // and 1 above and below, in its own frame.
  Vec2 r = pRight * pOffset.x;
  Vec2 u = pUp * pOffset.y;
  for (Vec2 c : {pCentre, pCentre - r, pCentre + r, pCentre + u, pCentre - u})
    if (VkMath::CircleIntersects(c, bot, pRadius, VkBot::PLAYER_RADIUS)) return true;
  return false;
}
