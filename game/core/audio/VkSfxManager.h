#pragma once
// The pools of short sounds that bullets and hazards spawn, place and play.
#include "engine/design/MnPool.h"
#include "engine/design/MnSingleton.h"

class AudioSource;

class VkSfxManager : public MorvinEngine::Design::MnSingletonComponent<VkSfxManager> {
 public:
  Ref<MorvinEngine::Design::MnPool> ImpactSfx;
  Ref<MorvinEngine::Design::MnPool> CatSfx;
  Ref<MorvinEngine::Design::MnPool> ChickenSfx;
  Ref<MorvinEngine::Design::MnPool> ChickenApparitionSfx;

  template <typename F> static void Describe(F& f) {
    MnSingletonComponent<VkSfxManager>::Describe(f);
    f.Field("ImpactSfx", &VkSfxManager::ImpactSfx);
    f.Field("CatSfx", &VkSfxManager::CatSfx);
    f.Field("ChickenSfx", &VkSfxManager::ChickenSfx);
    f.Field("ChickenApparitionSfx", &VkSfxManager::ChickenApparitionSfx);
  }

  // Takes a sound from the pool, places it and plays it at a pitch from 0.9 to 1.1. None when
  // the pool is missing or has nothing free.
  static AudioSource* PlayFrom(const Ref<MorvinEngine::Design::MnPool>& pPool, Vec3 pPosition);
};
