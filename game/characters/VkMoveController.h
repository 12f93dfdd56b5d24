#pragma once
// The shared movement rules of a fighter: turning, dashing toward the facing side, the dive
// (dash-down), ground contact and landing. The fighter walks by itself; these are its moves.
#include "engine/design/MnCoroutine.h"
#include "game/characters/VkCharacterController.h"
#include "game/characters/VkDoubleController.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"

namespace MorvinEngine::Design {
class MnPool;
}

class VkMoveController : public VkCharacterController {
 public:
  // Below this world height a ground contact lands the fighter and a dive is refused.
  static constexpr float GROUND_HEIGHT = 0.8f;

  Ref<VkDoubleController> DoubleController;
  Event<> OnMoveLeft;
  Event<> OnMoveRight;
  Event<VkPlayer*> OnHorizontalDash;
  Event<VkPlayer*> OnVerticalDash;
  Event<VkPlayer*> OnAnyJump;
  Ref<ParticleSystem> DashFx;
  Ref<AudioSource> DashSfx;
  Ref<GameObject> DashJumpSmokePosition;
  Ref<GameObject> DashSmokePosition;
  Ref<GameObject> JumpSmokePosition;
  float JumpCooldown = 0.25f;  // ground contacts ignored this long after a first jump
  float DoubleJumpDelay = 0;   // wait before a second jump may start
  int NbDashsInAir = 0;        // air dashes per airborne phase; 0 or less: no limit

  template <typename F> static void Describe(F& f) {
    VkCharacterController::Describe(f);
    f.Field("DoubleController", &VkMoveController::DoubleController);
    f.Field("DashFx", &VkMoveController::DashFx);
    f.Field("DashSfx", &VkMoveController::DashSfx);
    f.Field("DashJumpSmokePosition", &VkMoveController::DashJumpSmokePosition);
    f.Field("DashSmokePosition", &VkMoveController::DashSmokePosition);
    f.Field("JumpSmokePosition", &VkMoveController::JumpSmokePosition);
    f.Field("JumpCooldown", &VkMoveController::JumpCooldown, {0, 10});
    f.Field("DoubleJumpDelay", &VkMoveController::DoubleJumpDelay, {0, 10});
    f.Field("NbDashsInAir", &VkMoveController::NbDashsInAir, {0, 10});
  }

  bool CanJump() const { return _canJump; }
  bool AllowHDash() const { return _allowHDash; }
  void SetAllowHDash(bool pValue) { _allowHDash = pValue; }
  bool IsGrounded() const { return _isGrounded; }
  bool AutoJump() const { return _autoJump; }
  void SetAutoJump(bool pValue) { _autoJump = pValue; }
  bool CanDash() const { return _isGrounded || _dashCount < NbDashsInAir; }
  Vec2 Velocity() const;
  bool IsDashing() const;
  bool HasVDashed() const { return _hasVDashed; }
  VkPlayer* Player() const;

  void Awake() override;
  // The character must be a player: this controller becomes its router's movement controller.
  void Init(VkCharacter* pCharacter) override;
  void Revive() override { ResetJump(); }
  void OnCollisionEnter2D(const Collision2D& pCollision) override { HandleCollision(pCollision); }
  void OnCollisionStay2D(const Collision2D& pCollision) override { HandleCollision(pCollision); }
  using StaysReadTheOtherSideOnly = VkMoveController;  // HandleCollision reads the other object alone

  // Requests from the router.
  void MoveLeft();
  void MoveRight();
  void Jump() { DoJump(); }
  virtual void DashDown();

  virtual void Dash();
  virtual void DoJump();
  // Lands when below GROUND_HEIGHT; a contact higher up forbids jumping.
  virtual bool TouchGround();
  virtual void ResetJump();
  void HandleCollision(const Collision2D& pCollision);
  void SpawnJumpSmokeFx();
  // The effect plays and the sound plays at a random pitch.
  static void PlayDashFx(ParticleSystem* pFx, AudioSource* pSfx);
  // An effect of one of the effect manager's pools, played at the object (or here).
  static void SpawnFx(MorvinEngine::Design::MnPool* pPool, GameObject* pPosition, const Component& pOwner);

 protected:
  void Move(int pDirection);
  // The landing wait (JumpCooldown) and the second-jump wait (DoubleJumpDelay), (re)started.
  void StartJumpWaits();
  bool IsWaitingToLand() const { return _landWait.IsRunning(); }
  bool IsWaitingToDoubleJump() const { return _doubleJumpWait.IsRunning(); }
  Routine WaitAsync(float pSeconds);
  // The end of a jump chain shared by the jump and jetpack controllers: on landing the count
  // goes back to 0 and the animator's "isJumping" off (then AutoJump jumps again); a reset makes
  // the next jump a second one.
  bool TouchGroundEndingChain(int& pJumpCount, ::Animator* pAnimator);
  void ResetJumpChain(int& pJumpCount, ::Animator* pAnimator);
  static void SetJumping(::Animator* pAnimator, bool pValue);
  static bool IsJumping(const ::Animator* pAnimator);

  bool _canJump = false;
  bool _allowHDash = true;
  bool _hasVDashed = false;
  Ref<Rigidbody2D> _rigidBody2D;
  MorvinEngine::Design::MnCoroutine _landWait{this};
  MorvinEngine::Design::MnCoroutine _doubleJumpWait{this};
  int _dashCount = 0;
  bool _isGrounded = false;
  bool _autoJump = false;
};
