#pragma once
#include "engine/physics/MnProjectileBase.h"

namespace MorvinEngine::Physics {

// An arc from a launch angle, a launch velocity and a gravity of its own.
class MnProjectile : public MnProjectileBase {
 public:
  float Angle = 45;  // degrees
  Vec3 InitialSpeed{1, 1, 1};
  float Gravity = 10;

  template <typename F> static void Describe(F& f) {
    MnProjectileBase::Describe(f);
    f.Field("Angle", &MnProjectile::Angle, {-360, 360});
    f.Field("InitialSpeed", &MnProjectile::InitialSpeed);
    f.Field("Gravity", &MnProjectile::Gravity, {0, 100});
  }
  Vec3 ComputePosition(float pTime) override;
};

}  // namespace MorvinEngine::Physics
