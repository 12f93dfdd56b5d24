/*
 * Turns hits into timed freezes: a fighter's OnTouch leads to OnStunned, which starts
 * FreezePlayerAsync in the victim's entry of _freezeRoutines. InitStunnedPlayer makes that link
 * for one fighter, while ArmStunGuns equips those present. The coroutine outlives the hit, so it
 * holds its fighters by Ref.
 */
#include "game/versus/modes/VkVersusStunMode.h"

#include "game/characters/VkPlayer.h"
#include "game/core/fx/VkPooledFx.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkVersusPlayer.h"

void VkVersusStunMode::InitStunnedPlayer(VkPlayer* pPlayer) {
  pPlayer->OnTouch.Add(this, &VkVersusStunMode::OnStunned);
  pPlayer->SetIsInvincible(true);
}

void VkVersusStunMode::ArmStunGuns() {
  ArmEveryoneForThemselves(E_GunType::Stun);
  // The fighters are hazards' targets too, and the stun gun hits hazards and hurts no one.
  for (int slot = 0; slot < NB_SLOTS; ++slot)
    if (VkVersusPlayer* v = VkMultiHelper::GetPlayer(PresentPlayer(slot))) {
      v->TagAsEnemy();
      v->TagGunToKillEnemies();
      v->UseHarmlessBullets(true);
    }
}

void VkVersusStunMode::OnStunned(VkCharacter* pAssailant, VkCharacter* pVictim) {
  VkPlayer* victim = RoundFighter(pVictim);
  if (!victim) return;
  if (IsInvisibleRound()) OnPlayerTouched(pAssailant, pVictim);
  // One routine per player index, 0 to 3, so stunning one fighter leaves the others' waits alone.
  auto& routine = _freezeRoutines[static_cast<size_t>(victim->PlayerIndex())];
  routine.Start(FreezePlayerAsync(Ref<VkPlayer>(victim), Ref<VkPlayer>(VkCharacter::PlayerOf(pAssailant))));
}

Routine VkVersusStunMode::FreezePlayerAsync(Ref<VkPlayer> pVictim, Ref<VkPlayer> pAssailant) {
  VkPlayer* victim = pVictim.Get();
  if (!victim) co_return;
  // Kept from before the wait: the bot is found by slot afterwards, even when the victim is gone.
  int slot = victim->PlayerIndex();
  victim->Freeze(true, pAssailant.Get());
  if (VkBot* bot = Bot(slot)) bot->Freeze();
  if (MorvinEngine::Design::MnPool* pool = _freezeFxPool.Get())
    if (auto* fx = pool->Spawn<VkPooledFxWithSfx>()) {
      fx->GetTransform().SetPosition(victim->GetTransform().Position());
      fx->Play();
    }
  co_await WaitForSeconds(_freezeDuration);
  // The victim may have been destroyed during the wait, so the Ref is resolved again.
  if ((victim = pVictim.Get())) victim->UnFreeze();
  if (VkBot* bot = Bot(slot)) bot->UnFreeze();
}
