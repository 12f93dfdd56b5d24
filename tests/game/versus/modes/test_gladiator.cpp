/*
 * Checks the gladiator mode, in which one fighter is armed and invincible until a prey's hit takes
 * the role from it. The fixture tests begin with StartWith, which settles who holds the role
 * despite the random draw. Hits then come through Shoots or through a direct call of
 * OnPlayerTouched, with the hitter first and the one hit second. After a hit the tests compare the
 * role with what must move along with it: team, invincibility, gun, costume and visibility. A
 * final test plays whole bot rounds from the data asset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CountdownFixture.h"
#include "ModeSoak.h"
#include "game/characters/look/VkCustomizedCharacter.h"
#include "game/versus/modes/VkVersusGladiatorMode.h"

namespace {

struct Gladiator : vktest::PlayingRound<VkVersusGladiatorMode> {
  Gladiator() { modeTemplate = "templates/modes/gladiator.json"; }

  // Makes pSlot the gladiator of a round that has just started.
  void StartWith(int pSlot, const std::vector<bool>& pBots, E_Option pInvisible = E_Option::Off) {
    Round(pBots, pInvisible);
    int drawn = mode->Gladiator();
    // The ASSERT macros return from the current function, hence the void return type; a failure
    // leaves StartWith but not the test that called it.
    ASSERT_GE(drawn, 0);
    // The wanted slot plays the hitter and the drawn one the target. If the draw gave 2 and the
    // test wants 0, fighter 0 hits fighter 2 and takes the role; if the draw already fits, nothing
    // is swapped.
    if (drawn != pSlot) {
      // The draw is fair; the tests pick their gladiator by swapping the role before Go.
      mode->OnPlayerTouched(fighters[static_cast<size_t>(pSlot)], fighters[static_cast<size_t>(drawn)]);
    }
    ASSERT_EQ(mode->Gladiator(), pSlot);
    // PreInit runs after the swap so that the swap stays out of the tally. MasksLost and the
    // reward tests count from the start of play, and a human drawn first would otherwise already
    // have lost the role.
    mode->PreInit();
    Go();
  }
};

TEST_F(Gladiator, OneArmedInvincibleGladiatorAgainstHarmlessPrey) {
  StartWith(1, {true, true, true});
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    bool gladiator = i == 1;
    EXPECT_EQ(fighters[i]->Team, gladiator ? VkVersusGladiatorMode::TEAM_PREDATOR : VkVersusGladiatorMode::TEAM_PREY);
    EXPECT_EQ(fighters[i]->IsInvincible(), gladiator);
    EXPECT_EQ(versus[i]->Gun()->IsHarmless(), !gladiator);
    EXPECT_EQ(versus[i]->Gun()->_gunRenderer->Sprite(), versus[i]->Gun()->_gunSprites[gladiator ? 0 : 1])
        << "a damage gun for the gladiator, steal guns for the prey";
  }
  // Prey share a team: their bots aim only at the gladiator; its bot at any prey.
  for (int round = 0; round < 10; ++round) {
    // The picks are repeated because one lucky draw would not show that a wrong target is ruled
    // out.
    mode->Bot(0)->PickTargetEnemyFromAll();
    mode->Bot(2)->PickTargetEnemyFromAll();
    mode->Bot(1)->PickTargetEnemyFromAll();
    EXPECT_EQ(mode->Bot(0)->TargetEnemy(), fighters[1]);
    EXPECT_EQ(mode->Bot(2)->TargetEnemy(), fighters[1]);
    EXPECT_NE(mode->Bot(1)->TargetEnemy(), fighters[1]);
    EXPECT_NE(mode->Bot(1)->TargetEnemy(), nullptr);
  }
}

struct HitCase {
  const char* name;
  int gladiator;
  int shooter;
  int target;
  // Counted from full Life, since the target has taken no hit before the shot.
  int heartsLost;  // by the target
  int gladiatorAfter;
};
struct GladiatorHit : Gladiator, ::testing::WithParamInterface<HitCase> {};

TEST_P(GladiatorHit, OnlyPreyLoseHeartsAndAHitOnTheGladiatorTakesTheRole) {
  const HitCase& c = GetParam();
  StartWith(c.gladiator, {false, true, true});
  Shoots(c.shooter, c.target);
  EXPECT_EQ(fighters[c.target]->CurrentLife(), fighters[c.target]->Life - c.heartsLost);
  EXPECT_EQ(mode->Gladiator(), c.gladiatorAfter);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    bool gladiator = i == c.gladiatorAfter;
    EXPECT_EQ(fighters[i]->IsInvincible(), gladiator);
    EXPECT_EQ(versus[i]->Gun()->IsHarmless(), !gladiator);
    EXPECT_EQ(fighters[i]->Team, gladiator ? VkVersusGladiatorMode::TEAM_PREDATOR : VkVersusGladiatorMode::TEAM_PREY);
  }
  // The count belongs to the fighter who held the role at the start: 1 if the shot took it away, 0
  // if it kept it.
  EXPECT_EQ(mode->MasksLost(c.gladiator), c.gladiatorAfter != c.gladiator ? 1 : 0);
}

// When prey 1 hits gladiator 0 the role moves to 1 and no heart is lost, because the target was
// invincible. When prey 1 hits prey 2 nothing changes: they share a team and the gun is harmless.
INSTANTIATE_TEST_SUITE_P(Versus, GladiatorHit,
                         ::testing::Values(HitCase{"GladiatorHitsPrey", 0, 0, 1, 1, 0},
                                           HitCase{"PreyHitsGladiator", 0, 1, 0, 0, 1},
                                           HitCase{"PreyHitsPrey", 0, 1, 2, 0, 0}),
                         [](const auto& pInfo) { return std::string(pInfo.param.name); });

TEST_F(Gladiator, ASwapDressesTheNewGladiatorAndGivesTheOldOneItsCostumeBack) {
  StartWith(0, {false, true});
  // With no costume in the list the new gladiator would have nothing to put on, and the
  // comparisons below would say nothing.
  ASSERT_GE(mode->_gladiatorCostumes.size(), 1u);
  auto* look0 = fighters[0]->GetComponentInChildren<VkCustomizedCharacter>(true);
  auto* look1 = fighters[1]->GetComponentInChildren<VkCustomizedCharacter>(true);
  ASSERT_TRUE(look0 && look1 && look0->BodySprite() && look1->BodySprite());
  // Both sprites are kept from before the swap. The later checks only ask that each has changed,
  // so they hold whichever costume of the list is worn.
  auto gladiatorLook = look0->BodySprite()->Sprite();
  auto preyLook = look1->BodySprite()->Sprite();
  EXPECT_NE(gladiatorLook, preyLook);
  mode->OnPlayerTouched(fighters[1], fighters[0]);
  EXPECT_NE(look1->BodySprite()->Sprite(), preyLook) << "the new gladiator wears the costume";
  EXPECT_NE(look0->BodySprite()->Sprite(), gladiatorLook) << "the old one its own again";
}

// A dead prey's late shot, or a ghost's touch, takes nothing.
TEST_F(Gladiator, NoRoleForTheDeadOrAGhost) {
  StartWith(0, {true, true, true});
  fighters[2]->SetCurrentLife(0);
  mode->OnPlayerTouched(fighters[2], fighters[0]);
  EXPECT_EQ(mode->Gladiator(), 0);
  // Life is given back before the ghost check, so only being a ghost can explain why the role
  // stays with fighter 0.
  fighters[2]->SetCurrentLife(1);
  fighters[2]->SetIsGhost(true);
  mode->OnPlayerTouched(fighters[2], fighters[0]);
  EXPECT_EQ(mode->Gladiator(), 0);
}

TEST_F(Gladiator, UnderTheInvisibleModifierOnlyTheGladiatorIsSeen) {
  StartWith(0, {true, true, true}, E_Option::On);
  EXPECT_TRUE(versus[0]->IsShown());
  EXPECT_FALSE(versus[1]->IsShown());
  EXPECT_FALSE(versus[2]->IsShown());
  // Visibility has to travel with the role: the old gladiator disappears in the same call that
  // reveals the new one.
  mode->OnPlayerTouched(fighters[2], fighters[0]);
  EXPECT_FALSE(versus[0]->IsShown());
  EXPECT_FALSE(versus[1]->IsShown());
  EXPECT_TRUE(versus[2]->IsShown());
}

struct WinnerCase {
  const char* name;
  // Slot 0 is the human, the other slots are bots, and -1 means that nobody won.
  int winner;
  bool lostTheRole;
  bool achieved;
};
struct GladiatorWinner : Gladiator, ::testing::WithParamInterface<WinnerCase> {};

TEST_P(GladiatorWinner, AHumanWhoNeverLostTheRoleIsRewarded) {
  const WinnerCase& c = GetParam();
  // The human starts as gladiator only when the case needs the role to be lost; otherwise slot 1
  // holds it and the human never does.
  StartWith(c.lostTheRole ? 0 : 1, {false, true, true});
  if (c.lostTheRole) mode->OnPlayerTouched(fighters[1], fighters[0]);
  // Two lost hearts are passed in each case, and the human who kept clear of losing the role is
  // still rewarded, so hearts do not matter here.
  mode->SetWinner(c.winner, 2);
  EXPECT_EQ(achievements->set,
            c.achieved ? std::vector<E_Achievements>{E_Achievements::VersusPredator} : std::vector<E_Achievements>{});
}

INSTANTIATE_TEST_SUITE_P(Versus, GladiatorWinner,
                         ::testing::Values(WinnerCase{"NeverGladiator", 0, false, true},
                                           WinnerCase{"LostTheRole", 0, true, false},
                                           WinnerCase{"Bot", 1, false, false},
                                           WinnerCase{"NoWinner", -1, false, false}),
                         [](const auto& pInfo) { return std::string(pInfo.param.name); });

using GladiatorRounds = vktest::ModeSoak;

TEST_F(GladiatorRounds, BotRoundsEndWithAWinnerOrADraw) { Soak("data/modes/gladiator.json", SoakRounds(6), 0x91ad); }

}  // namespace
