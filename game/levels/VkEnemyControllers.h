#pragma once
// What the story-level enemies do besides walking: stop and shoot, jump up or down before each
// shot, swing a hammer, hop whenever they bump into something, bob up and down. Every wait runs
// on scaled game time, so a paused game holds them all.
#include <optional>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "game/characters/VkCharacterController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/render/ParticleSystem.h"

class Collider2D;
class VkEnemy;
class VkGun;

// Walks in, then stops, fires and walks on, over and over, until it reaches the far wall.
class VkAutoShooterController : public VkCharacterController {
 public:
  float FirstShootingDelay = 0.5f;
  float ShootingDelay = 1;
  float StayDuration = 1;
  float ShootingCooldown = 1;
  bool ShootBothSide = false;
  Ref<VkGun> Gun;
  std::vector<Ref<ParticleSystem>> Particles;  // replayed at each shot from their anchors
  std::vector<Ref<ParticleSystem>> ShotFxs;    // muzzle effects, one per side

  template <typename F> static void Describe(F& f) {
    VkCharacterController::Describe(f);
    f.Field("FirstShootingDelay", &VkAutoShooterController::FirstShootingDelay, {0, 60});
    f.Field("ShootingDelay", &VkAutoShooterController::ShootingDelay, {0, 60});
    f.Field("StayDuration", &VkAutoShooterController::StayDuration, {0, 60});
    f.Field("ShootingCooldown", &VkAutoShooterController::ShootingCooldown, {0, 60});
    f.Field("ShootBothSide", &VkAutoShooterController::ShootBothSide);
    f.Field("Gun", &VkAutoShooterController::Gun);
    f.Field("Particles", &VkAutoShooterController::Particles);
    f.Field("ShotFxs", &VkAutoShooterController::ShotFxs);
  }

  int PreviousDirection() const { return _previousDirection; }
  int Counter() const { return _counter; }

  void Awake() override;
  void Revive() override;
  void OnTriggerEnter2D(Collider2D* pCollider) override;
  void OnTriggerExit2D(Collider2D* pCollider) override;
  virtual void Shoot();

 protected:
  static bool IsWall(const Collider2D* pCollider);
  Routine ShootAsync();

  int _counter = 0;  // 0 outside, 1 inside, 2 past the far wall
  std::optional<MorvinEngine::Design::MnCoroutine> _shootCoroutine;
  int _previousDirection = 0;
  std::vector<Ref<GameObject>> _particlesFxParents;
};

// Jumps 3.5 up or down before each shot, turn about, starting each life toward the other lane.
class VkTeleportShooterController : public VkAutoShooterController {
 public:
  static constexpr float JUMP_HEIGHT = 3.5f;
  int sign = -1;

  template <typename F> static void Describe(F& f) {
    VkAutoShooterController::Describe(f);
    f.Field("Sign", &VkTeleportShooterController::sign, {-1, 1});
  }
  void Awake() override;
  void Revive() override;
  void Shoot() override;

 private:
  int _startSign = -1;
};

// Swings its hand between two angles for as long as it is enabled.
class VkAutoHammerController : public VkCharacterController {
 public:
  Ref<GameObject> _handPivot;
  float _fromAngle = 90;
  float _toAngle = 0;
  float _smashDuration = 0;
  float _waitingTime = 0;
  Ref<AudioSource> _wooshSfx;

  template <typename F> static void Describe(F& f) {
    VkCharacterController::Describe(f);
    f.Field("HandPivot", &VkAutoHammerController::_handPivot);
    f.Field("FromAngle", &VkAutoHammerController::_fromAngle, {-360, 360});
    f.Field("ToAngle", &VkAutoHammerController::_toAngle, {-360, 360});
    f.Field("SmashDuration", &VkAutoHammerController::_smashDuration, {0, 60});
    f.Field("WaitingTime", &VkAutoHammerController::_waitingTime, {0, 60});
    f.Field("WooshSfx", &VkAutoHammerController::_wooshSfx);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine SwingAsync();
  Routine SmashAsync(float pFrom, float pTo);
  void SetAngle(float pAngle);
  void Woosh();

  std::optional<MorvinEngine::Design::MnCoroutine> _swingCoroutine;
  Ref<GameObject> _wooshParent;
};

// Bumping into anything: stands still a moment, then jumps on.
class VkAutoJumpController : public Component {
 public:
  Ref<VkEnemy> _enemy;
  float _jumpDelay = 0.75f;
  Ref<AudioSource> _jumpSfx;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Enemy", &VkAutoJumpController::_enemy);
    f.Field("JumpDelay", &VkAutoJumpController::_jumpDelay, {0, 60});
    f.Field("JumpSfx", &VkAutoJumpController::_jumpSfx);
  }

  bool IsJumping() const { return _jumpCoroutine && _jumpCoroutine->IsRunning(); }

  void Awake() override;
  void OnDestroy() override;
  void Revive();
  void OnCollisionEnter2D(const Collision2D& pCollision) override;

 private:
  Routine JumpAsync();
  std::optional<MorvinEngine::Design::MnCoroutine> _jumpCoroutine;
  Ref<VkEnemy> _reviveSource;
};

// Moves its object's height between two values and back, each leg over the same time.
class VkTriangleMoveController : public Component {
 public:
  float _moveDuration = 1;
  float _from = 0.5f;
  float _to = 4;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("MoveDuration", &VkTriangleMoveController::_moveDuration, {0.01, 60});
    f.Field("From", &VkTriangleMoveController::_from, {-100, 100});
    f.Field("To", &VkTriangleMoveController::_to, {-100, 100});
  }

  void Awake() override;
  void Start() override;
  void OnEnable() override;

 private:
  // From _from to _to and back, for ever.
  Routine MoveAsync();
  void SetHeight(float pY);
  std::optional<MorvinEngine::Design::MnCoroutine> _moveCoroutine;
  bool _started = false;
};
