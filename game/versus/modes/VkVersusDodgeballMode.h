#pragma once
// Free for all with harmless stun guns between two cannons on stilts: the cannons move between
// their heights, warn with a line across the arena and each fire a dodgeball; a ball is the
// only harm of the round.
#include <optional>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "game/versus/modes/VkDodgeball.h"
#include "game/versus/modes/VkVersusStunMode.h"

class VkVersusDodgeballMode : public VkVersusStunMode, public VkDodgeballCannons {
 public:
  float _shootFrequency = 1;  // one move

  template <typename F> static void Describe(F& f) {
    VkVersusStunMode::Describe(f);
    DescribeCannons(f);
    f.Field("ShootFrequency", &VkVersusDodgeballMode::_shootFrequency, {0, 30});
  }

  void PreInit() override;
  void PostInit() override;
  void InitPlayer(VkPlayer* pPlayer) override;
  void StartLevel(std::vector<VkBot*>& pBots) override;
  void End() override;
  void OnPlayerDied(VkPlayer*) override { CheckTwoBotsLeft(); }
  // A human winner never hit by a ball, whatever its other hearts.
  void SetWinner(int pPlayerIndex, int pHeartsLost) override;

  void OnPlayerTouchedByBall(VkPlayer* pPlayer);

  bool ShotByBall(int pSlot) const { return pSlot >= 0 && pSlot < NB_SLOTS && _shotByBall[static_cast<size_t>(pSlot)]; }
  bool IsPlaying() const { return _isPlaying; }
  const std::vector<VkIObstacle*>& AllObstacles() const { return _allObstacles; }

 protected:
  void OnBallFired(VkDodgeball* pBall) override;

 private:
  MorvinEngine::Design::MnCoroutine _cycle{this};
  std::vector<VkIObstacle*> _allObstacles;
  std::array<bool, NB_SLOTS> _shotByBall{};
  bool _isPlaying = false;
};
