#pragma once
// Countdown modes whose fighters carry items in a holder in their hand and steal them with
// harmless steal guns while everyone is invincible; the cannons fire at whoever lost.
#include <array>
#include <memory>
#include <vector>

#include "game/versus/modes/VkFlagPoll.h"
#include "game/versus/modes/VkVersusCountdownMode.h"
#include "platform/core/Resources.h"

class VkVersusHolderMode : public VkVersusCountdownMode {
 public:
  std::shared_ptr<Template> _holderPrefab;
  std::shared_ptr<Template> _invertedHolderPrefab;    // with ShootBehind On
  std::vector<std::shared_ptr<Sprite>> _itemSprites;  // by colour index
  float _holderScale = 4;

  template <typename F> static void Describe(F& f) {
    VkVersusCountdownMode::Describe(f);
    f.Required("HolderPrefab", &VkVersusHolderMode::_holderPrefab);
    f.Field("InvertedHolderPrefab", &VkVersusHolderMode::_invertedHolderPrefab);
    f.Field("ItemSprites", &VkVersusHolderMode::_itemSprites);
    f.Field("HolderScale", &VkVersusHolderMode::_holderScale, {0, 10});
  }

  // The holder of a slot; none for an empty slot and once its fighter died.
  VkFlagPoll* Holder(int pSlot) const {
    return pSlot >= 0 && pSlot < NB_SLOTS ? _holders[static_cast<size_t>(pSlot)].Get() : nullptr;
  }
  int ItemCount(int pSlot) const {
    VkFlagPoll* holder = Holder(pSlot);
    return holder ? holder->FlagCount() : 0;
  }

  // Invincible, and steals on every hit.
  void InitPlayer(VkPlayer* pPlayer) override;
  void End() override {}

  // On the assailant's OnTouch.
  virtual void OnPlayerTouched(VkCharacter* pAssailant, VkCharacter* pVictim) = 0;

 protected:
  // A holder in every fighter's hand; steal guns, harmless; nobody a target yet.
  void CreateHolders(int pOrderSign);
  void ForgetHolder(int pSlot) {
    if (pSlot >= 0 && pSlot < NB_SLOTS) _holders[static_cast<size_t>(pSlot)] = Ref<VkFlagPoll>();
  }
  void ClearHolder(int pSlot) override {
    if (VkFlagPoll* holder = Holder(pSlot)) holder->Clear();
  }
  // A fighter holding items is a target on its own team; one without is no target at all.
  static void SetTeamByItems(VkPlayer* pPlayer, int pCount);
  struct Theft {
    VkPlayer* thief = nullptr;
    VkPlayer* victim = nullptr;
    int thiefItems = 0;
    int victimItems = 0;
  };
  // One item from the victim's holder into the assailant's. Nothing moves for a ghost, for a
  // shot from a fighter who has died since, or at a fighter holding nothing.
  bool StealItem(VkCharacter* pAssailant, VkCharacter* pVictim, Theft& pTheft);
  // Every bot of a living fighter picks a target.
  void GiveTargetToBots();

 private:
  std::array<Ref<VkFlagPoll>, NB_SLOTS> _holders;
};
