/*
 * Freezes a hit fighter and its bot at once and thaws them after a wait, with one coroutine per
 * player slot. Init has to run before Stun, which ignores a victim whose slot has no coroutine. A
 * slot counts as frozen for as long as its coroutine runs.
 */
#include "game/versus/modes/VkStunFreezes.h"

#include "game/bots/VkBot.h"
#include "game/characters/VkPlayer.h"
#include "game/core/fx/VkFxManager.h"
#include "game/core/fx/VkPooledFx.h"

void VkStunFreezes::Init(Component* pOwner) {
  for (auto& f : _freezes) f.emplace(pOwner);
}

void VkStunFreezes::Stun(VkPlayer* pVictim, VkPlayer* pAssailant, VkBot* pVictimBot, float pDuration,
                         const Ref<MorvinEngine::Design::MnPool>& pFreezeFxPool) {
  int slot = pVictim ? pVictim->PlayerIndex() : -1;
  if (slot < 0 || slot >= static_cast<int>(_freezes.size()) || !_freezes[static_cast<size_t>(slot)]) return;
  pVictim->Freeze(true, pAssailant);
  if (pVictimBot) pVictimBot->Freeze();
  if (VkPooledFx* fx = VkFxManager::Spawn(pFreezeFxPool, pVictim->GetTransform().Position())) fx->Play();
  // A 2 s stun hit again with 2 s after 1.5 s ends 3.5 s after the first hit.
  _freezes[static_cast<size_t>(slot)]->Start(
      FreezePlayerAsync(Ref<VkPlayer>(pVictim), Ref<VkPlayer>(pAssailant), pVictimBot, pDuration), true);
}

bool VkStunFreezes::IsFrozen(int pSlot) const {
  return pSlot >= 0 && pSlot < static_cast<int>(_freezes.size()) && _freezes[static_cast<size_t>(pSlot)] &&
         _freezes[static_cast<size_t>(pSlot)]->IsRunning();
}

Routine VkStunFreezes::FreezePlayerAsync(Ref<VkPlayer> pVictim, Ref<VkPlayer>, VkBot* pBot, float pDuration) {
  co_await WaitForSeconds(pDuration);
  // Resolved again after the wait, since the fighter may be gone by then; its bot is touched only
  // if the fighter is still there.
  if (VkPlayer* victim = pVictim.Get()) {
    victim->UnFreeze();
    if (pBot) pBot->UnFreeze();
  }
}
