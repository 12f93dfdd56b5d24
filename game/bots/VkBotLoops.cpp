#include "game/bots/VkBotLoops.h"

#include "game/bots/VkBot.h"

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
