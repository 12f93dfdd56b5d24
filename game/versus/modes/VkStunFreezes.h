#pragma once
// The stun of the stun-gun modes: a hit freezes its victim (and the victim's bot) for a while,
// with a freeze effect; a new stun during a freeze restarts the wait.
#include <array>
#include <optional>

#include "engine/design/MnCoroutine.h"
#include "engine/design/MnPool.h"

class VkBot;
class VkPlayer;

class VkStunFreezes {
 public:
  // The routines run on pOwner.
  void Init(Component* pOwner);
  // Freezes pVictim for pDuration seconds from now.
  void Stun(VkPlayer* pVictim, VkPlayer* pAssailant, VkBot* pVictimBot, float pDuration,
            const Ref<MorvinEngine::Design::MnPool>& pFreezeFxPool);
  bool IsFrozen(int pSlot) const;

 private:
  static Routine FreezePlayerAsync(Ref<VkPlayer> pVictim, Ref<VkPlayer> pAssailant, VkBot* pBot, float pDuration);

  std::array<std::optional<MorvinEngine::Design::MnCoroutine>, 4> _freezes;
};
