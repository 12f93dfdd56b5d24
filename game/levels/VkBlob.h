#pragma once
// The blob of the blob level mode: launched from a side, it travels diagonally, bounces off the
// ground and, once inside the arena, off the walls, growing while its sound rises, and pops when
// its time is up or on the first player it touches.
#include <optional>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

class VkBlob : public Component {
 public:
  float _scaleMin = 0.5f;
  float _scaleMax = 2;
  Ref<AudioSource> _loopSfx;
  float _pitchMin = 1;
  float _pitchMax = 2;
  float _speed = 3;
  int _wallLayer = 9;
  int _groundLayer = 8;
  int _playerLayer = 10;
  Ref<SpriteRenderer> _renderer;
  Ref<SpriteRenderer> _shadow;
  std::vector<Ref<Collider2D>> _colliders;
  Color _atqColor = Color::White();
  Ref<AudioSource> _attackSfx;
  Ref<AudioSource> _popSfx;
  Ref<ParticleSystem> _explodeVfx;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("ScaleMin", &VkBlob::_scaleMin, {0, 20});
    f.Field("ScaleMax", &VkBlob::_scaleMax, {0, 20});
    f.Field("LoopSfx", &VkBlob::_loopSfx);
    f.Field("PitchMin", &VkBlob::_pitchMin, {0.1, 4});
    f.Field("PitchMax", &VkBlob::_pitchMax, {0.1, 4});
    f.Field("Speed", &VkBlob::_speed, {0, 50});
    f.Field("WallLayer", &VkBlob::_wallLayer, {0, 31});
    f.Field("GroundLayer", &VkBlob::_groundLayer, {0, 31});
    f.Field("PlayerLayer", &VkBlob::_playerLayer, {0, 31});
    f.Field("Renderer", &VkBlob::_renderer);
    f.Field("Shadow", &VkBlob::_shadow);
    f.Field("Colliders", &VkBlob::_colliders);
    f.Field("AtqColor", &VkBlob::_atqColor);
    f.Field("AttackSfx", &VkBlob::_attackSfx);
    f.Field("PopSfx", &VkBlob::_popSfx);
    f.Field("ExplodeVfx", &VkBlob::_explodeVfx);
  }

  // Hidden, still and harmless.
  void Init();
  void EnableColliders(bool pEnable);
  // From pStartPosition (local) towards the middle and upwards, popping after pDuration seconds.
  void Launch(Vec3 pStartPosition, float pDuration);
  void Explode();

  void FixedUpdate() override;
  void OnTriggerEnter2D(Collider2D* pCollider) override;
  void OnTriggerExit2D(Collider2D* pCollider) override;

  Vec2 Direction() const { return _direction; }
  bool IsIn() const { return _isIn; }
  float Duration() const { return _duration; }

 private:
  Routine GrowAsync();
  void SetScale(float pScale);

  float _duration = 0;
  Vec2 _direction{};
  bool _isIn = false;
  MorvinEngine::Design::MnCoroutine _growth{this};
};
