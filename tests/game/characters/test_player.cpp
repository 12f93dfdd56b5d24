/*
 * Checks how a fighter loses, shares and regains hearts, and how blinking, invincibility, death,
 * linking and freezing change that. Hits go straight into Touch with a null attacker, so no weapon
 * or collision is involved, and the results are read from life, state and the raised events.
 * Blinking and freezing run on game time, so those tests step the harness between a hit and its
 * check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FighterFixture.h"

namespace {

using PlayerTest = vktest::FighterFixture;

TEST_F(PlayerTest, BlinkingKeepsOffUnforcedHitsForTheBlinkDuration) {
  VkPlayer* p = Fighter(0);
  GameObject* body = p->Body.Get();
  std::vector<int> hits;
  p->OnBeTouched.Add([&](VkPlayer*, int d, int, E_DeathType) { hits.push_back(d); });
  p->Touch(nullptr, 1, false, E_DeathType::Bullet, "");
  int toggles = 0;
  bool wasOn = body->ActiveSelf();
  double start = Time::GameTime();
  // Immune from the frame of the hit until the blink duration (0.75 s) has passed.
  while (Time::GameTime() - start < 0.7) {
    h.Step();
    p->Touch(nullptr, 1, false, E_DeathType::Bullet, "");
    if (body->ActiveSelf() != wasOn) ++toggles, wasOn = body->ActiveSelf();
  }
  // The first hit took 3 to 2; the retries in the loop took nothing.
  EXPECT_EQ(p->CurrentLife(), 2);
  EXPECT_GE(toggles, 5);  // about every 0.1 s
  // 0.7 s plus 0.1 s passes the 0.75 s of blinking, so the next hit must count again.
  h.StepSeconds(0.1);
  EXPECT_EQ(p->State(), E_CharacterState::Alive);
  EXPECT_TRUE(body->ActiveSelf());
  p->Touch(nullptr, 1, false, E_DeathType::Bullet, "");
  EXPECT_EQ(p->CurrentLife(), 1);
  EXPECT_EQ(hits, (std::vector<int>{1, 1}));
}

TEST_F(PlayerTest, InvincibleTakesHitsWithNoDamage) {
  VkPlayer* p = Fighter(0);
  p->SetIsInvincible(true);
  std::vector<int> hits;
  p->OnBeTouched.Add([&](VkPlayer*, int d, int, E_DeathType) { hits.push_back(d); });
  p->Touch(nullptr, 5, false, E_DeathType::Bullet, "");
  h.Step();
  EXPECT_EQ(p->CurrentLife(), 3);
  EXPECT_EQ(p->State(), E_CharacterState::Touched);
  // The event still fires, but reports the damage dealt, 0, not the 5 asked for.
  EXPECT_EQ(hits, std::vector<int>{0});
}

TEST_F(PlayerTest, DeathCountsOneHeartAndSwitchesInputOff) {
  VkPlayer* p = Fighter(0);
  std::string log;
  p->OnDie.Add([&](VkPlayer*, E_DeathType t, const std::string& data) { log += "die:" + data + " "; });
  p->OnBeTouched.Add([&](VkPlayer*, int d, int dir, E_DeathType) {
    log += "hit" + std::to_string(d) + ":" + std::to_string(dir) + " ";
  });
  p->Touch(nullptr, 3, false, E_DeathType::Bullet, "Gun");
  // Death is raised before the hit, and the hit reports one heart although the damage was 3.
  EXPECT_EQ(log, "die:Gun hit1:-1 ");
  EXPECT_FALSE(p->PlayerInputManager()->Enabled());
  h.Step();
  EXPECT_FALSE(p->GetGameObject()->ActiveSelf());

  p->GetGameObject()->SetActive(true);
  p->SetDirection(-1);
  p->Revive();
  // Revive resets the facing, overriding the -1 set just before it.
  EXPECT_EQ(p->Direction(), 1);
  EXPECT_EQ(p->CurrentLife(), 3);
  EXPECT_TRUE(p->PlayerInputManager()->Enabled());
  h.Step();
  EXPECT_EQ(p->State(), E_CharacterState::Touched);  // protected by a blinking phase
}

TEST_F(PlayerTest, LinkedPlayersShareDamageWithoutEcho) {
  auto ps = Fighters({0, 1}, {-3, 3});
  ps[0]->LinkPlayer(ps[1]);
  int partnerKills = 0;
  ps[0]->OnTouch.Add([&](VkCharacter*, VkCharacter*) { ++partnerKills; });
  ps[0]->Touch(nullptr, 1, false, E_DeathType::Bullet, "");
  EXPECT_EQ(ps[0]->CurrentLife(), 2);
  EXPECT_EQ(ps[1]->CurrentLife(), 2);
  EXPECT_EQ(ps[1]->DeathType(), E_DeathType::Player);
  EXPECT_EQ(partnerKills, 1);  // the echo is the partner's hit
  // A death costs the partner one heart.
  ps[1]->Touch(nullptr, 2, true, E_DeathType::Bullet, "");
  EXPECT_EQ(ps[1]->State(), E_CharacterState::Dead);
  // The partner goes from 2 to 1 although the fatal damage was 2, and although no time has passed
  // since its own hit.
  EXPECT_EQ(ps[0]->CurrentLife(), 1);
}

TEST_F(PlayerTest, GiveOneHeartTable) {
  VkPlayer* p = Fighter(0);
  int received = 0;
  p->OnHeartReceived.Add([&](VkPlayer*) { ++received; });
  struct Case {
    int life;
    bool given;
    int after;
  };
  // Only exactly 3, the starting life, and 0 refuse a heart; 5 still becomes 6, so 3 is no upper
  // limit.
  for (Case c : {Case{3, false, 3}, Case{2, true, 3}, Case{1, true, 2}, Case{0, false, 0}, Case{5, true, 6}}) {
    p->SetCurrentLife(c.life);
    EXPECT_EQ(p->GiveOneHeart(), c.given) << c.life;
    EXPECT_EQ(p->CurrentLife(), c.after) << c.life;
  }
  EXPECT_EQ(received, 3);
}

TEST_F(PlayerTest, FreezeEndsBlinkingAndStopsTheFighter) {
  VkPlayer* p = Fighter(0);
  p->Touch(nullptr, 1, false, E_DeathType::Bullet, "");
  h.Step(4);
  p->Freeze(false, nullptr);
  h.Step();
  EXPECT_EQ(p->State(), E_CharacterState::Alive);
  // The body must end up shown, whichever half of a blink the freeze cuts off.
  EXPECT_TRUE(p->Body->ActiveSelf());
  EXPECT_FALSE(p->PlayerInputManager()->Enabled());
  float x = Pos(p).x;
  h.StepSeconds(0.3);
  EXPECT_NEAR(Pos(p).x, x, 0.01f);
  p->UnFreeze();
  h.StepSeconds(0.3);
  // The fighter walks by itself again once unfrozen, more than 0.5 units in 0.3 s.
  EXPECT_GT(Pos(p).x, x + 0.5f);
  EXPECT_TRUE(p->PlayerInputManager()->Enabled());
}

}  // namespace
