#pragma once
#include <string>

#include "engine/physics/MnProjectileBase.h"
#include "platform/core/Object.h"

namespace MorvinEngine::Physics {

// The arc that leaves the start, peaks at the given height and meets the target after the time of flight.
class MnPredictableProjectile : public MnProjectileBase {
 public:
  Ref<GameObject> TargetTransform;  // a moving target; wins over TargetPosition
  Vec3 TargetPosition{};
  float Height = 1;        // apex above the start
  float TimeOfFlight = 1;  // seconds

  template <typename F> static void Describe(F& f) {
    MnProjectileBase::Describe(f);
    f.Field("TargetTransform", &MnPredictableProjectile::TargetTransform);
    f.Field("TargetPosition", &MnPredictableProjectile::TargetPosition);
    f.Field("Height", &MnPredictableProjectile::Height);
    f.Field("TimeOfFlight", &MnPredictableProjectile::TimeOfFlight);
  }

  Vec3 Target() const;
  float Range() const { return _range; }
  float OffsetHeight() const { return _offsetHeight; }
  float Angle() const { return _angle; }
  Vec2 InitialSpeed() const { return _initialSpeed; }
  float Gravity() const { return _gravity; }
  Vec3 Direction() const { return _direction; }

  void ComputeParameters() override;
  Vec3 ComputePosition(float pTime) override;

 protected:
  float _range = 1;
  float _offsetHeight = 0;
  float _angle = 45;  // radians once solved
  Vec2 _initialSpeed{10, 10};
  float _gravity = 10;
  Vec3 _direction{};
};

// The arc over the given height to the target under the global 2D gravity; the time of flight follows.
class MnPredictableProjectileWithGravity : public MnProjectileBase {
 public:
  Ref<GameObject> TargetTransform;
  Vec3 TargetPosition{};
  float Height = 1;
  float GravityScale = 1;

  template <typename F> static void Describe(F& f) {
    MnProjectileBase::Describe(f);
    f.Field("TargetTransform", &MnPredictableProjectileWithGravity::TargetTransform);
    f.Field("TargetPosition", &MnPredictableProjectileWithGravity::TargetPosition);
    f.Field("Height", &MnPredictableProjectileWithGravity::Height);
    f.Field("GravityScale", &MnPredictableProjectileWithGravity::GravityScale);
  }

  Vec3 Target() const;
  float Range() const { return _range; }
  float OffsetHeight() const { return _offsetHeight; }
  float Angle() const { return _angle; }
  Vec2 InitialSpeed() const { return _initialSpeed; }
  float TimeOfFlight() const { return _timeOfFlight; }
  Vec3 Direction() const { return _direction; }

  void ComputeParameters() override;
  Vec3 ComputePosition(float pTime) override;

 protected:
  float _range = 1;
  float _offsetHeight = 0;
  float _angle = 45;
  Vec2 _initialSpeed{10, 10};
  float _timeOfFlight = 0;
  Vec3 _direction{};
  float _gravity = 0;
};

}  // namespace MorvinEngine::Physics
