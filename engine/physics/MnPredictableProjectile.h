#pragma once
#include <string>

#include "engine/physics/MnProjectileBase.h"
#include "platform/core/Object.h"

namespace MorvinEngine::Physics {

// What both arcs to a target share: the target, the apex height, the solved arc and its path.
class MnTargetedProjectile : public MnProjectileBase {
 public:
  Ref<GameObject> TargetTransform;  // a moving target; wins over TargetPosition
  Vec3 TargetPosition{};
  float Height = 1;  // apex above the start

  template <typename F> static void Describe(F& f) {
    MnProjectileBase::Describe(f);
    f.Field("TargetTransform", &MnTargetedProjectile::TargetTransform);
    f.Field("TargetPosition", &MnTargetedProjectile::TargetPosition);
    f.Field("Height", &MnTargetedProjectile::Height, {0, 100});
  }

  Vec3 Target() const;
  float Range() const { return _range; }
  float OffsetHeight() const { return _offsetHeight; }
  float Angle() const { return _angle; }
  Vec2 InitialSpeed() const { return _initialSpeed; }
  Vec3 Direction() const { return _direction; }

  Vec3 ComputePosition(float pTime) override;

 protected:
  float _range = 1;
  float _offsetHeight = 0;
  float _angle = 45;  // radians once solved
  Vec2 _initialSpeed{10, 10};
  float _gravity = 0;
  Vec3 _direction{};
};

// The arc that leaves the start, peaks at the given height and meets the target after the time of flight.
class MnPredictableProjectile : public MnTargetedProjectile {
 public:
  float TimeOfFlight = 1;  // seconds

  MnPredictableProjectile() { _gravity = 10; }

  template <typename F> static void Describe(F& f) {
    MnTargetedProjectile::Describe(f);
    f.Field("TimeOfFlight", &MnPredictableProjectile::TimeOfFlight, {0.01, 60});
  }

  float Gravity() const { return _gravity; }

  void ComputeParameters() override;
};

// The arc over the given height to the target under the global 2D gravity; the time of flight follows.
class MnPredictableProjectileWithGravity : public MnTargetedProjectile {
 public:
  float GravityScale = 1;

  template <typename F> static void Describe(F& f) {
    MnTargetedProjectile::Describe(f);
    f.Field("GravityScale", &MnPredictableProjectileWithGravity::GravityScale, {0, 10});
  }

  float TimeOfFlight() const { return _timeOfFlight; }

  void ComputeParameters() override;

 protected:
  float _timeOfFlight = 0;
};

}  // namespace MorvinEngine::Physics
