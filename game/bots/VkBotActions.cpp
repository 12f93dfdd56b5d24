/*
 * Timed button presses for the bot: each action counts its delay down frame by frame, then makes
 * one press through the fighter's VkPlayerInput. CanBePerformed tests the bot's freeze locks and
 * the fighter's state; Update repeats none of those lock, facing or CanJump tests when the delay
 * runs out. IsDone marks an action as finished, and updating it again would press again.
 */
#include "game/bots/VkBotActions.h"

#include "game/bots/VkBot.h"
#include "game/characters/VkMoveController.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/VkPlayerInput.h"
#include "game/characters/weapons/VkManualShooterController.h"

namespace {

// Counts the delay down; true the frame it ends.
bool Elapsed(float& pTimeLeft, bool& pIsDone, float pDeltaTime) {
  // With 0.05 left and frames of 0.02, the third call reaches -0.01 and ends the delay; a zero
  // delay ends on its first update.
  pTimeLeft -= pDeltaTime;
  if (pTimeLeft > 0) return false;
  pIsDone = true;
  return true;
}

VkPlayerInput* Input(VkBot& pBot) { return pBot.PlayerInput(); }

}  // namespace

void VkWaitAction::Update(VkBot&, float pDeltaTime) { Elapsed(_timeLeft, IsDone, pDeltaTime); }

bool VkMoveAction::CanBePerformed(const VkBot& pBot) const {
  // Requires facing the other way, since VkDashAction sends the identical Horizontal press for a
  // side already faced.
  return _direction != pBot.FreezeHorizontal && pBot.Player()->Direction() != _direction;
}

void VkMoveAction::Update(VkBot& pBot, float pDeltaTime) {
  if (Elapsed(_timeLeft, IsDone, pDeltaTime))
    if (VkPlayerInput* input = Input(pBot)) input->Horizontal(_direction);
}

bool VkDashAction::CanBePerformed(const VkBot& pBot) const {
  VkMoveController* move = pBot.MoveController();
  return _direction != pBot.FreezeHorizontal && move && move->CanDash() && pBot.Player()->Direction() == _direction;
}

void VkDashAction::Update(VkBot& pBot, float pDeltaTime) {
  if (Elapsed(_timeLeft, IsDone, pDeltaTime))
    if (VkPlayerInput* input = Input(pBot)) input->Horizontal(_direction);
}

bool VkJumpAction::CanBePerformed(const VkBot& pBot) const {
  VkMoveController* move = pBot.MoveController();
  // A lock of 0 permits both jumping and diving; +1 stops only the jump.
  return pBot.FreezeVertical <= 0 && move && move->CanJump();
}

void VkJumpAction::Update(VkBot& pBot, float pDeltaTime) {
  if (Elapsed(_timeLeft, IsDone, pDeltaTime))
    if (VkPlayerInput* input = Input(pBot)) input->Jump();
}

bool VkDiveAction::CanBePerformed(const VkBot& pBot) const {
  VkMoveController* move = pBot.MoveController();
  return pBot.FreezeVertical >= 0 && move && !move->IsGrounded();
}

void VkDiveAction::Update(VkBot& pBot, float pDeltaTime) {
  if (Elapsed(_timeLeft, IsDone, pDeltaTime))
    if (VkPlayerInput* input = Input(pBot)) input->Vertical(-1);
}

bool VkShootAction::CanBePerformed(const VkBot& pBot) const {
  VkManualShooterController* gun = pBot.ShooterController();
  return gun && gun->CanTryShooting();
}

void VkShootAction::Update(VkBot& pBot, float pDeltaTime) {
  if (!Elapsed(_timeLeft, IsDone, pDeltaTime)) return;
  if (VkPlayerInput* input = Input(pBot)) input->Shoot();
  // Runs after the press, and even when the bot has no input.
  pBot.OnShot();
}

bool VkJetpackAction::CanBePerformed(const VkBot& pBot) const {
  VkMoveController* move = pBot.MoveController();
  return pBot.FreezeVertical <= 0 && move && move->CanJump();
}

void VkJetpackAction::Update(VkBot& pBot, float pDeltaTime) {
  VkMoveController* move = pBot.MoveController();
  // Tested before the countdown, so landing on the very frame the delay would end still cancels
  // the press.
  if (!move || move->IsGrounded()) {
    IsDone = true;
    return;
  }
  if (Elapsed(_timeLeft, IsDone, pDeltaTime))
    if (VkPlayerInput* input = Input(pBot)) input->Jump();
}
