#pragma once
// Every countdown deals two coins to each living fighter and one to a penalised fighter, never
// the same twice running; a hit steals a coin, and when the countdown ends the cannons fire at
// every fighter holding less than the richest. Bots aim at fighters weighted by their gold.
#include "game/bots/VkBotInterfaces.h"
#include "game/versus/modes/VkVersusHolderMode.h"

class VkVersusGoldRushMode : public VkVersusHolderMode, public VkITargetPicker {
 public:
  void PreInit() override;
  void PostInit() override { CreateHolders(1); }
  void StartLevel(std::vector<VkBot*>& pBots) override;
  void OnPlayerDied(VkPlayer* pPlayer) override;
  // A human winner who lost no heart, in a round where one fighter held all the gold at every resolve.
  void SetWinner(int pPlayerIndex, int pHeartLost) override;

  void PickTargetForBot(VkBot& pBot) override;
  void OnPlayerTouched(VkCharacter* pAssailant, VkCharacter* pVictim) override;
  void GiveFlags();
  // With the invisible modifier only the richest fighters are seen.
  void ShowHidePlayers();

  int NbGold() const { return _nbGold; }
  int PreviousPenalized() const { return _previousPenalized; }
  bool HasAllGold() const { return _hasAllGold; }
  bool OnlyBots() const { return _onlyBots; }
  int BotFreeIndex() const { return _botFreeIndex; }

 protected:
  void Deal() override {
    GiveFlags();
    GiveTargetToBots();
  }
  void BeforeResolve() override;
  bool LostCountdown(int pSlot) const override { return Holder(pSlot) && ItemCount(pSlot) != _resolveMax; }

 private:
  int MostGold() const;
  bool IsFreeBot(int pSlot) const { return _onlyBots && pSlot == _botFreeIndex; }

  int _nbGold = 0;
  int _previousPenalized = -1;
  bool _hasAllGold = true;
  bool _onlyBots = false;
  int _botFreeIndex = -1;
  int _resolveMax = 0;
};
