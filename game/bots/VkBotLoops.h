#pragma once
// Brain loops: each brain period a loop tries its reactions in order and stops at the first that
// acted.
#include "game/bots/VkBotInterfaces.h"

// The default match loop: dodge bullets, then shooters, then the objective, else wander.
class VkShootLoop : public VkIBotBrainLoop {
 public:
  void Update(VkBot& pBot) override;
};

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

class VkCheckEnemiesLoop : public VkIBotBrainLoop {
 public:
  void Update(VkBot& pBot) override;
};

// Heads for the spot every period, then dodges and pursues its objective.
class VkGoToSpotLoop : public VkIBotBrainLoop {
 public:
  void Update(VkBot& pBot) override;
};

class VkOnlyGoToSpotLoop : public VkIBotBrainLoop {
 public:
  void Update(VkBot& pBot) override;
};

class VkCatManiaLoop : public VkIBotBrainLoop {
 public:
  void Update(VkBot& pBot) override;
};

class VkDodgeballLoop : public VkIBotBrainLoop {
 public:
  void Update(VkBot& pBot) override;
};
