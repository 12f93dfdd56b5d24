/*
 * Plays rounds in which fighters hold flags, steal them with harmless shots, and are fired at by
 * cannons if they have none when the countdown ends. Round builds the fighters and Go starts the
 * cycle: flags are dealt, the count runs down, the balls fly, and the next countdown begins while
 * more than one fighter is left. Tests set the hands they need with Hold and read them back with
 * Items. Teams and the bots' goals follow the number of flags held, so they are checked after each
 * change.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CountdownFixture.h"
#include "ModeSoak.h"
#include "game/bots/VkBotObjectives.h"
#include "game/versus/modes/VkVersusCaptureTheFlagMode.h"
#include "platform/core/Time.h"
#include "platform/ui/Label.h"

namespace {

struct CaptureTheFlag : vktest::HolderRound<VkVersusCaptureTheFlagMode> {
  CaptureTheFlag() { modeTemplate = "templates/modes/capture_the_flag.json"; }
};

// Checked before Go, so the poles are there but still empty, and no fighter has a team yet.
TEST_F(CaptureTheFlag, SetsUpInvincibleFlagHoldersWithHarmlessStealGuns) {
  Round({false, true, true});
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(fighters[i]->IsInvincible());
    EXPECT_EQ(fighters[i]->Team, -1);
    EXPECT_TRUE(versus[i]->Gun()->IsHarmless());
    EXPECT_EQ(versus[i]->Gun()->BulletLayer(), settings->LayerMultiplayerBullet);
    ASSERT_NE(mode->Holder(i), nullptr);
    EXPECT_EQ(mode->Holder(i)->FlagCount(), 0);
    EXPECT_TRUE(mode->Holder(i)->GetTransform().IsChildOf(&fighters[i]->GetTransform()));
  }
}

// A deal gives out one flag fewer than there are fighters, so someone always has to go and steal.
struct DealCase {
  int fighters;
  int flags;
};
struct CaptureTheFlagDeal : CaptureTheFlag, ::testing::WithParamInterface<DealCase> {};

// All fighters are bots, so a goal can be checked for each slot.
TEST_P(CaptureTheFlagDeal, EveryFighterButOneGetsAFlag) {
  const DealCase& c = GetParam();
  Round(std::vector<bool>(static_cast<size_t>(c.fighters), true));
  Go();
  EXPECT_EQ(mode->NbFlags(), c.flags);
  int without = 0;
  for (int i = 0; i < c.fighters; ++i) {
    SCOPED_TRACE(i);
    int n = mode->ItemCount(i);
    ASSERT_LE(n, 1);
    // Adds 1 for each fighter with empty hands. No one may hold more than one, so a sum of 1 means
    // the flags are spread as expected.
    without += n == 0;
    // A fighter with a flag is in a team of its own, named by its slot. Without one it has -1.
    EXPECT_EQ(fighters[i]->Team, n ? i : -1);
    EXPECT_EQ(mode->Bot(i)->ShouldAvoidPlayers, n == 1) << "the fighter without a flag goes after the others";
    EXPECT_NE(dynamic_cast<VkSeekTargetObjective*>(mode->Bot(i)->MainObjective().get()), nullptr);
  }
  EXPECT_EQ(without, 1);
}

INSTANTIATE_TEST_SUITE_P(Versus, CaptureTheFlagDeal, ::testing::Values(DealCase{3, 2}, DealCase{4, 3}),
                         [](const auto& pInfo) { return std::to_string(pInfo.param.fighters) + "Fighters"; });

// With two fighters there is one flag, and the deal alternates so that neither is left without it
// twice running. Two seeds are played so that this does not rest on one lucky draw.
TEST_F(CaptureTheFlag, TheLastTwoTakeTheFlagInTurn) {
  for (uint64_t seed : {1u, 2u}) {
    Random::Seed(seed);
    Round({true, true});
    Go();
    std::vector<int> holders;
    for (int deal = 0; deal < 5; ++deal) {
      if (deal > 0) {
        // Both hands are emptied before each new deal, or the flag from the last one would still
        // be counted.
        for (int i = 0; i < 2; ++i) mode->Holder(i)->Clear();
        mode->GiveFlags();
      }
      ASSERT_EQ(mode->ItemCount(0) + mode->ItemCount(1), 1);
      int holder = mode->ItemCount(0) ? 0 : 1;
      holders.push_back(holder);
      EXPECT_EQ(fighters[1 - holder]->Team, -1);
      EXPECT_FALSE(mode->Bot(1 - holder)->ShouldAvoidPlayers);
      // Running away is checked from the second deal on. At the opening deal of three or four
      // fighters, the test above finds even flag holders seeking a target.
      if (deal > 0) {
        EXPECT_NE(dynamic_cast<VkRunAwayFromPlayersObjective*>(mode->Bot(holder)->MainObjective().get()), nullptr);
      }
    }
    for (size_t d = 1; d < holders.size(); ++d) EXPECT_NE(holders[d], holders[d - 1]) << "deal " << d;
    Clear();
  }
}

// Fighter 0 shoots fighter 1 once. From {0, 2, 0} one flag moves, giving {1, 1, 0}, and the thief
// still seeks more. From {1, 1, 0} it ends with both, so it has nothing left to steal and runs
// away.
struct TheftCase {
  const char* name;
  std::vector<int> before;  // flags of fighters 0, 1, 2
  std::vector<int> after;   // once fighter 0 has shot fighter 1
  int lost;                 // flags fighter 1 lost
  bool thiefRunsAway;       // fighter 0 holds every flag of the countdown
};
struct CaptureTheFlagTheft : CaptureTheFlag, ::testing::WithParamInterface<TheftCase> {};

// Shots are harmless while everyone is invincible: a hit moves a flag, never a heart.
TEST_P(CaptureTheFlagTheft, AHitStealsAFlagAndNoHeart) {
  const TheftCase& c = GetParam();
  Round({true, true, true});
  Go();
  // Replaces the flags of the deal with the hands of the case, as the deal itself may fall in
  // other ways.
  Hold(c.before);
  Shoots(0, 1);
  EXPECT_EQ(Items(), c.after);
  EXPECT_EQ(mode->FlagsLost(1), c.lost);
  for (VkPlayer* f : fighters) EXPECT_EQ(f->CurrentLife(), f->Life);
  // When nothing was stolen, the hands and hearts above are all there is to check.
  if (c.lost) {
    EXPECT_EQ(fighters[0]->Team, 0);
    // Fighter 1 keeps its team and its caution only while it still has a flag.
    EXPECT_EQ(fighters[1]->Team, c.after[1] ? 1 : -1);
    EXPECT_EQ(mode->Bot(1)->ShouldAvoidPlayers, c.after[1] > 0);
    auto* runAway = dynamic_cast<VkRunAwayFromPlayersObjective*>(mode->Bot(0)->MainObjective().get());
    EXPECT_EQ(runAway != nullptr, c.thiefRunsAway);
    // A bot that runs away must have dropped its target too.
    if (c.thiefRunsAway) { EXPECT_EQ(mode->Bot(0)->TargetEnemy(), nullptr); }
  }
}

INSTANTIATE_TEST_SUITE_P(Versus, CaptureTheFlagTheft,
                         ::testing::Values(TheftCase{"TakesTheLastFlag", {1, 1, 0}, {2, 0, 0}, 1, true},
                                           TheftCase{"TakesOneOfTwo", {0, 2, 0}, {1, 1, 0}, 1, false},
                                           TheftCase{
                                               "NothingFromAFighterWithoutAFlag", {1, 0, 1}, {1, 0, 1}, 0, false}),
                         [](const auto& pInfo) { return std::string(pInfo.param.name); });

// A shot fired by a fighter who has died since, or by a ghost, steals nothing and breaks nothing.
TEST_F(CaptureTheFlag, ShotsFromTheDeadOrAGhostStealNothing) {
  Round({true, true, true});
  Go();
  // Fighters 0 and 1 hold the only flags, so a wrong steal by fighter 2 would show in the list.
  Hold({1, 1, 0});
  Dies(2);
  mode->OnPlayerTouched(fighters[2], fighters[0]);
  EXPECT_EQ(Items(), (std::vector<int>{1, 1, 0}));
  // The fighter is then registered again as a ghost. Both directions are tried, a ghost that
  // shoots and a ghost that is hit.
  fighters[2]->SetIsGhost(true);
  manager->SetPlayer(2, fighters[2]);
  mode->OnPlayerTouched(fighters[2], fighters[1]);
  mode->OnPlayerTouched(fighters[0], fighters[2]);
  EXPECT_EQ(Items(), (std::vector<int>{1, 1, 0}));
  // The fighter has no pole any more, so the hits above had to be handled without one.
  EXPECT_EQ(mode->Holder(2), nullptr);
}

// Durations are counted in whole seconds: 4.5 starts from 4, shows 3 after one second and ends at
// 4. The label is only made visible when 3 is reached, so with 3.5 seconds the text changes from 2
// on but is never seen.
struct CountCase {
  const char* name;
  float duration;
  std::vector<std::pair<float, std::string>> shown;  // when the label changes, and to what
  bool labelShown;
};
struct CaptureTheFlagCount : CaptureTheFlag, ::testing::WithParamInterface<CountCase> {};

TEST_P(CaptureTheFlagCount, TheLabelCountsTheLastSeconds) {
  const CountCase& c = GetParam();
  Round({true, true});
  // Set before Go, which starts the countdown with this duration.
  mode->_duration = c.duration;
  auto* text = mode->_animatedText.Get();
  ASSERT_NE(text, nullptr);
  EXPECT_FALSE(text->GetGameObject()->ActiveSelf()) << "hidden until the count reaches 3";
  Label* label = text->GetGameObject()->GetComponent<Label>();
  ASSERT_NE(label, nullptr);
  label->SetText("");
  Go();
  // Taken after Go, so the times of the changes count from the start of the countdown.
  const double start = Time::UnscaledTime();
  std::vector<std::pair<float, std::string>> seen;
  bool active = false;
  std::string last;
  int countdowns = mode->Countdowns();
  // Runs slightly past the end so that the last change is caught.
  while (Time::UnscaledTime() - start < c.duration + 0.05) {
    h.Step();
    // Stays true once the label has been visible, even if it is hidden again before the loop ends.
    active = active || text->GetGameObject()->ActiveSelf();
    if (label->Text != last) {
      last = label->Text;
      seen.emplace_back(static_cast<float>(Time::UnscaledTime() - start), last);
    }
    // The whole count has to fit in one countdown. A second one starting would mix its numbers
    // with these.
    ASSERT_EQ(mode->Countdowns(), countdowns);
  }
  // A tick that lands on "0" before the end shows it twice: once at the tick, once at the end.
  ASSERT_EQ(seen.size(), c.shown.size());
  // The lengths are known to be equal here, so both lists can be read with one index. A change may
  // be 0.06 seconds off, which is three steps.
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].second, c.shown[i].second) << i;
    EXPECT_NEAR(seen[i].first, c.shown[i].first, 0.06) << i;
  }
  EXPECT_EQ(active, c.labelShown);
}

INSTANTIATE_TEST_SUITE_P(Versus, CaptureTheFlagCount,
                         ::testing::Values(CountCase{"FiveSeconds", 5, {{2, "3"}, {3, "2"}, {4, "1"}, {5, "0"}}, true},
                                           CountCase{
                                               "FourAndAHalf", 4.5f, {{1, "3"}, {2, "2"}, {3, "1"}, {4, "0"}}, true},
                                           CountCase{"UnderFour", 3.5f, {{1, "2"}, {2, "1"}, {3, "0"}}, false}),
                         [](const auto& pInfo) { return std::string(pInfo.param.name); });

// Four fighters, one holding every flag: three balls, left, right, left, cost a heart each;
// everyone stays frozen while they fly and plays on after, with empty hands.
TEST_F(CaptureTheFlag, TheCannonsFireAtEveryFighterWithoutAFlag) {
  Round({true, true, true, true});
  Quick();
  Go();
  // Fighter 0 has all three flags, so the other three are the targets.
  Hold({3, 0, 0, 0});
  VkMultiplayerCannon* left = mode->_leftCannon.Get();
  VkMultiplayerCannon* right = mode->_rightCannon.Get();
  ASSERT_TRUE(left && right);
  VkMultiplayerCannonball* first = left->Cannonballs[0].Get();
  ASSERT_TRUE(StepUntil([&] { return first->GetGameObject()->ActiveSelf(); }, 3)) << "the cannons fire";
  // Targets are taken in slot order and the cannons take turns: fighter 1 from the left, 2 from
  // the right, 3 from the left again. The second ball on the right is not needed.
  EXPECT_EQ(first->Target(), fighters[1]);
  EXPECT_EQ(right->Cannonballs[0]->Target(), fighters[2]);
  EXPECT_EQ(left->Cannonballs[1]->Target(), fighters[3]);
  EXPECT_FALSE(right->Cannonballs[1]->GetGameObject()->ActiveSelf());
  for (VkPlayer* f : fighters) EXPECT_FALSE(f->PlayerInputManager()->Enabled()) << "frozen during the resolve";
  for (VkBot* b : bots) EXPECT_TRUE(b->IsFrozen);

  // Hearts are read as soon as the first ball is gone, so the others must have landed by then too.
  ASSERT_TRUE(StepUntil([&] { return !first->GetGameObject()->ActiveSelf(); }, 2)) << "the balls land";
  std::vector<int> lives;
  for (VkPlayer* f : fighters) lives.push_back(f->CurrentLife());
  int full = fighters[0]->Life;
  // One heart from each fighter without a flag, and none from the one who held them all.
  EXPECT_EQ(lives, (std::vector<int>{full, full - 1, full - 1, full - 1}));
  for (size_t i = 0; i < fighters.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(fighters[i]->IsInvincible()) << "invincible again after the ball";
    EXPECT_TRUE(fighters[i]->PlayerInputManager()->Enabled());
    EXPECT_FALSE(bots[i]->IsFrozen);
    // With all flags gone and no new deal yet, even fighters with empty hands keep away from each
    // other.
    EXPECT_TRUE(bots[i]->ShouldAvoidPlayers);
    EXPECT_EQ(mode->ItemCount(static_cast<int>(i)), 0);
  }
  EXPECT_FALSE(mode->_animatedText->GetGameObject()->ActiveSelf());
  ASSERT_TRUE(StepUntil([&] { return mode->Countdowns() == 2; }, 2)) << "the next countdown follows";
}

// A fighter killed by a ball stays frozen and leaves the round; the cycle ends with one left.
TEST_F(CaptureTheFlag, ABallThatKillsLeavesTheLastFighterAndTheCycleEnds) {
  // Two fighters and one flag make a single target, and its death leaves one fighter.
  Round({true, true});
  Quick();
  ReportDeaths();
  Go();
  Hold({1, 0});
  // One heart left, so the one ball is enough to kill.
  fighters[1]->SetCurrentLife(1);
  ASSERT_TRUE(StepUntil([&] { return fighters[1]->State() == E_CharacterState::Dead; }, 3));
  EXPECT_EQ(mode->Holder(1), nullptr) << "the death report drops its pole";
  EXPECT_FALSE(fighters[1]->PlayerInputManager()->Enabled());
  // The survivors get their invincibility back after the ball, but a dead fighter does not.
  EXPECT_FALSE(fighters[1]->IsInvincible());
  EXPECT_TRUE(fighters[0]->PlayerInputManager()->Enabled());
  // With one fighter left no other countdown may begin, so the count of countdowns stays at 1.
  ASSERT_TRUE(StepUntil([&] { return !mode->IsCycleRunning(); }, 2)) << "the interval, then the end";
  EXPECT_EQ(mode->Countdowns(), 1);
}

// The ball follows an arc solved in world space, whatever its cannon's place and turn.
TEST_F(CaptureTheFlag, ABallLandsOnItsTargetFromATurnedCannon) {
  // The shot is checked without stepping time, by asking the ball where it is at a given moment of
  // its flight.
  Round({true, true});
  for (float turn : {-25.0f, 0.0f, 30.0f}) {
    SCOPED_TRACE(turn);
    for (VkMultiplayerCannon* cannon : {mode->_leftCannon.Get(), mode->_rightCannon.Get()}) {
      cannon->Rotate(turn);
      cannon->Reset();
      // The flight takes 0.8 seconds, so time 0 must give the muzzle and 0.8 the target.
      VkMultiplayerCannonball* ball = cannon->Shoot(fighters[1], 0.8f);
      ASSERT_NE(ball, nullptr);
      Vec3 muzzle = cannon->Pivot->GetTransform().Position();
      EXPECT_NEAR(ball->ComputePosition(0).x, muzzle.x, 1e-3);
      Vec3 target = fighters[1]->GetTransform().Position();
      Vec3 landed = ball->ComputePosition(0.8f);
      EXPECT_NEAR(ball->GetTransform().Position().x, target.x, 1e-3);
      EXPECT_NEAR(ball->GetTransform().Position().y, target.y, 1e-3);
      EXPECT_NEAR(landed.x, target.x, 1e-3);
      ASSERT_NE(ball->_targetSpriteRenderer.Get(), nullptr);
      EXPECT_NEAR(ball->_targetSpriteRenderer->GetTransform().Position().x, target.x, 1e-3) << "the marker shows where";
      EXPECT_EQ(ball->_targetSpriteRenderer->Color(), manager->GetPlayerColor(1));
      // The ball is ended by hand, and the hearts are filled up again so that six shots, three
      // turns for two cannons, cannot kill the target.
      ball->Explode();
      fighters[1]->SetCurrentLife(fighters[1]->Life);
    }
  }
}

// Hearts lost do not matter for the reward. It goes to a human winner who never had a flag stolen.
struct WinnerCase {
  const char* name;
  int winner;
  int heartsLost;
  bool robbed;
  bool achieved;
};
struct CaptureTheFlagWinner : CaptureTheFlag, ::testing::WithParamInterface<WinnerCase> {};

// Slot 0 is the human and the others are bots, so a win by slot 1 must give nothing.
TEST_P(CaptureTheFlagWinner, AHumanNeverRobbedOfAFlagIsRewarded) {
  const WinnerCase& c = GetParam();
  Round({false, true, true});
  Go();
  if (c.robbed) {
    // Fighter 0 needs a flag in hand for the theft to count, and the deal may have left it without
    // one.
    Hold({1, 1, 0});
    mode->OnPlayerTouched(fighters[1], fighters[0]);
  }
  mode->SetWinner(c.winner, c.heartsLost);
  // The whole list is compared, so an extra achievement would fail as well as a missing one.
  EXPECT_EQ(achievements->set,
            c.achieved ? std::vector<E_Achievements>{E_Achievements::VersusFlag} : std::vector<E_Achievements>{});
}

INSTANTIATE_TEST_SUITE_P(Versus, CaptureTheFlagWinner,
                         ::testing::Values(WinnerCase{"NeverRobbedThoughHit", 0, 2, false, true},
                                           WinnerCase{"Robbed", 0, 0, true, false},
                                           WinnerCase{"Bot", 1, 0, false, false},
                                           WinnerCase{"NoWinner", -1, 0, false, false}),
                         [](const auto& pInfo) { return std::string(pInfo.param.name); });

using CaptureTheFlagRounds = vktest::ModeSoak;

TEST_F(CaptureTheFlagRounds, BotRoundsEndWithAWinnerOrADraw) {
  Soak("data/modes/capture_the_flag.json", SoakRounds(6), 0xc7f0);
}

}  // namespace
