#pragma once
// Free for all with harmless stun guns between two cannons on stilts: the cannons move between
// their heights, warn with a line across the arena and each fire a dodgeball; a ball is the
// only harm of the round.
#include <optional>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "engine/design/MnPool.h"
#include "game/versus/modes/VkDodgeball.h"
#include "game/versus/modes/VkVersusStunMode.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"

class VkVersusDodgeballMode : public VkVersusStunMode {
 public:
  static constexpr int LEGS_COUNT = 2;

  Ref<MorvinEngine::Design::MnPool> _dodgeballPool;
  std::vector<float> _yPositions{0.5f, 2, 3.5f};   // the cannon heights, at least two
  std::vector<float> _legsHeights{0.5f, 2, 3.5f};  // the stilt height at each
  float _shootFrequency = 1;                       // one move
  float _delay = 0.5f;                             // each pause, and the warning's sweep
  Ref<VkDodgeballCannon> _leftCannon;
  Ref<VkDodgeballCannon> _rightCannon;
  std::vector<Ref<SpriteRenderer>> _leftLegs;
  std::vector<Ref<SpriteRenderer>> _rightLegs;
  std::vector<Ref<AudioSource>> _moveSfxs;
  std::vector<Ref<AudioSource>> _stopSfxs;
  std::vector<Ref<AudioSource>> _alterSfxs;
  std::vector<Ref<LineRenderer>> _alterRenders;  // the left and the right warning
  float _lineBorder = 5;

  template <typename F> static void Describe(F& f) {
    VkVersusStunMode::Describe(f);
    f.Required("DodgeballPool", &VkVersusDodgeballMode::_dodgeballPool);
    f.Field("YPositions", &VkVersusDodgeballMode::_yPositions);
    f.Field("LegsHeights", &VkVersusDodgeballMode::_legsHeights);
    f.Field("ShootFrequency", &VkVersusDodgeballMode::_shootFrequency);
    f.Field("Delay", &VkVersusDodgeballMode::_delay);
    f.Required("LeftCannon", &VkVersusDodgeballMode::_leftCannon);
    f.Required("RightCannon", &VkVersusDodgeballMode::_rightCannon);
    f.Field("LeftLegs", &VkVersusDodgeballMode::_leftLegs);
    f.Field("RightLegs", &VkVersusDodgeballMode::_rightLegs);
    f.Field("MoveSfxs", &VkVersusDodgeballMode::_moveSfxs);
    f.Field("StopSfxs", &VkVersusDodgeballMode::_stopSfxs);
    f.Field("AlterSfxs", &VkVersusDodgeballMode::_alterSfxs);
    f.Field("AlterRenders", &VkVersusDodgeballMode::_alterRenders);
    f.Field("LineBorder", &VkVersusDodgeballMode::_lineBorder);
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

  // The bots' way of seeing a ball's height: -1 below the middle height, 0 at it, 1 above.
  static int VerticalDirection(int pHeightIndex, int pPositionsCount);

  int CurrentPosition() const { return _currentPosition; }
  bool ShotByBall(int pSlot) const { return pSlot >= 0 && pSlot < NB_SLOTS && _shotByBall[static_cast<size_t>(pSlot)]; }
  bool IsPlaying() const { return _isPlaying; }
  const std::vector<VkIObstacle*>& AllObstacles() const { return _allObstacles; }

 private:
  Routine ShootAsync();
  void PlaceCannon(VkDodgeballCannon* pCannon, float pY);
  void SetLegs(const std::vector<Ref<SpriteRenderer>>& pLegs, float pHeight);
  static void PlayAll(const std::vector<Ref<AudioSource>>& pSources);
  VkDodgeball* Fire(VkDodgeballCannon* pCannon, int pVerticalDirection);

  MorvinEngine::Design::MnCoroutine _cycle{this};
  std::vector<VkIObstacle*> _allObstacles;
  int _currentPosition = 1;
  int _positionsCount = 0;
  int _sign = 1;
  std::array<bool, NB_SLOTS> _shotByBall{};
  bool _isPlaying = false;
};
