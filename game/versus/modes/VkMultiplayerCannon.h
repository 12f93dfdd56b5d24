#pragma once
// The arena cannons of the countdown modes: each turns as a countdown runs out and fires a ball
// at every fighter who lost it. The balls are placed with the cannon and reused at every resolve.
#include <vector>

#include "engine/physics/MnPredictableProjectile.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

class VkPlayer;

class VkMultiplayerCannonball : public MorvinEngine::Physics::MnPredictableProjectile {
 public:
  Ref<AudioSource> _cannonballImpactSfx;
  float _ballRotationSpeed = 15;  // degrees per second, clockwise
  Ref<GameObject> _spriteTransform;
  Ref<AudioSource> _targetSfx;  // on the landing marker
  Ref<SpriteRenderer> _targetSpriteRenderer;
  bool _changeInvincible = true;  // the hit lifts the target's invincibility
  Color _attackColor = Color::White();

  template <typename F> static void Describe(F& f) {
    MnPredictableProjectile::Describe(f);
    f.Field("CannonballImpactSfx", &VkMultiplayerCannonball::_cannonballImpactSfx);
    f.Field("BallRotationSpeed", &VkMultiplayerCannonball::_ballRotationSpeed, {-3600, 3600});
    f.Field("SpriteTransform", &VkMultiplayerCannonball::_spriteTransform);
    f.Field("TargetSfx", &VkMultiplayerCannonball::_targetSfx);
    f.Field("TargetSpriteRenderer", &VkMultiplayerCannonball::_targetSpriteRenderer);
    f.Field("ChangeInvincible", &VkMultiplayerCannonball::_changeInvincible);
    f.Field("AttackColor", &VkMultiplayerCannonball::_attackColor);
  }

  // The impact sound and the marker move to the scene root; the ball waits switched off.
  void Awake() override;

  // Arcs from where the ball stands to where the target stands now, and marks the landing.
  void Shoot(Vec3 pPosition, VkPlayer* pPlayer);
  // Spins the ball and puts it, in world space, on the arc at pTime after the shot.
  Vec3 ComputePosition(float pTime) override;
  // Lands on the target: one heart, through its invincibility when the ball lifts it.
  void Explode();

  VkPlayer* Target() const { return _player.Get(); }

 private:
  Ref<VkPlayer> _player;
};

class VkMultiplayerCannon : public Component {
 public:
  std::vector<Ref<VkMultiplayerCannonball>> Cannonballs;
  Ref<GameObject> Pivot;  // the muzzle
  Ref<ParticleSystem> ShootFx;
  Ref<AudioSource> ShootSfx;
  Ref<AudioSource> CannonMovingSfx;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Cannonballs", &VkMultiplayerCannon::Cannonballs);
    f.Required("Pivot", &VkMultiplayerCannon::Pivot);
    f.Field("ShootFx", &VkMultiplayerCannon::ShootFx);
    f.Field("ShootSfx", &VkMultiplayerCannon::ShootSfx);
    f.Field("CannonMovingSfx", &VkMultiplayerCannon::CannonMovingSfx);
  }

  void Reset() { _count = 0; }
  // Under a mirrored mount the turn is mirrored too, so both cannons of an arena turn alike.
  void Rotate(float pRotationZ);
  // The next ball, from the muzzle at the target; the blast and its sound on the first shot
  // since Reset only. None when the cannon has no ball left.
  VkMultiplayerCannonball* Shoot(VkPlayer* pTarget, float pShotDuration);
  int Count() const { return _count; }

 private:
  int _count = 0;
};
