#pragma once
// Every fighter for themselves with damage guns, under an eye that opens and closes at random:
// whoever fires while it is open (or closing) is struck by its laser and loses a heart. Bots
// obey the eye only by chance, the better ones more often.
#include <array>
#include <optional>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "engine/design/MnPool.h"
#include "game/versus/modes/VkDivineEye.h"
#include "game/versus/modes/VkVersusGameMode.h"

class VkVersusDivineEyeMode : public VkVersusGameMode {
 public:
  // Waits of an eye set up with no delay.
  static constexpr float DEFAULT_DELAY = 3;

  Ref<VkDivineEye> _divineEye;
  std::vector<Ref<VkDivineEyeLaser>> _lasers;  // by player colour index
  std::vector<float> _randomDelays;
  Ref<MorvinEngine::Design::MnPool> _explosionEffectsPool;
  std::vector<int> _odds;  // per bot difficulty: percent chance that a bot holds fire while the eye is open
  Color _atqColor = Color::White();

  template <typename F> static void Describe(F& f) {
    VkVersusGameMode::Describe(f);
    f.Required("DivineEye", &VkVersusDivineEyeMode::_divineEye);
    f.Field("Lasers", &VkVersusDivineEyeMode::_lasers);
    f.Field("RandomDelays", &VkVersusDivineEyeMode::_randomDelays, {0, 60});
    f.Field("ExplosionEffectsPool", &VkVersusDivineEyeMode::_explosionEffectsPool);
    f.Field("Odds", &VkVersusDivineEyeMode::_odds, {0, 100});
    f.Field("AtqColor", &VkVersusDivineEyeMode::_atqColor);
  }

  void PreInit() override;
  void PostInit() override;
  void InitPlayer(VkPlayer* pPlayer) override;
  void StartLevel(std::vector<VkBot*>& pBots) override;
  void End() override;
  void OnPlayerDied(VkPlayer* pPlayer) override;
  // A human winner the laser never struck.
  void SetWinner(int pPlayerIndex, int pHeartLost) override;

  // One of the delays but the last (the only one when there is one).
  float PickDelay() const;
  // A fighter fired: while the eye is open or closing, the laser strikes it.
  void HandlePlayerShoot(VkCharacter* pShooter);

  bool CanShoot() const { return _canShoot; }
  int CurrentOdds() const { return _currentOdds; }
  int LaserShots(int pSlot) const { return pSlot >= 0 && pSlot < NB_SLOTS ? _laserShots[pSlot] : 0; }
  VkDivineEyeLaser* LaserOf(int pSlot) const;

 private:
  Routine UpdateGameAsync();
  // Waits until the eye has opened or closed.
  Routine MoveEye(bool pOpen);

  int _currentOdds = 0;
  bool _canShoot = true;
  MorvinEngine::Design::MnCoroutine _loopCoroutine{this};
  std::array<int, NB_SLOTS> _laserShots{};
};
