#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Resources.h"

// Physics tuning: jump impulses by jump index, the jetpack burst, the bullet bounce and the cats.
class VkForcesData : public DataAsset {
 public:
  std::vector<float> JumpForces;
  float JetpackForce = 0;
  Vec2 BulletWallImpulseForce{0, 0};
  float CatJumpForce = 0;
  float CatSpeed = 0;

  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("JumpForces", &VkForcesData::JumpForces, {0, 100});
    f.Field("JetpackForce", &VkForcesData::JetpackForce, {0, 100});
    f.Field("BulletWallImpulseForce", &VkForcesData::BulletWallImpulseForce);
    f.Field("CatJumpForce", &VkForcesData::CatJumpForce, {0, 100});
    f.Field("CatSpeed", &VkForcesData::CatSpeed, {0, 100});
  }
};
