#pragma once
// Every fighter for themselves: a hit takes a heart from the victim and gives it to the thief
// when the thief has room for it; otherwise the heart breaks. Each fighter carries its hearts
// over its head in its colour.
#include <array>
#include <vector>

#include "engine/design/MnPool.h"
#include "game/versus/modes/VkMultiHeart.h"
#include "game/versus/modes/VkVersusGameMode.h"
#include "platform/core/Resources.h"

class VkVersusHeartStealerMode : public VkVersusGameMode {
 public:
  using PoolRef = Ref<MorvinEngine::Design::MnPool>;

  std::shared_ptr<Template> _heartContainerPrefab;
  std::vector<PoolRef> _brokenHeartsPools;  // by player colour index
  PoolRef _stealHeartPool;

  template <typename F> static void Describe(F& f) {
    VkVersusGameMode::Describe(f);
    f.Required("HeartContainerPrefab", &VkVersusHeartStealerMode::_heartContainerPrefab);
    f.Field("BrokenHeartsPools", &VkVersusHeartStealerMode::_brokenHeartsPools);
    f.Field("StealHeartPool", &VkVersusHeartStealerMode::_stealHeartPool);
  }

  void PreInit() override {}
  void PostInit() override;
  void InitPlayer(VkPlayer* pPlayer) override;
  void StartLevel(std::vector<VkBot*>& pBots) override;
  void End() override {}
  void OnPlayerDied(VkPlayer* pPlayer) override;
  void SetWinner(int, int) override {}

  // On the assailant's OnTouch and OnKill, once the gun's damage is taken.
  void OnHeartStolen(VkCharacter* pAssailant, VkCharacter* pVictim);

  VkMultiHeartContainer* HeartContainer(int pSlot) const {
    return pSlot >= 0 && pSlot < NB_SLOTS ? _heartContainers[pSlot].Get() : nullptr;
  }

 private:
  std::array<Ref<VkMultiHeartContainer>, NB_SLOTS> _heartContainers;
};
