#pragma once
// The pools of effects that fighters, bullets and hazards spawn.
#include "engine/design/MnPool.h"
#include "engine/design/MnSingleton.h"

class VkPooledFx;

class VkFxManager : public MorvinEngine::Design::MnSingletonComponent<VkFxManager> {
 public:
  using Pool = Ref<MorvinEngine::Design::MnPool>;
  Pool DeathFxs;
  Pool CqcFxs;
  Pool RangeImpactFxs;
  Pool CannonballFxs;
  Pool ChickenAlertFxs;
  Pool ChickenGroundExplosionFxs;
  Pool ChickenExplosionFxs;
  Pool ShotImpactFx;
  Pool SmokeFxs;
  Pool DashSmokeFxs;
  Pool JumpSmokeFxs;
  float WallBorder = 10;

  template <typename F> static void Describe(F& f) {
    MnSingletonComponent<VkFxManager>::Describe(f);
    f.Field("DeathFxs", &VkFxManager::DeathFxs);
    f.Field("CqcFxs", &VkFxManager::CqcFxs);
    f.Field("RangeImpactFxs", &VkFxManager::RangeImpactFxs);
    f.Field("CannonballFxs", &VkFxManager::CannonballFxs);
    f.Field("ChickenAlertFxs", &VkFxManager::ChickenAlertFxs);
    f.Field("ChickenGroundExplosionFxs", &VkFxManager::ChickenGroundExplosionFxs);
    f.Field("ChickenExplosionFxs", &VkFxManager::ChickenExplosionFxs);
    f.Field("ShotImpactFx", &VkFxManager::ShotImpactFx);
    f.Field("SmokeFxs", &VkFxManager::SmokeFxs);
    f.Field("DashSmokeFxs", &VkFxManager::DashSmokeFxs);
    f.Field("JumpSmokeFxs", &VkFxManager::JumpSmokeFxs);
    f.Field("WallBorder", &VkFxManager::WallBorder);
  }

  // The wall effect on the side of the shot (x of 0 counts as the right), with its sound.
  // None when the pool gives nothing.
  VkPooledFx* SpawnWallShotImpaxFx(Vec3 pPosition);

  // Takes an effect from the pool and places it, not yet played. None when the pool is missing,
  // has nothing free, or gives an object that is not an effect (sent back to the pool).
  static VkPooledFx* Spawn(const Pool& pPool, Vec3 pPosition);
};
