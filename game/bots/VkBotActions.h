#pragma once
// The timed presses of a bot: each waits its delay, then presses one input of the fighter, or is
// dropped without a press the first frame it can no longer be carried out. Small value records.
#include <variant>

class VkBot;

// The delay every action counts down before its press.
struct VkTimedAction {
  float _timeLeft = 0;
  bool IsDone = false;
  explicit VkTimedAction(float pDuration) : _timeLeft(pDuration) {}
};

struct VkWaitAction : VkTimedAction {
  using VkTimedAction::VkTimedAction;
  bool CanBePerformed(const VkBot&) const { return true; }
  void Update(VkBot& pBot, float pDeltaTime);
};

// Turns toward a side.
struct VkMoveAction : VkTimedAction {
  int _direction = 1;
  VkMoveAction(float pDuration, int pDirection) : VkTimedAction(pDuration), _direction(pDirection) {}
  bool CanBePerformed(const VkBot& pBot) const;
  void Update(VkBot& pBot, float pDeltaTime);
};

// A press toward the side the fighter already faces.
struct VkDashAction : VkTimedAction {
  int _direction = 1;
  VkDashAction(float pDuration, int pDirection) : VkTimedAction(pDuration), _direction(pDirection) {}
  bool CanBePerformed(const VkBot& pBot) const;
  void Update(VkBot& pBot, float pDeltaTime);
};

struct VkJumpAction : VkTimedAction {
  using VkTimedAction::VkTimedAction;
  bool CanBePerformed(const VkBot& pBot) const;
  void Update(VkBot& pBot, float pDeltaTime);
};

// The dash down; needs the fighter in the air.
struct VkDiveAction : VkTimedAction {
  using VkTimedAction::VkTimedAction;
  bool CanBePerformed(const VkBot& pBot) const;
  void Update(VkBot& pBot, float pDeltaTime);
};

struct VkShootAction : VkTimedAction {
  using VkTimedAction::VkTimedAction;
  bool CanBePerformed(const VkBot& pBot) const;
  void Update(VkBot& pBot, float pDeltaTime);
};

// The second burst of an airborne jetpack jump; landing first cancels it.
struct VkJetpackAction : VkTimedAction {
  using VkTimedAction::VkTimedAction;
  bool CanBePerformed(const VkBot& pBot) const;
  void Update(VkBot& pBot, float pDeltaTime);
};

using VkBotAction =
    std::variant<VkWaitAction, VkMoveAction, VkDashAction, VkJumpAction, VkDiveAction, VkShootAction, VkJetpackAction>;

inline bool IsDone(const VkBotAction& pAction) {
  return std::visit([](const auto& a) { return a.IsDone; }, pAction);
}
inline bool CanBePerformed(const VkBotAction& pAction, const VkBot& pBot) {
  return std::visit([&](const auto& a) { return a.CanBePerformed(pBot); }, pAction);
}
inline void Update(VkBotAction& pAction, VkBot& pBot, float pDeltaTime) {
  std::visit([&](auto& a) { a.Update(pBot, pDeltaTime); }, pAction);
}
