#pragma once
// A free-for-all whose guns only stun: a hit freezes its victim for a while, and only the mode's
// hazards cost hearts.
#include <array>
#include <optional>

#include "engine/design/MnCoroutine.h"
#include "engine/design/MnPool.h"
#include "game/versus/modes/VkVersusGameMode.h"

class VkVersusStunMode : public VkVersusGameMode {
 public:
  using PoolRef = Ref<MorvinEngine::Design::MnPool>;

  PoolRef _freezeFxPool;
  float _freezeDuration = 1;

  template <typename F> static void Describe(F& f) {
    VkVersusGameMode::Describe(f);
    f.Field("FreezeFxPool", &VkVersusStunMode::_freezeFxPool);
    f.Field("FreezeDuration", &VkVersusStunMode::_freezeDuration, {0, 60});
  }

  // On each fighter's OnTouch: a stun bullet's hit on a fighter freezes it, a stun during a freeze
  // starts the wait over.
  void OnStunned(VkCharacter* pAssailant, VkCharacter* pVictim);

 protected:
  // Invincible, and stunned by the others' hits.
  void InitStunnedPlayer(VkPlayer* pPlayer);
  // Each fighter its own team, its gun a harmless stun gun that hits fighters and hazards.
  void ArmStunGuns();

 private:
  Routine FreezePlayerAsync(Ref<VkPlayer> pVictim, Ref<VkPlayer> pAssailant);

  using MnCoroutine = MorvinEngine::Design::MnCoroutine;
  static_assert(NB_SLOTS == 4);
  std::array<MnCoroutine, NB_SLOTS> _freezeRoutines{MnCoroutine(this), MnCoroutine(this), MnCoroutine(this),
                                                    MnCoroutine(this)};
};
