/*
 * Plays rounds in which each deal hands every living fighter a parasite, hits pass them on, and
 * the end of the countdown makes them bite. The Parasites fixture adds readers for what each slot
 * carries and how much life it has, plus Carry and Quick to set up a known situation. Its order
 * matters: Round creates the mode, Quick then shortens its timers, Go starts the first deal, and
 * Carry replaces what was dealt. Later tests cover bot behaviour, invisible rounds, the
 * achievement, the asset and long bot-only runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CountdownFixture.h"
#include "ModeSoak.h"
#include "game/bots/VkBotObjectives.h"
#include "game/versus/VkMultiplayerData.h"
#include "game/versus/modes/VkVersusParasitesMode.h"
#include "platform/core/Time.h"

namespace {

struct Parasites : vktest::PlayingRound<VkVersusParasitesMode> {
  Parasites() { modeTemplate = "templates/modes/parasites.json"; }
  // One count per slot, in slot order, so a test can compare the whole distribution in one line
  // and see that a pass moved a parasite rather than made one.
  std::vector<int> Carried() const {
    std::vector<int> out;
    for (size_t i = 0; i < fighters.size(); ++i) out.push_back(mode->Carried(static_cast<int>(i)));
    return out;
  }
  std::vector<int> Lives() const {
    std::vector<int> out;
    for (VkPlayer* f : fighters) out.push_back(f->CurrentLife());
    return out;
  }
  // Sets absolute counts: each set is cleared before it is filled, so the parasites already dealt
  // do not add up. A failed assertion in here leaves only this helper, not the test that called
  // it.
  void Carry(const std::vector<int>& pCounts) {
    for (size_t i = 0; i < pCounts.size(); ++i) {
      VkParasites* set = mode->Parasites(static_cast<int>(i));
      ASSERT_NE(set, nullptr) << i;
      set->Clear();
      for (int k = 0; k < pCounts[i]; ++k) set->AddParasite();
    }
  }
  // The freeze shows as a speed factor of exactly 0.
  bool Frozen(int pSlot) const { return fighters[static_cast<size_t>(pSlot)]->SpeedFactor() == 0; }
  // Shortens the countdown, the gap between waves and the pause before the next deal. It writes to
  // the mode, so it must follow Round, and the tests call it before Go so that the first countdown
  // already uses it.
  void Quick() {
    mode->_duration = 1;
    mode->_parasitesExplosionDelay = 0.3f;
    mode->_intervalDelay = 0.4f;
  }
};

TEST_F(Parasites, InvincibleFightersForThemselvesCarryEmptySetsStackedBySlot) {
  Round({false, true, true, true});
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(fighters[i]->IsInvincible());
    EXPECT_EQ(fighters[i]->Team, i);
    EXPECT_TRUE(versus[i]->Gun()->IsHarmless());
    VkParasites* set = mode->Parasites(i);
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(set->GetTransform().IsChildOf(&fighters[i]->GetTransform()));
    EXPECT_EQ(set->ParasitesCount(), 0);
    // Each slot has its own band of 100, so sets of overlapping fighters never interleave: slot 0
    // draws at 550 and 549, slot 3 at 250 and 249.
    EXPECT_EQ(set->_parasitesRenders[0]->SortingOrder(), 550 - 100 * i);
    EXPECT_EQ(set->_parasitesRenders[1]->SortingOrder(), 549 - 100 * i);
    EXPECT_FALSE(set->_parasitesRenders[0]->Enabled());
  }
}

TEST_F(Parasites, EachDealGivesEveryLivingFighterOneAndAHitPassesOneFromShooterToTarget) {
  Round({false, true, true});
  Quick();
  Go();
  EXPECT_EQ(Carried(), (std::vector<int>{1, 1, 1}));
  for (int i = 1; i < 3; ++i) EXPECT_TRUE(mode->Bot(i)->IsGunEnabled);
  // A real shot from slot 1 to slot 2, so the bullet and the mode's hit handling are tested
  // together. The checks further down call OnPlayerTouched directly.
  Shoots(1, 2);
  EXPECT_EQ(Carried(), (std::vector<int>{1, 0, 2}));
  // Passed its last one: it stops shooting and runs away.
  EXPECT_FALSE(mode->Bot(1)->IsGunEnabled);
  EXPECT_FALSE(mode->Bot(1)->ShouldAvoidPlayers);
  EXPECT_NE(dynamic_cast<VkRunAwayFromPlayersObjective*>(mode->Bot(1)->MainObjective().get()), nullptr);
  EXPECT_TRUE(mode->Bot(2)->IsGunEnabled);
  // A fighter carrying none gives nothing.
  mode->OnPlayerTouched(fighters[1], fighters[0]);
  EXPECT_EQ(Carried(), (std::vector<int>{1, 0, 2}));
  // Nor to or from a ghost.
  fighters[0]->SetIsGhost(true);
  // Slot 0 still has a parasite to give, so only its being a ghost can stop this pass. The flag is
  // up just for the call.
  mode->OnPlayerTouched(fighters[0], fighters[2]);
  fighters[0]->SetIsGhost(false);
  EXPECT_EQ(Carried(), (std::vector<int>{1, 0, 2}));
}

struct BiteCase {
  const char* name;
  std::vector<int> lives;
  std::vector<int> carried;
  // Hearts lost by each slot: the smaller of its parasites and its life.
  std::vector<int> lost;
  // Waves that bite, which is the largest loss of any one fighter. Three parasites on a fighter
  // with one heart make one wave, not three.
  int waves;
};
struct ParasiteBites : Parasites, ::testing::WithParamInterface<BiteCase> {};

// The countdown ends, everyone freezes, and wave after wave each parasite costs its carrier a
// heart, up to its life; the fighters thaw one delay after the last wave.
TEST_P(ParasiteBites, EachParasiteBitesItsCarrierOnceUpToItsLife) {
  const BiteCase& c = GetParam();
  Round({false, false, false});
  Quick();
  ReportDeaths();
  for (size_t i = 0; i < 3; ++i) fighters[i]->SetCurrentLife(c.lives[i]);
  Go();
  // Comes after Go because the deal at the start would otherwise add to or replace these counts.
  Carry(c.carried);
  ASSERT_TRUE(StepUntil([&] { return Frozen(0); }, mode->_duration + 0.2));
  double frozenAt = Time::UnscaledTime();
  // Watches fighter 1 because it survives in every case, while fighter 0 dies in one of them.
  ASSERT_TRUE(StepUntil([&] { return !Frozen(1); }, 5));
  double frozenFor = Time::UnscaledTime() - frozenAt;
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(c.lives[i] - fighters[i]->CurrentLife(), c.lost[i]) << i;
    EXPECT_TRUE(fighters[i]->IsInvincible()) << i;
  }
  // The freeze lasts one delay per wave plus a last one. With a delay of 0.3 s, three waves take
  // 1.2 s, and no wave at all still takes 0.3 s.
  EXPECT_NEAR(frozenFor, (c.waves + 1) * mode->_parasitesExplosionDelay, 0.1);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // The living are emptied; the dead carry no set into the next countdown.
    if (fighters[i]->CurrentLife() > 0) {
      EXPECT_EQ(mode->Carried(static_cast<int>(i)), 0);
    } else {
      // Reached in the MoreThanItsLife case, where slot 0 starts with a single heart and loses it.
      EXPECT_EQ(mode->Parasites(static_cast<int>(i)), nullptr);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Versus, ParasiteBites,
                         ::testing::Values(BiteCase{"OneEach", {3, 3, 3}, {1, 1, 1}, {1, 1, 1}, 1},
                                           BiteCase{"AllOnOne", {3, 3, 3}, {3, 0, 0}, {3, 0, 0}, 3},
                                           BiteCase{"MoreThanItsLife", {1, 3, 3}, {3, 1, 0}, {1, 1, 0}, 1},
                                           BiteCase{"Nobody", {3, 3, 3}, {0, 0, 0}, {0, 0, 0}, 0}),
                         [](const auto& pInfo) { return std::string(pInfo.param.name); });

TEST_F(Parasites, TheParasitesGrowDuringTheCountdownAndTheNextDealFollowsTheInterval) {
  Round({false, false});
  Quick();
  Go();
  VkParasites* set = mode->Parasites(0);
  EXPECT_NEAR(set->_pivots[0]->GetTransform().LocalScale().x, mode->_scaleMin, 0.05);
  // Half of the countdown should bring the scale halfway between its two limits, within 0.1.
  h.StepSeconds(mode->_duration * 0.5);
  float mid = (mode->_scaleMin + mode->_scaleMax) / 2;
  EXPECT_NEAR(set->_pivots[0]->GetTransform().LocalScale().x, mid, 0.1);
  ASSERT_TRUE(StepUntil([&] { return mode->Countdowns() == 2; }, 5));
  // One each, not two, also shows that the first deal's parasites were gone before the second
  // came.
  EXPECT_EQ(Carried(), (std::vector<int>{1, 1}));
}

TEST_F(Parasites, ABotWithOneHeartLeftStopsAvoidingAndTheLastTwoBotsFreeOneOfThem) {
  Round({false, true, true});
  // Set before Go, so the bot already has its single heart when it gets its first orders.
  fighters[2]->SetCurrentLife(1);
  Go();
  EXPECT_TRUE(mode->Bot(1)->ShouldAvoidPlayers);
  EXPECT_FALSE(mode->Bot(2)->ShouldAvoidPlayers);
  Dies(0);
  ASSERT_TRUE(mode->OnlyBots());
  EXPECT_TRUE(mode->BotFreeIndex() == 1 || mode->BotFreeIndex() == 2);
  // The free bot never avoids; the other one as long as it has more than one heart.
  for (int life : {1, 2}) {
    for (int i = 1; i < 3; ++i) fighters[i]->SetCurrentLife(life);
    // Lives were changed directly, so the mode is asked to give its orders again. If slot 1 is the
    // free bot, nobody avoids at one heart, and at two hearts only slot 2 does.
    mode->GiveTargetToBots();
    for (int i = 1; i < 3; ++i)
      EXPECT_EQ(mode->Bot(i)->ShouldAvoidPlayers, i != mode->BotFreeIndex() && life > 1) << i << " at " << life;
  }
}

TEST_F(Parasites, InvisibleRoundsHideCarriersAndShowWhoPassedItsLast) {
  Round({false, false, false}, E_Option::On);
  Go();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(versus[i]->IsShown()) << i;
  // Slot 0 gives away its only parasite and is shown. Slot 1 now holds two, so its own pass below
  // leaves it with one and it stays hidden.
  mode->OnPlayerTouched(fighters[0], fighters[1]);
  EXPECT_TRUE(versus[0]->IsShown());
  EXPECT_FALSE(versus[1]->IsShown());
  mode->OnPlayerTouched(fighters[1], fighters[2]);
  EXPECT_FALSE(versus[1]->IsShown()) << "still carries one";
}

struct WinnerCase {
  const char* name;
  bool bot;
  int heartsLost;
  bool granted;
};
struct ParasitesWinner : Parasites, ::testing::WithParamInterface<WinnerCase> {};

TEST_P(ParasitesWinner, TheAchievementGoesToAHumanWhoNeverLostAHeart) {
  const WinnerCase& c = GetParam();
  Round({c.bot, false, false});
  // The winner is declared without playing the round, so only the rule for the achievement is
  // tested.
  mode->SetWinner(0, c.heartsLost);
  // Looks for this one achievement and ignores others in the list.
  bool granted = std::find(achievements->set.begin(), achievements->set.end(), E_Achievements::VersusParasites) !=
                 achievements->set.end();
  EXPECT_EQ(granted, c.granted);
}

INSTANTIATE_TEST_SUITE_P(Versus, ParasitesWinner,
                         ::testing::Values(WinnerCase{"Untouched", false, 0, true},
                                           WinnerCase{"Bitten", false, 1, false}, WinnerCase{"Bot", true, 0, false}),
                         [](const auto& pInfo) { return std::string(pInfo.param.name); });

TEST(ParasitesAsset, ItsDataPointsAtATemplateWithTheModeAndItsSets) {
  Harness h;
  Resources::SetContentRoot(VK_CONTENT_DIR);
  auto data = Resources::LoadData<VkMultiplayerData>("data/modes/parasites.json");
  ASSERT_TRUE(data && data->GameModePrefab());
  GameObject* made = Instantiate(*data->GameModePrefab());
  auto* mode = dynamic_cast<VkVersusParasitesMode*>(made->GetComponentInChildren<VkIMultiplayerGameMode>(true));
  ASSERT_NE(mode, nullptr);
  ASSERT_NE(mode->_parasitePrefab, nullptr);
  // The set's prefab is instantiated on its own, since its capacity can be read without starting a
  // round.
  auto* set = Instantiate(*mode->_parasitePrefab)->GetComponentInChildren<VkParasites>(true);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->Capacity(), 4) << "one countdown deals at most four";
  EXPECT_EQ(mode->_attackSfxs.size(), 4u);
}

using ParasitesRounds = vktest::ModeSoak;
// The alias gives these runs a suite name of their own; Soak does the whole test.
TEST_F(ParasitesRounds, BotRoundsEndWithAWinnerOrADraw) { Soak("data/modes/parasites.json", SoakRounds(6), 0x9a5e); }

}  // namespace
