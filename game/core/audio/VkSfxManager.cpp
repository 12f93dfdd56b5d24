/*
 * Spawns an object from a pool, finds its audio source, moves it into place and plays it at a
 * freshly drawn pitch.
 */
#include "game/core/audio/VkSfxManager.h"

#include "engine/design/MnPooledSfx.h"
#include "game/core/audio/VkSfxPlayers.h"
#include "platform/core/Log.h"

AudioSource* VkSfxManager::PlayFrom(const Ref<MorvinEngine::Design::MnPool>& pPool, Vec3 pPosition) {
  MorvinEngine::Design::MnPool* pool = pPool.Get();
  GameObject* g = pool ? pool->Spawn() : nullptr;
  if (!g) {
    Log::Warning("VkSfxManager: no free sound in the pool");
    return nullptr;
  }
  auto* pooled = g->GetComponent<MorvinEngine::Design::MnPooledSfx>();
  // The source named by the pooled component comes first; one on the object itself is the
  // fallback.
  AudioSource* source = pooled && pooled->Sfx ? pooled->Sfx.Get() : g->GetComponent<AudioSource>();
  if (!source) {
    // Nothing to play: the object goes back to its pool.
    g->SetActive(false);
    return nullptr;
  }
  g->GetTransform().SetPosition(pPosition);
  source->SetPitch(VkRandomPitch::Draw());
  source->Play();
  return source;
}

VK_REGISTER_TYPE(VkSfxManager);
