/*
 * Sets off a bomb blast beside three fighters and checks whom it hurts, when, and how often. Arena
 * starts a round and makes an inactive blast with the settings of the test, then Explode activates
 * it and fires it at a point. The same blast object can be fired again, which clears its memory of
 * the fighters it has hit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModeFixture.h"
#include "game/versus/modes/VkMultiExplosion.h"
#include "game/versus/modes/VkVersusLastManStandingMode.h"

namespace {

// Fighters at -3.6, -1.2 and 1.2; a blast of radius 1 on the middle one.
struct AreaExplosion : vktest::ModeRound<VkVersusLastManStandingMode> {
  VkMultiExplosion* blast = nullptr;
  // Sets the blast up while it is inactive, so that it does nothing before a test calls Explode.
  // The fighters stand 2.4 apart and the range is 1, so a blast on one cannot reach its
  // neighbours.
  void Arena(bool pForce, bool pRemember, float pStay) {
    Round({false, false, false});
    Go();
    auto made = Resources::Load<Template>("templates/modes/bomb/explosion.json");
    ASSERT_TRUE(made);
    GameObject* g = Instantiate(*made);
    g->SetActive(false);
    blast = g->GetComponent<VkMultiExplosion>();
    blast->_forceExplosion = pForce;
    blast->_rememberCharacters = pRemember;
    blast->_range = 1;
    blast->_explosionStayDuration = pStay;
  }
  // Activates the object first, since it is inactive after Arena and again after each blast has
  // ended.
  void Explode(Vec3 pAt) {
    blast->GetGameObject()->SetActive(true);
    blast->Explode(pAt);
  }
  Vec3 At(int pSlot) const { return fighters[pSlot]->GetTransform().Position(); }
};

// One blast on the middle fighter. Being invincible does not protect it, but blinking does until
// the blink ends, unless the blast is forced.
struct BlastCase {
  const char* name;
  bool force, blinking, invincible;
  float stay;
  double hitAfter;  // seconds after the blast at which the middle fighter has lost its heart, < 0 never
};
struct AreaExplosionHit : AreaExplosion, ::testing::WithParamInterface<BlastCase> {};

// For a blink that ends after about 0.75 seconds, a blast that stays 1.2 seconds is still there to
// hit, while one that stays 0.2 seconds has gone.
TEST_P(AreaExplosionHit, HurtsOnceWhoItReachesAndLeavesItsInvincibilityAsItWas) {
  const BlastCase& c = GetParam();
  Arena(c.force, true, c.stay);
  fighters[1]->SetIsInvincible(c.invincible);
  // A hit of zero damage starts the blink without costing a heart, so the count of lost hearts
  // still begins at three.
  if (c.blinking) fighters[1]->Touch(fighters[0], 0, false, E_DeathType::Bullet, "");
  ASSERT_EQ(fighters[1]->CanBeTouched(), !c.blinking);
  Explode(At(1));
  double t = 0;
  int lost = 0;
  // Runs until the first heart is lost, or to 1.5 seconds past the blast's stay. The time is
  // advanced after each step, so a hit on the very first step gives 0.02.
  for (; t < c.stay + 1.5 && !lost; t += 0.02) {
    h.Step();
    lost = 3 - fighters[1]->CurrentLife();
  }
  if (c.hitAfter < 0) {
    EXPECT_EQ(lost, 0);
  } else {
    EXPECT_EQ(lost, 1);
    EXPECT_NEAR(t, c.hitAfter, 0.1);
    EXPECT_EQ(fighters[1]->DeathType(), E_DeathType::Bomb);
  }
  // Long enough for the blast to end and for a second hit to show, if there were one.
  h.StepSeconds(1.5);
  EXPECT_EQ(fighters[1]->CurrentLife(), lost ? 2 : 3) << "once per blast";
  // The blast hurts even an invincible fighter, so the flag is compared with its value from
  // before.
  EXPECT_EQ(fighters[1]->IsInvincible(), c.invincible);
  EXPECT_EQ(fighters[0]->CurrentLife(), 3) << "out of reach";
  EXPECT_EQ(fighters[2]->CurrentLife(), 3);
  EXPECT_FALSE(blast->GetGameObject()->ActiveSelf()) << "gone after its stay";
}

INSTANTIATE_TEST_SUITE_P(Versus, AreaExplosionHit,
                         ::testing::Values(BlastCase{"APlayerThatCanBeHurt", false, false, false, 0.35f, 0.02},
                                           BlastCase{"AnInvinciblePlayer", false, false, true, 0.35f, 0.02},
                                           BlastCase{"ABlinkingPlayerOnceItsBlinkEnds", false, true, true, 1.2f, 0.75},
                                           BlastCase{"AForcedBlastReachesABlinkingPlayerAtOnce", true, true, true,
                                                     0.35f, 0.02},
                                           BlastCase{"ABlinkLongerThanTheBlastEscapesIt", false, true, true, 0.2f, -1}),
                         [](const auto& pInfo) { return std::string(pInfo.param.name); });

// The blast is forced so that blinking cannot hide a second hit: only the blast's memory keeps the
// fighter from losing another heart.
TEST_F(AreaExplosion, AFighterIsHitOncePerBlastEvenIfItComesBackAndAgainByTheNextBlast) {
  Arena(true, true, 2.5f);
  Explode(At(1));
  h.StepSeconds(0.2);
  EXPECT_EQ(fighters[1]->CurrentLife(), 2);
  fighters[1]->GetTransform().SetPosition(Vec3(-1.2f, 3.5f, 0));
  h.StepSeconds(0.9);
  fighters[1]->GetTransform().SetPosition(Vec3(-1.2f, kFloor, 0));
  // 0.2 + 0.9 + 0.5 = 1.6 seconds have passed, so the blast, which stays 2.5, is still there when
  // the fighter is back in its range.
  h.StepSeconds(0.5);
  EXPECT_EQ(fighters[1]->CurrentLife(), 2) << "remembered";
  EXPECT_EQ(blast->ExplodedCharacters(), std::vector<int>{1});
  // A new blast forgets: a forced one reaches it again.
  Explode(At(1));
  h.StepSeconds(0.2);
  EXPECT_EQ(fighters[1]->CurrentLife(), 1);
}

TEST_F(AreaExplosion, WithNoGrowthTheBlastKeepsItsStartSizeAndDarkensAtOnce) {
  Arena(false, true, 0.3f);
  blast->_explosionDuration = 0;
  // Far above the fighters, as only the look matters here. Size and colour are read before any
  // step, so they must be set by Explode itself.
  Explode(Vec3(0, 4, 0));
  SpriteRenderer* sprite = blast->_explosionSprite.Get();
  EXPECT_EQ(sprite->GetTransform().LocalScale().x, blast->_startRange);
  EXPECT_EQ(sprite->Color(), Color::Black());
  h.StepSeconds(0.4);
  EXPECT_FALSE(blast->GetGameObject()->ActiveSelf());
}

}  // namespace
