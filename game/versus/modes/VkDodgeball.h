#pragma once
// A dodgeball fired straight across the arena by a cannon on stilts: it costs the first player
// it meets a heart and is gone at the far wall. Bots see it as an obstacle.
#include "game/bots/VkBotInterfaces.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

class VkPlayer;

class VkDodgeball : public Component, public VkIObstacle {
 public:
  float _speed = 6;
  float _radius = 0.4f;
  float _offset = 0.4f;
  Vec2 _size{};
  Color _attackColor = Color::White();
  Ref<TrailRenderer> _trailRenderer;
  Ref<GameObject> _rotatingObject;  // the spinning sprite
  float _rotatingSpeed = 360;
  bool _isCoop = false;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Speed", &VkDodgeball::_speed);
    f.Field("Radius", &VkDodgeball::_radius);
    f.Field("Offset", &VkDodgeball::_offset);
    f.Field("Size", &VkDodgeball::_size);
    f.Field("AttackColor", &VkDodgeball::_attackColor);
    f.Field("TrailRenderer", &VkDodgeball::_trailRenderer);
    f.Field("RotatingObject", &VkDodgeball::_rotatingObject);
    f.Field("RotatingSpeed", &VkDodgeball::_rotatingSpeed);
    f.Field("IsCoop", &VkDodgeball::_isCoop);
  }

  // Raised before a versus ball hurts a player.
  Event<VkPlayer*> OnShootPlayer;

  void Shoot(Vec3 pPosition, int pDirection, int pVerticalDirection);
  void Deactivate();
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(Collider2D* pCollider) override;
  void OnTriggerExit2D(Collider2D* pCollider) override;

  int Direction() const { return _direction; }
  int VerticalDirection() const { return _verticalDirection; }

  bool IsActive() const override { return _isActive; }
  Vec2 Position() const override { return GetTransform().Position().XY(); }
  Vec2 LookDirection() const override {
    return Vec2(static_cast<float>(_direction), static_cast<float>(_verticalDirection));
  }
  Vec2 Size() const override { return _size; }
  float Radius() const override { return _radius; }
  bool Intersects(const VkBot& pBot) const override;

 private:
  bool _isActive = false;
  int _direction = 0;
  int _verticalDirection = 0;
  float _spin = 0;
};

class VkDodgeballCannon : public Component {
 public:
  Ref<GameObject> _shootTransform;  // the muzzle
  int _direction = 1;
  Ref<AudioSource> _sfx;
  Ref<ParticleSystem> _vfx;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("ShootTransform", &VkDodgeballCannon::_shootTransform);
    f.Field("Direction", &VkDodgeballCannon::_direction);
    f.Field("Sfx", &VkDodgeballCannon::_sfx);
    f.Field("Vfx", &VkDodgeballCannon::_vfx);
  }

  void Shoot(VkDodgeball* pDodgeball, int pVerticalDirection);
};
