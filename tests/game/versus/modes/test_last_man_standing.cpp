/*
 * Plays short last-man-standing rounds and checks teams, guns, bot behaviour, invisibility and the
 * winner's achievement. A test calls Round with one flag per slot, true for a bot, then Go to
 * start play, and reads the result through the fixture's mode, fighters, versus and bots. Hits
 * come either from a real shot or from a direct Touch, and deaths from Dies. The parameterised
 * suites feed one test body with small case structs. The last test leaves the fixture aside and
 * instantiates the mode from its data asset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModeFixture.h"
#include "game/bots/VkBotLoops.h"
#include "game/bots/VkBotObjectives.h"
#include "game/characters/weapons/VkPlayerBullet.h"
#include "game/versus/VkMultiplayerData.h"
#include "game/versus/modes/VkVersusLastManStandingMode.h"
#include "platform/core/Time.h"

namespace {

using LastManStanding = vktest::ModeRound<VkVersusLastManStandingMode>;

TEST_F(LastManStanding, EachFighterIsItsOwnTeamWithADamageGunThatHitsTheOthers) {
  Round({false, false, true});
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(fighters[i]->Team, i);
    // These checks come before Go, so they prove that Round alone has set up teams and guns.
    EXPECT_EQ(versus[i]->Gun()->BulletLayer(), settings->LayerMultiplayerBullet);
    EXPECT_FALSE(versus[i]->Gun()->IsHarmless());
    EXPECT_FALSE(fighters[i]->IsInvincible());
    ASSERT_FALSE(versus[i]->Gun()->_gunSprites.empty());
    EXPECT_EQ(versus[i]->Gun()->_gunRenderer->Sprite(), versus[i]->Gun()->_gunSprites[0]);
  }
  Go();
  // The shooter is turned first so that its bullet flies towards fighter 1; the life is read
  // before the shot because the test compares the loss, not a fixed count.
  fighters[0]->SetDirection(1);
  int life = fighters[1]->CurrentLife();
  Shooter(0)->Shoot();
  h.StepSeconds(0.6);
  EXPECT_EQ(fighters[1]->CurrentLife(), life - 1);
}

TEST_F(LastManStanding, StartLevelSendsEveryBotToShootAndSeekWhileAvoidingPlayers) {
  Round({false, true, true});
  Go();
  EXPECT_EQ(mode->Bot(0), nullptr) << "a human has no bot";
  for (int slot : {1, 2}) {
    SCOPED_TRACE(slot);
    VkBot* bot = mode->Bot(slot);
    // The bots list skips humans. With slot 0 human, slot 1 is bots[0] and slot 2 is bots[1].
    ASSERT_EQ(bot, bots[slot - 1]);
    // The cast gives null for a missing loop as well as for one of another type, so this one check
    // covers both.
    EXPECT_NE(dynamic_cast<VkShootLoop*>(bot->BrainLoop().get()), nullptr);
    EXPECT_NE(dynamic_cast<VkSeekTargetObjective*>(bot->MainObjective().get()), nullptr);
    EXPECT_TRUE(bot->ShouldAvoidPlayers);
    EXPECT_NE(bot->TargetEnemy(), nullptr);
    EXPECT_NE(bot->TargetEnemy(), fighters[slot]);
  }
  // The type checks above would also pass if both bots shared one object, so the pointers
  // themselves are compared.
  EXPECT_NE(mode->Bot(1)->BrainLoop(), mode->Bot(2)->BrainLoop()) << "each bot gets its own loop";
  EXPECT_NE(mode->Bot(1)->MainObjective(), mode->Bot(2)->MainObjective());
}

struct InvisibleCase {
  const char* name;
  E_Option option;
  // Whether fighters vanish when play starts; before Go they are visible in every case.
  bool hiddenAtGo;
  // Whether a fighter who lands a hit is shown for a blink. It is separate from hiddenAtGo because
  // the Random case hides without revealing.
  bool reveals;
};
struct LastManStandingInvisible : LastManStanding, ::testing::WithParamInterface<InvisibleCase> {};

TEST_P(LastManStandingInvisible, HidesAtGoAndRevealsWhoHits) {
  const InvisibleCase& c = GetParam();
  Round({false, true, true}, c.option);
  for (auto& v : versus) EXPECT_TRUE(v->IsShown()) << "everyone is seen until Go";
  Go();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(versus[i]->IsShown(), !c.hiddenAtGo) << i;
  // With the option off nobody is hidden, so the reveal checks below would have nothing to tell
  // apart.
  if (!c.hiddenAtGo) return;

  // A hit that leaves the victim alive shows the assailant for a blink; the victim stays hidden.
  fighters[1]->Touch(fighters[0], 1, false, E_DeathType::Bullet, "");
  ASSERT_GT(fighters[1]->CurrentLife(), 0);
  EXPECT_EQ(versus[0]->IsShown(), c.reveals);
  EXPECT_FALSE(versus[1]->IsShown());
  // IsShown is the fighter's own answer; this looks at the body's sprite renderer to prove that
  // the victim is really not drawn.
  EXPECT_FALSE(fighters[1]->Body.Get()->GetComponentInChildren<SpriteRenderer>(true)->Enabled());
  // The two waits straddle the end of the blink: the first stops 0.1 s before it, the second ends
  // 0.1 s after it.
  h.StepSeconds(settings->BlinkDuration - 0.1);
  EXPECT_EQ(versus[0]->IsShown(), c.reveals);
  h.StepSeconds(0.2);
  EXPECT_FALSE(versus[0]->IsShown()) << "hidden again after the blink";

  // A kill shows the killer.
  fighters[0]->Touch(fighters[2], fighters[0]->CurrentLife(), true, E_DeathType::Bullet, "");
  ASSERT_EQ(fighters[0]->State(), E_CharacterState::Dead);
  EXPECT_EQ(versus[2]->IsShown(), c.reveals);
  h.StepSeconds(settings->BlinkDuration + 0.1);
  EXPECT_FALSE(versus[2]->IsShown());
}

INSTANTIATE_TEST_SUITE_P(Versus, LastManStandingInvisible,
                         ::testing::Values(InvisibleCase{"Off", E_Option::Off, false, false},
                                           InvisibleCase{"On", E_Option::On, true, true},
                                           // Unresolved: hidden, but no reveal handlers were added.
                                           InvisibleCase{"Random", E_Option::Random, true, false}),
                         [](const auto& pInfo) { return std::string(pInfo.param.name); });

struct TwoBotsCase {
  const char* name;
  std::vector<bool> bots;
  std::vector<int> deaths;
  // Entry d is the count expected after death d, taken over the players still available at that
  // moment.
  std::vector<int> stopAvoiding;  // bots no longer avoiding players after each death
};
struct LastManStandingTwoBots : LastManStanding, ::testing::WithParamInterface<TwoBotsCase> {};

// The rule applies only when exactly two fighters are left and both are bots. With four bots, the
// first death leaves three and nobody changes; the second leaves slots 2 and 3, and one of them
// stops avoiding. If a bot dies first, a human is among the last two and the count stays 0.
TEST_P(LastManStandingTwoBots, OneOfTheLastTwoBotsStopsAvoiding) {
  const TwoBotsCase& c = GetParam();
  Round(c.bots);
  Go();
  for (size_t d = 0; d < c.deaths.size(); ++d) {
    SCOPED_TRACE(d);
    Dies(c.deaths[d]);
    int calm = 0;
    for (int slot : mode->AvailablePlayers())
      if (VkBot* bot = mode->Bot(slot)) calm += !bot->ShouldAvoidPlayers;
    EXPECT_EQ(calm, c.stopAvoiding[d]);
  }
}

INSTANTIATE_TEST_SUITE_P(Versus, LastManStandingTwoBots,
                         ::testing::Values(TwoBotsCase{"TheHumanDies", {false, true, true}, {0}, {1}},
                                           TwoBotsCase{"ABotDiesFirst", {false, true, true}, {1}, {0}},
                                           TwoBotsCase{
                                               "FourBotsAtTheSecondDeath", {true, true, true, true}, {0, 1}, {0, 1}}),
                         [](const auto& pInfo) { return std::string(pInfo.param.name); });

TEST_F(LastManStanding, TheDrawBetweenTheLastTwoBotsTakesEitherOne) {
  bool picked[2] = {};
  // Tries up to 16 seeds and stops as soon as each of the two bots has been picked at least once.
  for (uint64_t seed = 1; seed <= 16 && !(picked[0] && picked[1]); ++seed) {
    Round({false, true, true});
    Go();
    // Seeded after Go, so random draws made while the round starts cannot shift the one made when
    // slot 0 dies.
    Random::Seed(seed);
    Dies(0);
    // Index i stands for slot i + 1, since slot 0 is the human. Earlier picks are kept from seed
    // to seed.
    for (int i = 0; i < 2; ++i) picked[i] = picked[i] || !mode->Bot(i + 1)->ShouldAvoidPlayers;
    // Several rounds run inside one test, so each is torn down by hand. The lists are cleared
    // because their pointers would otherwise outlive the objects, and a step runs before the next
    // Round.
    for (VkPlayer* f : fighters) Destroy(f->GetGameObject());
    Destroy(mode->GetGameObject());
    fighters.clear();
    versus.clear();
    bots.clear();
    brains.clear();
    h.Step();
  }
  EXPECT_TRUE(picked[0] && picked[1]);
}

struct WinnerCase {
  const char* name;
  int winner;
  int heartsLost;
  bool achieved;
};
struct LastManStandingWinner : LastManStanding, ::testing::WithParamInterface<WinnerCase> {};

TEST_P(LastManStandingWinner, OnlyAHumanWhoLostNoHeartIsRewarded) {
  const WinnerCase& c = GetParam();
  Round({false, true, true});
  Go();
  mode->SetWinner(c.winner, c.heartsLost);
  // Compares the whole list, so an extra or repeated achievement fails as well as a missing one.
  EXPECT_EQ(achievements->set, c.achieved ? std::vector<E_Achievements>{E_Achievements::VersusLastManNotShot}
                                          : std::vector<E_Achievements>{});
}

INSTANTIATE_TEST_SUITE_P(Versus, LastManStandingWinner,
                         ::testing::Values(WinnerCase{"HumanUntouched", 0, 0, true},
                                           WinnerCase{"HumanHit", 0, 1, false}, WinnerCase{"BotUntouched", 1, 0, false},
                                           WinnerCase{"NoWinner", -1, 0, false}),
                         [](const auto& pInfo) { return std::string(pInfo.param.name); });

}  // namespace

namespace {

TEST(LastManStandingAsset, ItsTemplateCarriesTheMode) {
  Harness h;
  Resources::SetContentRoot(VK_CONTENT_DIR);
  auto data = Resources::LoadData<VkMultiplayerData>("data/modes/last_man_standing.json");
  // Stops here on failure, because the prefab is dereferenced on the next line.
  ASSERT_TRUE(data && data->GameModePrefab());
  GameObject* made = Instantiate(*data->GameModePrefab());
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<VkVersusLastManStandingMode*>(made->GetComponentInChildren<VkIMultiplayerGameMode>(true)),
            nullptr);
}

}  // namespace
