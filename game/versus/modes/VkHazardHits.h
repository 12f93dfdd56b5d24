#pragma once
// What the modes' moving hazards share: who a contact reaches, a hit through invincibility,
// and the bots' danger test along a hazard's axes.
#include "game/core/settings/VkEnums.h"
#include "platform/core/Math.h"

class Collider2D;
class VkBot;
class VkPlayer;

// The living fighter of the round whose collider, on a character layer, a hazard touched; none for
// the ground, a collider without a fighter, a ghost or the dead.
VkPlayer* VkHazardVictim(Collider2D* pCollider);
// One forced heart through the mode's invincibility, which is given back.
void VkHurtThroughInvincibility(VkPlayer* pPlayer, E_DeathType pDeathType);
// Five circles (centre, then along the right and up axes by the offset) against a circle of a
// bot's size around the bot.
bool VkHazardIntersects(Vec2 pCentre, Vec2 pRight, Vec2 pUp, Vec2 pOffset, float pRadius, const VkBot& pBot);
