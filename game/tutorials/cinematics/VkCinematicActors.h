#pragma once
// Small actors of the cinematic scenes: a dancing crowd member, a guru whose animation events
// drive a patient and a servant, and a grenade thrown on a ballistic arc that bursts on contact.
#include "engine/physics/MnPredictableProjectile.h"
#include "game/levels/VkArenaProps.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

class VkCrowd : public Component {
 public:
  static inline const int DANCE_STATE = Animator::StringToHash("DANCE");

  float _normalizedStartTime = 0;
  Ref<Animator> _animator;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("NormalizedStartTime", &VkCrowd::_normalizedStartTime, {0, 1});
  }
  // Dances from its own point of the dance, so that a crowd does not move as one.
  void Awake() override;
};

class VkGuru : public Component {
 public:
  static inline const int STOP = Animator::StringToHash("STOP");

  Ref<Animator> _patientAnimator;
  Ref<Animator> _servantAnimator;
  Ref<ParticleSystem> _scepterFx;
  Ref<ParticleSystem> _transfoFx;
  Ref<AudioSource> _scepterSfx;
  Ref<AudioSource> _transfoSfx;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("PatientAnimator", &VkGuru::_patientAnimator);
    f.Field("ServantAnimator", &VkGuru::_servantAnimator);
    f.Field("ScepterFx", &VkGuru::_scepterFx);
    f.Field("TransfoFx", &VkGuru::_transfoFx);
    f.Field("ScepterSfx", &VkGuru::_scepterSfx);
    f.Field("TransfoSfx", &VkGuru::_transfoSfx);
  }

  // Animation events.
  void StopPatient();
  void StartServant();
  void PlayScepter();
  void PlayTransfo();
};

class VkGrenade : public Component {
 public:
  Ref<ParticleSystem> _explosionFx;
  Ref<AudioSource> _explosionSfx;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("ExplosionFx", &VkGrenade::_explosionFx);
    f.Field("ExplosionSfx", &VkGrenade::_explosionSfx);
  }

  // Ready to be thrown again: collider and sprite on, spinning.
  void Reset();
  bool HasExploded() const { return _exploded; }

  void Awake() override;
  void OnTriggerEnter2D(Collider2D* pOther) override;

 private:
  Ref<BoxCollider2D> _boxCollider;
  Ref<SpriteRenderer> _sprite;
  Ref<MorvinEngine::Physics::MnPredictableProjectile> _projectile;
  Ref<VkRotatingObject> _rotatingObject;
  bool _exploded = false;
};
