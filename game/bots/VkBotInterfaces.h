#pragma once
// What versus modes plug into a bot: its brain loop, its objectives, hazards to avoid and a
// target chooser of their own.
#include "platform/core/Math.h"

class VkBot;

// One decision step, run each brain period.
class VkIBotBrainLoop {
 public:
  virtual ~VkIBotBrainLoop() = default;
  virtual void Update(VkBot& pBot) = 0;
};

// The bot's current goal. A temporary one (IsMain false) hands back to the main one itself.
class VkIBotObjective {
 public:
  virtual ~VkIBotObjective() = default;
  virtual bool IsMain() const = 0;
  virtual void Begin(VkBot& pBot) = 0;
  // True when it gave the bot something to do.
  virtual bool Update(VkBot& pBot) = 0;
  virtual void End(VkBot& pBot) = 0;
  // Run at the start of every brain period: the objective may end itself here.
  virtual void Check(VkBot& pBot) = 0;
};

// A moving hazard of a mode.
class VkIObstacle {
 public:
  virtual ~VkIObstacle() = default;
  virtual bool IsActive() const = 0;
  virtual Vec2 Position() const = 0;
  virtual Vec2 LookDirection() const = 0;  // its heading
  virtual Vec2 Size() const = 0;           // full width and height of its danger box
  virtual float Radius() const = 0;
  // The bot (a circle of PLAYER_RADIUS at its PlayerPosition) is in the danger zone.
  virtual bool Intersects(const VkBot& pBot) const = 0;
};

// A mode that chooses targets itself: calls PickTargetEnemy exactly once.
class VkITargetPicker {
 public:
  virtual ~VkITargetPicker() = default;
  virtual void PickTargetForBot(VkBot& pBot) = 0;
};
