#pragma once
// The wall cannons of the cannon level mode. The active one swings while a marker runs with the
// first player; when the aim is up the marker freezes, the cannon fires a ball on an arc that
// lands on it, and the cannon swings back to rest.
#include <optional>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "engine/physics/MnPredictableProjectile.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"

// The marker of a shot: it follows a player until it is told to stop, then stays where it is.
class VkTarget : public Component {
 public:
  static const int TRIGGER_PLAY;
  static const int TRIGGER_STOP;

  void Awake() override;
  void Update() override;

  GameObject* Player() const { return _player.Get(); }
  void SetPlayer(GameObject* pPlayer) { _player = Ref<GameObject>(pPlayer); }

  // Follows again, from where the player stands.
  void Play();
  // Freezes where it stands.
  void Stop();
  // Gone after pDuration seconds of game time, when the ball should have landed.
  void Reset(float pDuration);
  void Reset();

 private:
  Routine ResetAsync(float pDuration);

  Ref<Animator> _animator;
  Ref<AudioSource> _sfx;
  MorvinEngine::Design::MnCoroutine _resetRoutine{this};
  Ref<GameObject> _player;
};

class VkCannonball : public MorvinEngine::Physics::MnPredictableProjectileWithGravity {
 public:
  int Damages = 1;
  float BallRotationSpeed = 15;  // degrees of spin per second
  Ref<GameObject> Sprite;        // the ball's picture, spun in flight
  Color AttackColor = Color::White();
  Ref<SpriteRenderer> Shadow;

  template <typename F> static void Describe(F& f) {
    MnPredictableProjectileWithGravity::Describe(f);
    f.Field("Damages", &VkCannonball::Damages, {0, 10});
    f.Field("BallRotationSpeed", &VkCannonball::BallRotationSpeed, {-3600, 3600});
    f.Field("Sprite", &VkCannonball::Sprite);
    f.Field("AttackColor", &VkCannonball::AttackColor);
    f.Field("Shadow", &VkCannonball::Shadow);
  }

  Event<> OnExplode;

  void Awake() override;
  void OnTriggerEnter2D(Collider2D* pCollider) override;
  Vec3 ComputePosition(float pTime) override;

  // Hidden and inert.
  void Deactivate();
  void GetReadyToLaunch();
  void AquireTarget() {}
  bool IsReady() const;

 private:
  int _sign = 1;
  Ref<Collider2D> _collider;
  Ref<TrailRenderer> _trail;
  Ref<SpriteRenderer> _spriteRenderer;
  float _trailTime = 0;
};

class VkCannon : public Component {
 public:
  Ref<VkCannonball> CannonBall;
  Ref<GameObject> Pivot;  // the muzzle
  Ref<ParticleSystem> ShootFx;
  Ref<AudioSource> ShootSfx;
  Ref<AudioSource> CannonballImpact;
  std::vector<Ref<VkTarget>> Targets;  // by colour index
  float GoBackToNormalDelay = 0.5f;
  Ref<AudioSource> CannonMovingSfx;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Required("CannonBall", &VkCannon::CannonBall);
    f.Field("Pivot", &VkCannon::Pivot);
    f.Field("ShootFx", &VkCannon::ShootFx);
    f.Field("ShootSfx", &VkCannon::ShootSfx);
    f.Field("CannonballImpact", &VkCannon::CannonballImpact);
    f.Field("Targets", &VkCannon::Targets);
    f.Field("GoBackToNormalDelay", &VkCannon::GoBackToNormalDelay, {0, 10});
    f.Field("CannonMovingSfx", &VkCannon::CannonMovingSfx);
  }

  void Awake() override;
  void OnDestroy() override;

  VkTarget* Target() const { return _target.Get(); }

  // The marker follows the first player, whatever the count.
  void SetTargets(int pPlayerCount);
  void Rotate(float pAngle);
  float Angle() const;
  // Shows the marker, following the first player whatever the index.
  void SetTarget(int pPlayerIndex);
  // Freezes the marker and solves the ball's arc to it.
  void AcquireTarget();
  void Shoot();
  void CanonBallExplode();
  // Back to rest, marker gone.
  void Stop(float pMinAngle, float pMaxAngle, float pDuration);
  void GoBackToNormal(float pMinAngle, float pMaxAngle, float pDuration);

 private:
  Routine GoBackToNormalAsync(float pMinAngle, float pMaxAngle, float pDuration);
  Vec3 Muzzle() const;

  float _cannonballHeight = 1;
  MorvinEngine::Design::MnCoroutine _goBack{this};
  Ref<VkTarget> _target;
};
