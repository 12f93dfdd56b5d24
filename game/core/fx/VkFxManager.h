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

  // Every pool must be set in content: an arena without one shows no effect where it is used.
  template <typename F> static void Describe(F& f) {
    MnSingletonComponent<VkFxManager>::Describe(f);
    f.Required("DeathFxs", &VkFxManager::DeathFxs);
    f.Required("CqcFxs", &VkFxManager::CqcFxs);
    f.Required("RangeImpactFxs", &VkFxManager::RangeImpactFxs);
    f.Required("CannonballFxs", &VkFxManager::CannonballFxs);
    f.Required("ChickenAlertFxs", &VkFxManager::ChickenAlertFxs);
    f.Required("ChickenGroundExplosionFxs", &VkFxManager::ChickenGroundExplosionFxs);
    f.Required("ChickenExplosionFxs", &VkFxManager::ChickenExplosionFxs);
    f.Required("ShotImpactFx", &VkFxManager::ShotImpactFx);
    f.Required("SmokeFxs", &VkFxManager::SmokeFxs);
    f.Required("DashSmokeFxs", &VkFxManager::DashSmokeFxs);
    f.Required("JumpSmokeFxs", &VkFxManager::JumpSmokeFxs);
    f.Field("WallBorder", &VkFxManager::WallBorder, {0, 100});
  }

  // The wall effect on the side of the shot (x of 0 counts as the right), with its sound.
  // None when the pool gives nothing.
  VkPooledFx* SpawnWallShotImpaxFx(Vec3 pPosition);

  // Takes an effect from the pool and places it, not yet played. None when the pool is missing,
  // has nothing free, or gives an object that is not an effect (sent back to the pool).
  static VkPooledFx* Spawn(const Pool& pPool, Vec3 pPosition);

  // The chickens' alert and explosion pools made large enough for pChickens at once: the arenas
  // start them empty, for the rounds and levels without chickens.
  void ReserveChickenFxs(int pChickens);
};
