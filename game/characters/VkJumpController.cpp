/*
 * Adds a jump count to the base controller's ground and wait handling. The count picks the jump's
 * force and event, and landing or ResetJump sets it anew.
 */
#include "game/characters/VkJumpController.h"

#include "game/characters/VkPlayer.h"
#include "game/core/audio/VkSfxPlayers.h"

bool VkJumpController::IsJumping() const { return VkMoveController::IsJumping(Animator.Get()); }

void VkJumpController::DoJump() {
  VkCharacter* character = _character.Get();
  if (!character || !_canJump || IsWaitingToDoubleJump() || _jumpCount >= _allowedJumpNumber) return;
  _isGrounded = false;
  // Clearing the vertical speed gives a second jump its full impulse even while falling.
  if (Rigidbody2D* body = _rigidBody2D.Get()) body->SetVelocity(Vec2(body->Velocity().x, 0));
  character->Jump(_jumpCount);
  SetJumping(Animator.Get(), true);
  if (AudioSource* sfx = JumpSfx.Get()) {
    sfx->SetPitch(VkRandomPitch::Draw());
    sfx->Play();
  }
  if (_jumpCount == 0) {
    StartJumpWaits();
    OnJump.Invoke();
    OnAnyJump.Invoke(Player());
  } else if (_jumpCount == 1 && OnDoubleJump) {
    OnDoubleJump.Invoke();
    OnAnyJump.Invoke(Player());
  }
  ++_jumpCount;
  // With NbJumps 2, the count goes 0, 1, 2 and returns to 0 here; _canJump then blocks jumps until
  // a landing or ResetJump.
  if (_jumpCount >= NbJumps) {
    _canJump = false;
    _jumpCount = 0;
  }
  OnDoJump();
}

bool VkJumpController::TouchGround() { return TouchGroundEndingChain(_jumpCount, Animator.Get()); }

void VkJumpController::ResetJump() { ResetJumpChain(_jumpCount, Animator.Get()); }

VK_REGISTER_TYPE(VkJumpController);
