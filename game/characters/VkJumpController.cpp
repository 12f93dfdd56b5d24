#include "game/characters/VkJumpController.h"

#include "game/characters/VkPlayer.h"
#include "game/core/VkSfxPlayers.h"

namespace {
constexpr const char* IS_JUMPING = "isJumping";
}

bool VkJumpController::IsJumping() const {
  ::Animator* a = Animator.Get();
  return a && a->GetBool(IS_JUMPING);
}

void VkJumpController::SetJumping(bool pValue) {
  if (::Animator* a = Animator.Get()) a->SetBool(IS_JUMPING, pValue);
}

void VkJumpController::DoJump() {
  VkCharacter* character = _character.Get();
  if (!character || !_canJump || IsWaitingToDoubleJump() || _jumpCount >= _allowedJumpNumber) return;
  _isGrounded = false;
  if (Rigidbody2D* body = _rigidBody2D.Get()) body->SetVelocity(Vec2(body->Velocity().x, 0));
  character->Jump(_jumpCount);
  SetJumping(true);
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
  if (_jumpCount >= NbJumps) {
    _canJump = false;
    _jumpCount = 0;
  }
  OnDoJump();
}

bool VkJumpController::TouchGround() {
  bool landed = VkMoveController::TouchGround();
  if (landed) {
    _jumpCount = 0;
    SetJumping(false);
    if (_autoJump) Jump();
  }
  return landed;
}

void VkJumpController::ResetJump() {
  VkMoveController::ResetJump();
  _jumpCount = 1;
  SetJumping(true);
}

VK_REGISTER_TYPE(VkJumpController);
