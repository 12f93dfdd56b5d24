/*
 * Plays dodgeball rounds on a stepped clock and checks the cannons' cycle, the balls, the stun
 * guns, the bots' view of the field and the achievement. A fixture test builds its round with
 * Round and, when it needs live play, starts it with Go; then it steps time or calls the mode's
 * handlers directly. Tests that want silent cannons call End and fire their own ball or shot. The
 * ball helpers read the mode's obstacle list and pool, so they see the same balls as the bots. The
 * last two tests start from the mode's data asset instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CountdownFixture.h"
#include "ModeSoak.h"
#include "game/bots/VkBotLoops.h"
#include "game/versus/VkMultiplayerData.h"
#include "game/versus/modes/VkVersusDodgeballMode.h"
#include "platform/core/Time.h"

namespace {

struct Dodgeball : vktest::PlayingRound<VkVersusDodgeballMode> {
  Dodgeball() { modeTemplate = "templates/modes/dodgeball.json"; }
  // A copy taken by value, so a test can keep the lives from before a hit and subtract the current
  // ones to get the hearts lost.
  std::vector<int> Lives() const {
    std::vector<int> out;
    for (VkPlayer* f : fighters) out.push_back(f->CurrentLife());
    return out;
  }
  // Resting balls of the pool stay in AllObstacles too, so IsActive is what tells a ball in
  // flight. The static_cast is unchecked and relies on this mode listing nothing but VkDodgeball
  // obstacles.
  std::vector<VkDodgeball*> Flying() const {
    std::vector<VkDodgeball*> out;
    for (VkIObstacle* o : mode->AllObstacles())
      if (o->IsActive()) out.push_back(static_cast<VkDodgeball*>(o));
    return out;
  }
  // A ball from the pool, fired from pFrom along x.
  VkDodgeball* Ball(Vec3 pFrom, int pDirection) {
    VkDodgeball* ball = mode->_dodgeballPool->template Spawn<VkDodgeball>();
    // Clearing first leaves exactly one listener, whatever the pooled ball carried from an earlier
    // shot; a second one would report the same touch twice.
    ball->OnShootPlayer.Clear();
    ball->OnShootPlayer.Add(mode, &VkVersusDodgeballMode::OnPlayerTouchedByBall);
    ball->Shoot(pFrom, pDirection, 0);
    return ball;
  }
  float LeftY() const { return mode->_leftCannon->GetTransform().LocalPosition().y; }
  float RightY() const { return mode->_rightCannon->GetTransform().LocalPosition().y; }
};

TEST_F(Dodgeball, StunGunsOnTheEnemyLayerInvincibleFightersAndBotsThatSeeEveryBall) {
  // The flags say which slots are bots: slot 0 is a human here, slots 1 and 2 are bots.
  Round({false, true, true});
  Go();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(fighters[i]->Team, i);
    EXPECT_TRUE(fighters[i]->IsInvincible());
    EXPECT_TRUE(versus[i]->Gun()->IsHarmless());
    EXPECT_EQ(fighters[i]->GetGameObject()->layer, settings->LayerEnemy);
    EXPECT_EQ(versus[i]->Gun()->BulletLayer(), settings->LayerPlayerBullet);
  }
  // The whole pool is listed before any ball flies. The bots are checked below for the address of
  // this very list, so they see balls as they become active and not a stale copy.
  EXPECT_EQ(mode->AllObstacles().size(), static_cast<size_t>(mode->_dodgeballPool->StartCount));
  for (int i = 1; i < 3; ++i) {
    EXPECT_NE(dynamic_cast<VkDodgeballLoop*>(mode->Bot(i)->BrainLoop().get()), nullptr);
    EXPECT_EQ(mode->Bot(i)->AllObstaclesToAvoid, &mode->AllObstacles());
  }
  // The cannons start at opposite ends of the table: left at index 0, right at the last index. The
  // mirrored heights of the cycle follow from this.
  EXPECT_FLOAT_EQ(LeftY(), mode->_yPositions.front());
  EXPECT_FLOAT_EQ(RightY(), mode->_yPositions.back());
}

struct CycleCase {
  const char* name;
  std::vector<float> heights;
  // Index 0, where the left cannon starts, is missing at the front because the cannons move before
  // they fire their first pair.
  std::vector<int> leftIndices;  // the left cannon's height at each pair of shots
};
struct DodgeballCycle : Dodgeball, ::testing::WithParamInterface<CycleCase> {};

// The cannons move, stop, sweep their warning across and fire a ball each, at mirrored heights,
// a pair every ShootFrequency + 4 Delay seconds; the bots read each ball's height as -1, 0 or 1.
TEST_P(DodgeballCycle, TheCannonsSweepWarnAndFireAtMirroredHeights) {
  const CycleCase& c = GetParam();
  Round({false, false});
  // The case's heights go in before PreInit and Go, so the cycle runs on them and not on the
  // template's. Both tables get the same length, as in the asset.
  mode->_yPositions = c.heights;
  mode->_legsHeights = c.heights;
  mode->PreInit();
  // Out of the line of fire.
  for (VkPlayer* f : fighters) f->GetTransform().SetPosition(Vec3(f->GetTransform().Position().x, 8, 0));
  // Without gravity the fighters stay at height 8; otherwise they would fall back into the balls'
  // path and use them up before the far wall.
  for (VkPlayer* f : fighters) f->GetComponent<Rigidbody2D>()->SetGravityScale(0);
  Go();
  // The last index, so the mirror of index li is n - li. With three heights n is 2: 0 pairs with
  // 2, and 1 with itself.
  const int n = static_cast<int>(c.heights.size()) - 1;
  const double cycle = mode->_shootFrequency + 4 * mode->_delay;
  double start = Time::UnscaledTime();
  bool warned = false;
  std::vector<int> left;
  for (size_t pair = 0; pair < c.leftIndices.size(); ++pair) {
    // The condition is evaluated as time steps, and it also latches the warning: the sweep may be
    // over by the time both balls fly, so looking at the renderers after the wait could miss it.
    ASSERT_TRUE(StepUntil(
        [&] {
          for (const auto& l : mode->_alterRenders) warned = warned || l->Enabled();
          return Flying().size() == 2;
        },
        cycle + 0.5))
        << pair;
    // Each of the cycle's five phases may end up to a frame late.
    double at = Time::UnscaledTime() - start;
    // The first pair comes one Delay sooner after Go than a full cycle; each later pair is timed
    // from the pair before it.
    EXPECT_NEAR(at, pair == 0 ? mode->_shootFrequency + 3 * mode->_delay : cycle, 0.1) << pair;
    start = Time::UnscaledTime();
    EXPECT_TRUE(warned) << "a warning sweeps across before each pair";
    warned = false;
    // The search compares floats exactly, so it also proves that the left cannon stands on a
    // listed height when it fires, not somewhere between two.
    auto it = std::find(c.heights.begin(), c.heights.end(), LeftY());
    ASSERT_NE(it, c.heights.end());
    int li = static_cast<int>(it - c.heights.begin());
    left.push_back(li);
    EXPECT_FLOAT_EQ(RightY(), c.heights[static_cast<size_t>(n - li)]) << "mirrored";
    std::vector<VkDodgeball*> balls = Flying();
    for (VkDodgeball* b : balls) {
      EXPECT_LE(std::abs(b->VerticalDirection()), 1);
      // A ball flying right comes from the left cannon at index li, one flying left from the right
      // cannon at n - li. With three heights and li at 0, the two calls are VerticalDirection(0,
      // 2) and VerticalDirection(2, 2).
      EXPECT_EQ(b->VerticalDirection(), VkVersusDodgeballMode::VerticalDirection(b->Direction() > 0 ? li : n - li, n));
    }
    EXPECT_NE(balls[0]->Direction(), balls[1]->Direction());
    // Gone at the far wall.
    ASSERT_TRUE(StepUntil([&] { return Flying().empty(); }, 3)) << pair;
  }
  EXPECT_EQ(left, c.leftIndices);
}

// The left cannon climbs from index 0, turns at the top and turns again at the bottom. With three
// heights that gives 1, 2, then 1, 0, then 1; with two heights it turns after each pair.
INSTANTIATE_TEST_SUITE_P(Versus, DodgeballCycle,
                         ::testing::Values(CycleCase{"ThreeHeights", {0.55f, 1.9f, 3.2f}, {1, 2, 1, 0, 1}},
                                           CycleCase{
                                               "FiveHeights", {0.55f, 1.2f, 1.9f, 2.6f, 3.2f}, {1, 2, 3, 4, 3, 2}},
                                           CycleCase{"TwoHeights", {0.55f, 3.2f}, {1, 0, 1}}),
                         [](const auto& pInfo) { return std::string(pInfo.param.name); });

struct HitCase {
  const char* name;
  E_DeathType blinkingFrom;  // None: not blinking
  std::vector<int> lost;
};
struct DodgeballHit : Dodgeball, ::testing::WithParamInterface<HitCase> {};

// A ball rolls at two fighters in a row: it hurts the first through invincibility and blinking,
// unless that one still blinks from a ball; either way it is spent on the first.
TEST_P(DodgeballHit, ABallHitsOnlyTheFirstFighterItMeets) {
  const HitCase& c = GetParam();
  Round({false, false});
  mode->End();  // no cannons: the test fires
  fighters[0]->GetTransform().SetPosition(Vec3(-1, kFloor, 0));
  fighters[1]->GetTransform().SetPosition(Vec3(1, kFloor, 0));
  h.StepSeconds(0.3);
  if (c.blinkingFrom != E_DeathType::None) {
    // The first touch has to land for the blinking to start, so invincibility is lifted for that
    // call alone and restored before the ball arrives.
    fighters[0]->SetIsInvincible(false);
    fighters[0]->Touch(nullptr, 1, true, c.blinkingFrom, "");
    fighters[0]->SetIsInvincible(true);
  }
  // Read after the preparatory touch, so the heart it took is not charged to the ball.
  std::vector<int> lives = Lives();
  VkDodgeball* ball = Ball(Vec3(-4, kFloor, 0), 1);
  // Long enough for the ball to go from x = -4 past fighter 0 at -1 and reach fighter 1 at 1, had
  // it not been spent.
  h.StepSeconds(1.5);
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(lives[i] - fighters[i]->CurrentLife(), c.lost[i]) << i;
  EXPECT_FALSE(ball->IsActive());
  EXPECT_FALSE(ball->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(fighters[0]->IsInvincible());
}

// In the last case neither fighter loses a heart: fighter 0's blinking from a ball shields it, and
// the ball is used up before it reaches fighter 1.
INSTANTIATE_TEST_SUITE_P(Versus, DodgeballHit,
                         ::testing::Values(HitCase{"Fresh", E_DeathType::None, {1, 0}},
                                           HitCase{"BlinkingFromABullet", E_DeathType::Bullet, {1, 0}},
                                           HitCase{"BlinkingFromABall", E_DeathType::Dodgeball, {0, 0}}),
                         [](const auto& pInfo) { return std::string(pInfo.param.name); });

TEST_F(Dodgeball, AStunFreezesItsVictimForTheDurationAfterTheLastStun) {
  Round({false, true});
  Go();
  // End silences the cannons so no ball disturbs the timing, while stuns keep working.
  mode->End();
  mode->_freezeDuration = 1;
  Shoots(0, 1);
  EXPECT_EQ(fighters[1]->SpeedFactor(), 0);
  EXPECT_TRUE(mode->Bot(1)->IsFrozen);
  // With a freeze of 1 second, the second stun comes at 0.6 and moves the release to 1.6. At 1.3
  // the first stun alone would have run out, yet the victim is still frozen; at 1.7 it is free.
  h.StepSeconds(0.6);
  mode->OnStunned(fighters[0], fighters[1]);
  h.StepSeconds(0.7);
  EXPECT_EQ(fighters[1]->SpeedFactor(), 0) << "the second stun restarted the wait";
  h.StepSeconds(0.4);
  EXPECT_EQ(fighters[1]->SpeedFactor(), 1);
  EXPECT_FALSE(mode->Bot(1)->IsFrozen);
}

TEST_F(Dodgeball, AHumanWinnerNeverHitByABallWhileTheRoundPlaysGetsTheAchievement) {
  Round({false, false, false});
  Go();
  // Fighter 1 is touched while the round plays, which costs it the achievement even when it wins
  // with no heart lost. Fighter 0 gets it with two hearts lost, so what counts is balls, not
  // hearts.
  mode->OnPlayerTouchedByBall(fighters[1]);
  mode->End();
  mode->OnPlayerTouchedByBall(fighters[0]);  // after the end: not counted
  mode->SetWinner(1, 0);
  EXPECT_TRUE(achievements->set.empty());
  mode->SetWinner(0, 2);
  EXPECT_EQ(achievements->set, (std::vector<E_Achievements>{E_Achievements::VersusFatalDodgeball}));
}

TEST(DodgeballAsset, ItsDataPointsAtATemplateWithTheModeCannonsAndBalls) {
  Harness h;
  Resources::SetContentRoot(VK_CONTENT_DIR);
  auto data = Resources::LoadData<VkMultiplayerData>("data/modes/dodgeball.json");
  ASSERT_TRUE(data && data->GameModePrefab());
  GameObject* made = Instantiate(*data->GameModePrefab());
  auto* mode = dynamic_cast<VkVersusDodgeballMode*>(made->GetComponentInChildren<VkIMultiplayerGameMode>(true));
  ASSERT_NE(mode, nullptr);
  // At least two heights are needed for the cannons to have somewhere to move, and the legs table
  // is matched to it by length.
  EXPECT_GE(mode->_yPositions.size(), 2u);
  EXPECT_EQ(mode->_yPositions.size(), mode->_legsHeights.size());
  EXPECT_EQ(mode->_leftCannon->_direction, 1);
  EXPECT_EQ(mode->_rightCannon->_direction, -1);
  EXPECT_NE(mode->_dodgeballPool->Get<VkDodgeball>(0), nullptr);
}

using DodgeballRounds = vktest::ModeSoak;
TEST_F(DodgeballRounds, BotRoundsEndWithAWinnerOrADraw) { Soak("data/modes/dodgeball.json", SoakRounds(6), 0xd0d6); }

}  // namespace
