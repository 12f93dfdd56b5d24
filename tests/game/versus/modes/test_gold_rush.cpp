/*
 * Checks the gold rush mode: coins are dealt out, hits steal them, and at each resolve the cannons
 * take a heart from everyone below the richest. Most tests set a chosen split with Hold, cause a
 * hit or wait for the resolve, and read back coins, lives, teams or the bots' goals. Fighter 0's
 * input serves as the clock of the resolve: it goes off at the freeze and comes back once the
 * shots are done. The deal itself gives two coins to each fighter but one, who gets a single coin.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CountdownFixture.h"
#include "ModeSoak.h"
#include "game/bots/VkBotObjectives.h"
#include "game/versus/modes/VkVersusGoldRushMode.h"

namespace {

struct GoldRush : vktest::HolderRound<VkVersusGoldRushMode> {
  GoldRush() { modeTemplate = "templates/modes/gold_rush.json"; }
};

struct DealCase {
  int fighters;
  // Twice the fighters less one: 3 coins for two fighters, 7 for four.
  int coins;
};
struct GoldRushDeal : GoldRush, ::testing::WithParamInterface<DealCase> {};

TEST_P(GoldRushDeal, TwoCoinsEachAndOneForThePenalisedFighter) {
  const DealCase& c = GetParam();
  Round(std::vector<bool>(static_cast<size_t>(c.fighters), true));
  // No slot has index -1, so the first deal passes the comparison whoever is penalised.
  int previous = -1;
  for (int deal = 0; deal < 4; ++deal) {
    SCOPED_TRACE(deal);
    // The buckets are emptied before each deal, so it is counted alone and not on top of the coins
    // already held.
    for (int i = 0; i < c.fighters; ++i) mode->Holder(i)->Clear();
    mode->GiveFlags();
    EXPECT_EQ(mode->NbGold(), c.coins);
    std::vector<int> coins = Items();
    int penalised = mode->PreviousPenalized();
    ASSERT_GE(penalised, 0);
    // With two fighters this makes the penalty alternate from deal to deal.
    EXPECT_NE(penalised, previous) << "never the same twice running";
    previous = penalised;
    for (int i = 0; i < c.fighters; ++i) {
      EXPECT_EQ(coins[static_cast<size_t>(i)], i == penalised ? 1 : 2) << i;
      // Everybody holds at least one coin after a deal, so each is on its own team; a fighter
      // robbed of its last coin drops to team -1.
      EXPECT_EQ(fighters[i]->Team, i);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Versus, GoldRushDeal, ::testing::Values(DealCase{2, 3}, DealCase{4, 7}),
                         [](const auto& pInfo) { return std::to_string(pInfo.param.fighters) + "Fighters"; });

struct ResolveCase {
  const char* name;
  std::vector<int> coins;
  // Matched to coins by index: true where the fighter loses a heart at the resolve.
  std::vector<bool> shot;
  bool allGold;
};
struct GoldRushResolve : GoldRush, ::testing::WithParamInterface<ResolveCase> {};

// Everyone under the richest takes a ball; a tie at the top is safe.
TEST_P(GoldRushResolve, TheCannonsFireAtAllButTheRichest) {
  const ResolveCase& c = GetParam();
  Round(std::vector<bool>(c.coins.size(), true));
  Quick();
  Go();
  // Done after Go, so that the chosen split replaces the dealt one before the resolve reads it.
  Hold(c.coins);
  // Both waits are needed, in this order. Input is on while the round plays, so waiting only for
  // it to be enabled would succeed at once, before any shot.
  ASSERT_TRUE(StepUntil([&] { return !fighters[0]->PlayerInputManager()->Enabled(); }, 3)) << "the freeze";
  ASSERT_TRUE(StepUntil([&] { return fighters[0]->PlayerInputManager()->Enabled(); }, 3)) << "the resolve";
  for (size_t i = 0; i < c.coins.size(); ++i)
    EXPECT_EQ(fighters[i]->CurrentLife(), fighters[i]->Life - (c.shot[i] ? 1 : 0)) << i;
  // Read when the buckets are already empty, so the answer has to come from the split at the
  // resolve and not from the coins held now.
  EXPECT_EQ(mode->HasAllGold(), c.allGold);
  for (size_t i = 0; i < c.coins.size(); ++i) EXPECT_EQ(mode->ItemCount(static_cast<int>(i)), 0) << "buckets empty";
}

// In the first case the top is 2 and three fighters share it, so only slot 2 is shot. In the last
// case slot 1 holds all 7 coins, so the other three are shot and HasAllGold is true.
INSTANTIATE_TEST_SUITE_P(Versus, GoldRushResolve,
                         ::testing::Values(ResolveCase{"Untouched", {2, 2, 1, 2}, {false, false, true, false}, false},
                                           ResolveCase{"TieAtTheTop", {3, 3, 1, 0}, {false, false, true, true}, false},
                                           ResolveCase{"OneHoldsAll", {0, 7, 0, 0}, {true, false, true, true}, true}),
                         [](const auto& pInfo) { return std::string(pInfo.param.name); });

struct TheftCase {
  const char* name;
  std::vector<int> before;
  std::vector<int> after;  // once fighter 0 has shot fighter 1
  bool thiefRunsAway;
};
struct GoldRushTheft : GoldRush, ::testing::WithParamInterface<TheftCase> {};

TEST_P(GoldRushTheft, AHitStealsACoinAndNoHeart) {
  const TheftCase& c = GetParam();
  // All three are bots because the thief's objective and target are read from its bot.
  Round({true, true, true});
  Go();
  Hold(c.before);
  Shoots(0, 1);
  EXPECT_EQ(Items(), c.after);
  for (VkPlayer* f : fighters) EXPECT_EQ(f->CurrentLife(), f->Life);
  // The thief flees only when it holds every coin. From 4, 1, 0 the theft gives 5, 0, 0 and there
  // is nobody left to rob, so it has no target either; from 2, 2, 1 others still carry gold.
  auto* runAway = dynamic_cast<VkRunAwayFromPlayersObjective*>(mode->Bot(0)->MainObjective().get());
  EXPECT_EQ(runAway != nullptr, c.thiefRunsAway);
  if (c.thiefRunsAway) { EXPECT_EQ(mode->Bot(0)->TargetEnemy(), nullptr); }
  // A victim with coins left is on its own team, here 1, and one robbed of its last coin is on -1.
  // Without a theft the team is not checked.
  if (c.after != c.before) { EXPECT_EQ(fighters[1]->Team, c.after[1] > 0 ? 1 : -1); }
}

INSTANTIATE_TEST_SUITE_P(Versus, GoldRushTheft,
                         ::testing::Values(TheftCase{"TakesOne", {2, 2, 1}, {3, 1, 1}, false},
                                           TheftCase{"TakesTheLastCoin", {4, 1, 0}, {5, 0, 0}, true},
                                           TheftCase{"NothingToTake", {2, 0, 3}, {2, 0, 3}, false}),
                         [](const auto& pInfo) { return std::string(pInfo.param.name); });

// Bots aim at fighters weighted by their gold: never at one without, at nobody when no one has any.
TEST_F(GoldRush, BotsPickTargetsByTheGoldTheyCarry) {
  Round({true, true, true, true});
  Go();
  Hold({2, 0, 0, 0});
  VkBot* bot = mode->Bot(0);
  mode->PickTargetForBot(*bot);
  EXPECT_EQ(bot->TargetEnemy(), nullptr) << "nobody else holds a coin";
  Hold({2, 3, 0, 1});
  int picks[4] = {};
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    // A fresh seed per pick makes the 200 draws repeatable, so the counts below cannot vary from
    // run to run.
    Random::Seed(seed);
    bot->PickTargetEnemyFromAll();
    VkPlayer* t = bot->TargetEnemy();
    ASSERT_NE(t, nullptr);
    ++picks[t->PlayerIndex()];
  }
  EXPECT_EQ(picks[0], 0) << "never itself";
  EXPECT_EQ(picks[2], 0) << "never a fighter without gold";
  // Weights of 3 and 1 share 200 picks as about 150 and 50; asking for more than double leaves
  // room for chance.
  EXPECT_GT(picks[1], 2 * picks[3]) << "three coins draw about three times as often as one";
  EXPECT_GT(picks[3], 0);
}

// The last two bots: one, drawn at random, stops dodging the other unless it holds every coin.
TEST_F(GoldRush, OneOfTheLastTwoBotsStopsAvoiding) {
  Round({true, true, true});
  Go();
  Dies(0);
  ASSERT_TRUE(mode->OnlyBots());
  int free = mode->BotFreeIndex();
  ASSERT_TRUE(free == 1 || free == 2);
  // The two survivors are slots 1 and 2, which add up to 3, so the difference names the other one.
  int other = 3 - free;
  for (int i = 1; i < 3; ++i) mode->Holder(i)->Clear();
  // A new deal between the two gives each at least one coin, so neither holds everything and the
  // drawn bot must be the one that chases.
  mode->GiveFlags();
  EXPECT_FALSE(mode->Bot(free)->ShouldAvoidPlayers);
  EXPECT_TRUE(mode->Bot(other)->ShouldAvoidPlayers);
  for (int i = 1; i < 3; ++i) mode->Holder(i)->Clear();
  // The split becomes 2 to 1, and the touch then takes the last coin, which makes it 3 to 0 and
  // reverses the two roles.
  mode->Holder(free)->GiveFlag();
  mode->Holder(free)->GiveFlag();
  mode->Holder(other)->GiveFlag();
  mode->OnPlayerTouched(fighters[free], fighters[other]);
  EXPECT_TRUE(mode->Bot(free)->ShouldAvoidPlayers) << "holding every coin, it flees";
  EXPECT_FALSE(mode->Bot(other)->ShouldAvoidPlayers) << "robbed of its last coin, it chases";
}

// A ghost's touch, or a touch on a ghost, moves no gold.
TEST_F(GoldRush, GhostsStealNothing) {
  Round({true, true, true});
  Go();
  Hold({2, 2, 1});
  Dies(2);
  fighters[2]->SetIsGhost(true);
  // The ghost is put back in its slot, so it is refused for being a ghost and not for being absent
  // from the manager.
  manager->SetPlayer(2, fighters[2]);
  mode->OnPlayerTouched(fighters[2], fighters[0]);
  mode->OnPlayerTouched(fighters[0], fighters[2]);
  EXPECT_EQ(mode->ItemCount(0), 2);
  mode->ShowHidePlayers();
  mode->PickTargetForBot(*mode->Bot(0));
  EXPECT_EQ(mode->Bot(0)->TargetEnemy(), fighters[1]);
}

TEST_F(GoldRush, UnderTheInvisibleModifierOnlyTheRichestAreSeen) {
  Round({true, true, true}, E_Option::On);
  Go();
  int penalised = mode->PreviousPenalized();
  // This reads the deal itself, before any Hold: the penalised fighter has one coin and the others
  // two, so the others tie as richest.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(versus[i]->IsShown(), i != penalised) << i;
  Hold({2, 2, 1});
  // The theft turns 2, 2, 1 into 3, 1, 1, which leaves fighter 0 alone at the top and hides
  // fighter 1.
  mode->OnPlayerTouched(fighters[0], fighters[1]);
  EXPECT_TRUE(versus[0]->IsShown());
  EXPECT_FALSE(versus[1]->IsShown());
  EXPECT_FALSE(versus[2]->IsShown());
}

struct WinnerCase {
  const char* name;
  int winner;
  int heartsLost;
  bool shared;  // a resolve where the coins were shared
  bool achieved;
};
struct GoldRushWinner : GoldRush, ::testing::WithParamInterface<WinnerCase> {};

TEST_P(GoldRushWinner, AnUnhurtHumanInARoundOfOneRichFighterIsRewarded) {
  const WinnerCase& c = GetParam();
  Round({false, true, true});
  Quick();
  Go();
  // Both splits add up to the 5 coins of three fighters; they differ only in whether one fighter
  // holds them all.
  Hold(c.shared ? std::vector<int>{3, 2, 0} : std::vector<int>{5, 0, 0});
  // Winning is declared during the freeze, when the split for this resolve is settled. The lost
  // hearts are passed in by hand, so no shot has to land.
  ASSERT_TRUE(StepUntil([&] { return !fighters[0]->PlayerInputManager()->Enabled(); }, 3));
  mode->SetWinner(c.winner, c.heartsLost);
  EXPECT_EQ(achievements->set,
            c.achieved ? std::vector<E_Achievements>{E_Achievements::VersusGoldRush} : std::vector<E_Achievements>{});
}

INSTANTIATE_TEST_SUITE_P(Versus, GoldRushWinner,
                         ::testing::Values(WinnerCase{"AllGoldUnhurt", 0, 0, false, true},
                                           WinnerCase{"Shared", 0, 0, true, false},
                                           WinnerCase{"Hurt", 0, 1, false, false},
                                           WinnerCase{"Bot", 1, 0, false, false}),
                         [](const auto& pInfo) { return std::string(pInfo.param.name); });

using GoldRushRounds = vktest::ModeSoak;

TEST_F(GoldRushRounds, BotRoundsEndWithAWinnerOrADraw) { Soak("data/modes/gold_rush.json", SoakRounds(6), 0x601d); }

}  // namespace
