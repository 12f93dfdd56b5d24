#pragma once
// A dodgeball fired straight across the arena by a cannon on stilts: it costs the first player
// it meets a heart and is gone at the far wall. Bots see it as an obstacle. The pair of cannons
// that fire them serves the versus mode and the story levels' mode alike.
#include <vector>

#include "engine/design/MnPool.h"
#include "game/bots/VkBotInterfaces.h"
#include "game/levels/VkRotatingObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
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
  Ref<VkRotatingObject> _rotatingObject;  // the spinning sprite
  float _rotatingSpeed = 360;
  bool _isCoop = false;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Speed", &VkDodgeball::_speed, {0, 100});
    f.Field("Radius", &VkDodgeball::_radius, {0, 10});
    f.Field("Offset", &VkDodgeball::_offset);
    f.Field("Size", &VkDodgeball::_size);
    f.Field("AttackColor", &VkDodgeball::_attackColor);
    f.Field("TrailRenderer", &VkDodgeball::_trailRenderer);
    f.Field("RotatingObject", &VkDodgeball::_rotatingObject);
    f.Field("RotatingSpeed", &VkDodgeball::_rotatingSpeed, {-3600, 3600});
    f.Field("IsCoop", &VkDodgeball::_isCoop);
  }

  // Raised before a versus ball hurts a player.
  Event<VkPlayer*> OnShootPlayer;

  void Shoot(Vec3 pPosition, int pDirection, int pVerticalDirection);
  void Deactivate();
  // Where the burst of its hit comes from.
  void SetExplosionPool(const Ref<MorvinEngine::Design::MnPool>& pPool) { _explosionPool = pPool; }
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
  Ref<MorvinEngine::Design::MnPool> _explosionPool;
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
    f.Field("Direction", &VkDodgeballCannon::_direction, {-1, 1});
    f.Field("Sfx", &VkDodgeballCannon::_sfx);
    f.Field("Vfx", &VkDodgeballCannon::_vfx);
  }

  void Shoot(VkDodgeball* pDodgeball, int pVerticalDirection);
};

// Two cannons on stilts, one at each side wall, that move between their heights at mirrored
// indices, warn with a line sweeping across the arena at their height and each fire a ball. The
// modes that use them hold them as a base and run the cycle in their own routines.
class VkDodgeballCannons {
 public:
  static constexpr int LEGS_COUNT = 2;

  Ref<MorvinEngine::Design::MnPool> _dodgeballPool;
  std::vector<float> _yPositions{0.5f, 2, 3.5f};   // the cannon heights, by height index
  std::vector<float> _legsHeights{0.5f, 2, 3.5f};  // the stilt height at each
  float _delay = 0.5f;                             // each pause, and the warning's sweep
  Ref<VkDodgeballCannon> _leftCannon;
  Ref<VkDodgeballCannon> _rightCannon;
  std::vector<Ref<SpriteRenderer>> _leftLegs;
  std::vector<Ref<SpriteRenderer>> _rightLegs;
  std::vector<Ref<AudioSource>> _moveSfxs;
  std::vector<Ref<AudioSource>> _stopSfxs;
  std::vector<Ref<AudioSource>> _alterSfxs;
  std::vector<Ref<LineRenderer>> _alterRenders;  // the left and the right warning
  float _lineBorder = 5;
  Ref<MorvinEngine::Design::MnPool> _explosionFxPool;  // the bursts of the balls' hits

  template <typename F> static void DescribeCannons(F& f) {
    f.Required("DodgeballPool", &VkDodgeballCannons::_dodgeballPool);
    f.Field("YPositions", &VkDodgeballCannons::_yPositions);
    f.Field("LegsHeights", &VkDodgeballCannons::_legsHeights);
    f.Field("Delay", &VkDodgeballCannons::_delay, {0, 10});
    f.Required("LeftCannon", &VkDodgeballCannons::_leftCannon);
    f.Required("RightCannon", &VkDodgeballCannons::_rightCannon);
    f.Field("LeftLegs", &VkDodgeballCannons::_leftLegs);
    f.Field("RightLegs", &VkDodgeballCannons::_rightLegs);
    f.Field("MoveSfxs", &VkDodgeballCannons::_moveSfxs);
    f.Field("StopSfxs", &VkDodgeballCannons::_stopSfxs);
    f.Field("AlterSfxs", &VkDodgeballCannons::_alterSfxs);
    f.Field("AlterRenders", &VkDodgeballCannons::_alterRenders);
    f.Field("LineBorder", &VkDodgeballCannons::_lineBorder, {0, 20});
    f.Field("ExplosionFxPool", &VkDodgeballCannons::_explosionFxPool);
  }

  virtual ~VkDodgeballCannons() = default;

  // The bots' way of seeing a ball's height: -1 below the middle height, 0 at it, 1 above.
  static int VerticalDirection(int pHeightIndex, int pPositionsCount);

  int CurrentPosition() const { return _currentPosition; }
  int Sign() const { return _sign; }
  int PositionsCount() const { return _positionsCount; }

 protected:
  // The left cannon at the lowest height, the right one at the highest.
  void PlaceAtEnds();
  // Move, pause, warn, pause, fire, pause, then on to the next heights, back and forth, each
  // move taking pMoveDuration seconds.
  Routine CycleAsync(float pMoveDuration);
  // A move to height index c: the start is where the cannons stand, the move sounds play.
  void BeginMove(int pIndex);
  // Part of the way: f from 1 at the start down to 0 at the targets.
  void ApplyMove(float pFraction);
  // The exact targets; the stop sounds play.
  void EndMove();
  void HideWarnings();
  // A ball just fired.
  virtual void OnBallFired(VkDodgeball*) {}

  int _currentPosition = 1;  // the left cannon's next height; the right one's is mirrored
  int _positionsCount = 0;
  int _sign = 1;

 private:
  void PlaceCannon(VkDodgeballCannon* pCannon, float pY);
  void SetLegs(const std::vector<Ref<SpriteRenderer>>& pLegs, float pHeight);
  static void PlayAll(const std::vector<Ref<AudioSource>>& pSources);
  LineRenderer* Line(size_t pIndex) const;
  void Fire(VkDodgeballCannon* pCannon, int pVerticalDirection);

  struct Move {
    float leftFrom = 0, leftTo = 0, rightFrom = 0, rightTo = 0;
    float leftLegsFrom = 0, leftLegsTo = 0, rightLegsFrom = 0, rightLegsTo = 0;
  } _move;
};
