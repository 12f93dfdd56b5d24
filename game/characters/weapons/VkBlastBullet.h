#pragma once
// A bullet that goes off on the spot: its sprite grows white from a first scale to its range,
// turns black and stays a moment, while its sound (left behind where it went off), its particles
// and its two hit colliders play their part. The area explosions of the modes and the cats' blast
// are made of it.
#include "game/characters/weapons/VkBullet.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

class VkBlastBullet : public VkBullet {
 public:
  float _explosionDuration = 0.2f;
  float _explosionStayDuration = 0.3f;
  float _startRange = 1;
  float _range = 1;
  Ref<SpriteRenderer> _explosionSprite;
  Ref<Collider2D> _explosionCollider;
  Ref<Collider2D> _playerExplosionCollider;
  Ref<AudioSource> _sfx;
  Ref<ParticleSystem> _fx;

  template <typename F> static void Describe(F& f) {
    VkBullet::Describe(f);
    f.Field("ExplosionDuration", &VkBlastBullet::_explosionDuration, {0, 60});
    f.Field("ExplosionStayDuration", &VkBlastBullet::_explosionStayDuration, {0, 60});
    f.Field("StartRange", &VkBlastBullet::_startRange, {0, 50});
    f.Field("Range", &VkBlastBullet::_range, {0, 50});
    f.Field("ExplosionSprite", &VkBlastBullet::_explosionSprite);
    f.Field("ExplosionCollider", &VkBlastBullet::_explosionCollider);
    f.Field("PlayerExplosionCollider", &VkBlastBullet::_playerExplosionCollider);
    f.Field("Sfx", &VkBlastBullet::_sfx);
    f.Field("Fx", &VkBlastBullet::_fx);
  }

  void FixedUpdate() override {}

 protected:
  // The blast on scaled time, from its sprite at pFirstScale; the object then goes back to its
  // pool.
  Routine Blast(float pFirstScale);
  void SetBlastColliders(bool pOn);
  // After each frame the blast waits, growing or staying.
  virtual void OnBlastFrame() {}
};
