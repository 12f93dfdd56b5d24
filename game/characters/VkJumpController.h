#pragma once
// Chained jumps: up to NbJumps in one airborne phase, the second after DoubleJumpDelay.
#include "game/characters/VkMoveController.h"
#include "platform/anim/Animator.h"

class VkJumpController : public VkMoveController {
 public:
  Ref<AudioSource> JumpSfx;
  int NbJumps = 1;
  Event<> OnJump;
  Event<> OnDoubleJump;
  Ref<::Animator> Animator;

  template <typename F> static void Describe(F& f) {
    VkMoveController::Describe(f);
    f.Field("JumpSfx", &VkJumpController::JumpSfx);
    f.Field("NbJumps", &VkJumpController::NbJumps, {0, 10});
    f.Field("Animator", &VkJumpController::Animator);
  }

  int JumpCount() const { return _jumpCount; }
  int AllowedJumpNumber() const { return _allowedJumpNumber; }
  void SetAllowedJumpNumber(int pValue) { _allowedJumpNumber = pValue; }
  bool IsJumping() const;

  void Revive() override { TouchGround(); }
  void DoJump() override;
  bool TouchGround() override;
  // The next jump is a second jump.
  void ResetJump() override;

 protected:
  virtual void OnDoJump() { SpawnJumpSmokeFx(); }

  int _jumpCount = 0;
  int _allowedJumpNumber = 2;
};
