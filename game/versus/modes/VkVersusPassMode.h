#pragma once
// Modes in which one fighter at a time carries the round's hazard (a bomb, a rocket's aim, an
// alien on a leash) and passes it on through harmless hits; everyone is invincible but to the
// hazard, and after each blast a pause comes, then a new carrier drawn among the others.
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "game/versus/modes/VkVersusGameMode.h"

class VkVersusPassMode : public VkVersusGameMode {
 public:
  // The first carrier drawn; every present fighter a runner whose harmless gun is of PassGun().
  void PostInit() override;
  // Invincible; its hits and the hits it takes go to the mode.
  void InitPlayer(VkPlayer* pPlayer) override;
  // The hazard on its first carrier, the bots split into the carrier's and the runners', and in
  // an invisible round only the carrier shown or only the carrier hidden.
  void StartLevel(std::vector<VkBot*>& pBots) override;
  void End() override { _canPass = false; }
  void OnPlayerDied(VkPlayer*) override {}
  void SetWinner(int, int) override {}

  // On the assailant's OnTouch and the victim's OnBeTouched.
  virtual void OnPlayerTouched(VkCharacter* pAssailant, VkCharacter* pVictim) = 0;
  virtual void OnPlayerBeTouched(VkPlayer* pPlayer, int pDamages, int pDirection, E_DeathType pDeathType) = 0;

  int CurrentPlayerIndex() const { return _currentPlayerIndex; }

 protected:
  virtual E_GunType PassGun() const = 0;
  virtual int RunnerTeam() const = 0;
  // Whether an invisible round shows its carrier and hides the others, or the other way round.
  virtual bool CarrierShown() const = 0;
  // The hazard on the first carrier, before any bot starts.
  virtual void StartCarrier(VkPlayer& pCarrier) = 0;
  virtual void StartBot(VkBot& pBot, bool pCarrier) = 0;

  // A fighter with life left.
  static bool HasLifeLeft(const VkPlayer* pPlayer);
  // Whether a hit from pFrom can pass the hazard to pTo: passing is open, both are fighters of the
  // round, they differ and pFrom has life left.
  bool CanPassBetween(const VkPlayer* pFrom, const VkPlayer* pTo) const;
  // A new carrier drawn among the fighters left, never the last one drawn while another is
  // there; -1 with one fighter or none left.
  int DrawCarrier();

  int _currentPlayerIndex = -1;
  int _previousCarrier = -1;  // the last drawn; passes by touch leave it
  bool _canPass = true;
  MorvinEngine::Design::MnCoroutine _passRoutine{this};
};
