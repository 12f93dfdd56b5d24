#pragma once
// Brain loops: each brain period a loop tries its reactions in order and stops at the first that
// acted.
#include "game/bots/VkBotInterfaces.h"

class VkObjectiveOnlyLoop : public VkIBotBrainLoop {
 public:
  void Update(VkBot& pBot) override;
};

class VkAvoidBulletsLoop : public VkIBotBrainLoop {
 public:
  void Update(VkBot& pBot) override;
};

class VkAvoidObstaclesLoop : public VkIBotBrainLoop {
 public:
  void Update(VkBot& pBot) override;
};

class VkAvoidSingleObstacleLoop : public VkIBotBrainLoop {
 public:
  void Update(VkBot& pBot) override;
};
