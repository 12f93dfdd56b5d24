#pragma once
// Base of every projectile and area hit: flies straight at a constant speed each fixed step,
// hits characters on the character layers and stops at walls.
#include <string>

#include "game/core/settings/VkEnums.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"

class VkCharacter;

class VkBullet : public Component {
 public:
  Ref<TrailRenderer> _trail;
  Color _trailColor = Color::White();
  bool _returnToPoolOnTouch = true;  // a hit on a fighter or a tagged wall ends the flight
  float _halfSize = 0;               // the launch point is moved this far ahead
  bool _triggerOnEnter = false;      // tagged walls are detected by trigger contact

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Trail", &VkBullet::_trail);
    f.Field("TrailColor", &VkBullet::_trailColor);
    f.Field("ReturnToPoolOnTouch", &VkBullet::_returnToPoolOnTouch);
    f.Field("HalfSize", &VkBullet::_halfSize, {0, 10});
    f.Field("TriggerOnEnter", &VkBullet::_triggerOnEnter);
  }

  virtual E_DeathType DeathType() const { return E_DeathType::Bullet; }

  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(Collider2D* pCollider) override;
  void OnTriggerExit2D(Collider2D* pCollider) override;

  virtual void SetBulletColor(Color pColor);
  void SetTrailColor(Color pColor);
  // Starts a flight from pStart in pDirection (-1 or 1). pDistance is used by the bullets that
  // have a range.
  virtual void Launch(VkCharacter* pCharacter, Color pAttackColor, int pDamages, float pSpeed, int pDirection,
                      Vec3 pStart, const std::string& pOpponent, float pDistance);
  // Switches the object off and moves it last among its siblings (back to its pool).
  virtual void ReturnToPool();
  virtual bool CanTouch(VkCharacter* pCharacter);
  virtual void TouchWall(bool pPlayEffects);
  virtual void TouchCharacter(VkCharacter* pCharacter);
  virtual void SpawnImpactVfx(Vec3 pPosition);
  virtual void Deactivate(bool pTouchWall, bool pEnableCollider);

  VkCharacter* Character() const;
  void SetCharacter(VkCharacter* pCharacter);
  SpriteRenderer* BulletSprite() const { return _bulletSprite.Get(); }
  int Direction() const { return _direction; }
  int Damages() const { return _damages; }
  float Speed() const { return _speed; }
  void SetSpeed(float pSpeed) { _speed = pSpeed; }
  Color AttackColor() const { return _attackColor; }
  const std::string& Opponent() const { return _opponent; }

 protected:
  // The base contact rule: hit a character on a character layer, stop at a tagged wall.
  void BaseTriggerEnter(Collider2D* pCollider);
  void BaseTriggerExit(Collider2D* pCollider);
  void SpawnImpactSfx();
  // Moves the bullet pDistance along its heading over this fixed step: a simulated body is given the
  // velocity that carries it there (the step moves it, and keeps its broad-phase box ahead of it), an
  // object without one is moved at once. Zero lets go of the body, stopped once.
  void Advance(float pDistance);
  // Stops the body and lets it go: what it is given next (gravity, an impulse) is its own.
  void StopBody();

  Ref<VkCharacter> _character;
  Ref<Rigidbody2D> _body;
  bool _drivesBody = false;  // the body moves at the velocity Advance gave it
  Ref<SpriteRenderer> _bulletSprite;
  int _damages = 0;
  float _speed = 1;
  int _direction = 0;
  Color _attackColor = Color::White();
  std::string _opponent;
  Color _enabledColor = Color::White();
  Color _disabledColor = Color::White();
  Vec2 _ownScale{1, 1};  // its size as authored, whatever squashes the fighter holding it
};
