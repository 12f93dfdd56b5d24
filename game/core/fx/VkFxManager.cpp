/*
 * Takes effects out of pools set in content and places them. Spawn leaves the effect unplayed for
 * its caller to tint or start, while the wall-shot method builds on Spawn and starts particles and
 * sound itself.
 */
#include "game/core/fx/VkFxManager.h"

#include "game/core/fx/VkPooledFx.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"

VkPooledFx* VkFxManager::Spawn(const Pool& pPool, Vec3 pPosition) {
  MorvinEngine::Design::MnPool* pool = pPool.Get();
  GameObject* g = pool ? pool->Spawn() : nullptr;
  if (!g) {
    Log::Warning("VkFxManager: no free effect in the pool");
    return nullptr;
  }
  auto* fx = g->GetComponent<VkPooledFx>();
  if (!fx) {
    Log::Warning("VkFxManager: the pooled object " + g->name + " is not an effect");
    g->SetActive(false);
    return nullptr;
  }
  g->GetTransform().SetPosition(pPosition);
  return fx;
}

void VkFxManager::ReserveChickenFxs(int pChickens) {
  for (const Pool* p : {&ChickenAlertFxs, &ChickenGroundExplosionFxs, &ChickenExplosionFxs})
    if (MorvinEngine::Design::MnPool* pool = p->Get()) pool->Reserve(pChickens);
}

VkPooledFx* VkFxManager::SpawnWallShotImpaxFx(Vec3 pPosition) {
  // Only the side is taken from x: with WallBorder 10, a shot at x = -3 shows at x = -10 and one
  // at x = 4 at x = 10, with y and z kept.
  Vec3 at(pPosition.x < 0 ? -WallBorder : WallBorder, pPosition.y, pPosition.z);
  VkPooledFx* fx = Spawn(ShotImpactFx, at);
  if (!fx) return nullptr;
  fx->Play();
  if (auto* sound = fx->GetComponent<AudioSource>()) sound->Play();
  return fx;
}

VK_REGISTER_TYPE(VkFxManager);
