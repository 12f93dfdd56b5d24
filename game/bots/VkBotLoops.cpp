/*
 * Ranks a bot's reactions through short-circuit tests: once one returns true, those after it are
 * not called in that period. The order of the operands is therefore the priority, and swapping two
 * changes behaviour. The loops keep no state; what they do depends on the bot's flags and its
 * current objective.
 */
#include "game/bots/VkBotLoops.h"

#include "game/bots/VkBot.h"
#include "game/characters/VkPlayer.h"

void VkShootLoop::Update(VkBot& pBot) {
  if (pBot.CheckBullets() || pBot.TryAvoidEnemies() || pBot.DoObjective()) return;
  pBot.Wonder(pBot.Player()->IsJetpack, true);
}

void VkObjectiveOnlyLoop::Update(VkBot& pBot) { pBot.DoObjective(); }

void VkAvoidBulletsLoop::Update(VkBot& pBot) {
  if (!pBot.CheckBullets()) pBot.DoObjective();
}

void VkAvoidObstaclesLoop::Update(VkBot& pBot) {
  if (!pBot.CheckObstacles(false)) pBot.DoObjective();
}

void VkAvoidSingleObstacleLoop::Update(VkBot& pBot) {
  if (!pBot.CheckSingleObstacle(false)) pBot.DoObjective();
}

void VkCheckEnemiesLoop::Update(VkBot& pBot) {
  // The flag comes first, so CheckEnemies is not even called while avoidance is off.
  if (pBot.ShouldAvoidPlayers && pBot.CheckEnemies()) return;
  pBot.DoObjective();
}

void VkGoToSpotLoop::Update(VkBot& pBot) {
  pBot.GoToSpotAndStay();
  if (!pBot.CheckBullets()) pBot.DoObjective();
}

void VkOnlyGoToSpotLoop::Update(VkBot& pBot) { pBot.GoToSpotAndStay(); }

void VkCatManiaLoop::Update(VkBot& pBot) {
  if (pBot.CheckObstacles(false) || pBot.CheckBullets()) return;
  if (pBot.ShouldAvoidPlayers && pBot.CheckEnemies()) return;
  pBot.DoObjective();
}

void VkDodgeballLoop::Update(VkBot& pBot) {
  if (pBot.CheckOneDirObstacles(false) || pBot.CheckBullets() || pBot.TryAvoidEnemies()) return;
  pBot.DoObjective();
}
