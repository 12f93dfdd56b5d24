/*
 * Runs a character through hits, death, revival, walking and jumping, and compares what it reports
 * with what the rules demand. The hit tests use a bare harness and a subclass that logs; the
 * victim's reactions and the assailant's events go into one shared string, so its text also fixes
 * the order between the two sides. The walking tests take fighters from the shared fixture and
 * measure how far they travel in simulated time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FighterFixture.h"
#include "game/characters/VkCharacter.h"

namespace {

// Notes its reactions and deaths, and the events raised on it as an assailant.
class NotingCharacter : public VkCharacter {
 public:
  // Must be set before the first hit: both overrides write through it without a null check.
  std::string* log = nullptr;
  using VkCharacter::Touch;
  // Stands in for the base reaction and does not call it, so a hit leaves just a word in the log.
  // The using-declaration above is needed because this override would otherwise hide the base
  // overload that takes the force flag, the one the tests call.
  void Touch(VkCharacter*, int pDamages, E_DeathType, const std::string&) override {
    *log += "react" + std::to_string(pDamages) + " ";
  }
  // The word is written before the base death runs, so anything logged ahead of "die " happened
  // before the death began.
  void Die(VkCharacter* pAssailant, E_DeathType pDeathType, const std::string& pData) override {
    *log += "die ";
    VkCharacter::Die(pAssailant, pDeathType, pData);
  }
};

struct Hit {
  bool nextFrame;  // a frame passes before this hit
  int damages;
  bool force;
  bool withAssailant;
};

struct HitCase {
  const char* name;
  int life;
  std::vector<Hit> hits;
  // Compared as a whole, so the order of the words and the space after each one count.
  const char* log;
  // Can be negative, as damages are not clamped to the life left: 2 - 5 gives -3.
  int lifeAfter;
  E_CharacterState stateAfter;  // one frame after the last hit
};

struct CharacterHitTest : ::testing::Test {
  Harness h{0.02};
};

// Each case plays its hits on a fresh victim. In the first, life 3 takes two hits of 1 in one
// frame: the second is dropped, so life ends at 2 with a single "react1 touch ". With force set,
// the later hit counts as well and life ends at 1.
TEST_F(CharacterHitTest, HitRuleTable) {
  const std::vector<HitCase> cases = {
      {"two unforced hits in one frame count once",
       3,
       {{false, 1, false, true}, {false, 1, false, true}},
       "react1 touch ",
       2,
       E_CharacterState::Touched},
      {"an unforced hit while Touched is ignored",
       3,
       {{false, 1, false, true}, {true, 1, false, true}},
       "react1 touch ",
       2,
       E_CharacterState::Touched},
      {"a forced hit while Touched is taken",
       3,
       {{false, 1, false, true}, {true, 1, true, true}},
       "react1 touch react1 touch ",
       1,
       E_CharacterState::Touched},
      {"a lethal hit raises OnKill before Die, and no reaction",
       1,
       {{false, 1, false, true}},
       "kill die ",
       0,
       E_CharacterState::Dead},
      {"damages over the life kill once; later hits are ignored",
       2,
       {{false, 5, false, true}, {false, 1, true, true}, {true, 1, true, true}},
       "kill die ",
       -3,
       E_CharacterState::Dead},
      {"no assailant, no events",
       2,
       {{false, 1, false, false}, {true, 1, true, false}},
       "react1 die ",
       0,
       E_CharacterState::Dead},
      {"0 damages still register", 2, {{false, 0, false, true}}, "react0 touch ", 2, E_CharacterState::Touched},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Comes before the new log is made: characters of the previous case still point to a string
    // that ended with its iteration, so no frame may run them again.
    Engine::ResetWorld();
    std::string log;
    auto* victim = GameObject::Create("Victim")->AddComponent<NotingCharacter>();
    victim->log = &log;
    victim->Life = c.life;
    // Called after Life is set, because reviving fills the current life from it.
    victim->Revive();
    auto* assailant = GameObject::Create("Assailant")->AddComponent<NotingCharacter>();
    assailant->log = &log;
    assailant->OnKill.Add([&](VkCharacter* killer, VkCharacter* target) {
      EXPECT_EQ(killer, assailant);
      EXPECT_EQ(target, victim);
      EXPECT_NE(victim->State(), E_CharacterState::Dead);  // before the victim's own death
      log += "kill ";
    });
    assailant->OnTouch.Add([&](VkCharacter*, VkCharacter*) { log += "touch "; });
    // No expected log holds a "victim-" word, so a case fails if an event is raised on the
    // character that was hit instead of on the one that hit it.
    victim->OnKill.Add([&](VkCharacter*, VkCharacter*) { log += "victim-kill "; });
    victim->OnTouch.Add([&](VkCharacter*, VkCharacter*) { log += "victim-touch "; });
    for (const Hit& hit : c.hits) {
      if (hit.nextFrame) h.Step();
      victim->Touch(hit.withAssailant ? assailant : nullptr, hit.damages, hit.force, E_DeathType::Bullet, "");
    }
    h.Step();
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(victim->CurrentLife(), c.lifeAfter);
    EXPECT_EQ(victim->State(), c.stateAfter);
  }
}

TEST_F(CharacterHitTest, DeadCharacterIsSwitchedOffAndReviveRestoresIt) {
  std::string log;
  auto* c = GameObject::Create("C")->AddComponent<NotingCharacter>();
  c->log = &log;
  c->Life = 2;
  int revived = 0;
  c->OnRevive.Add([&] { ++revived; });
  // Damages equal to the life are enough to kill: 2 - 2 leaves 0.
  c->Touch(nullptr, 2, false, E_DeathType::Mine, "");
  EXPECT_EQ(c->DeathType(), E_DeathType::Mine);
  EXPECT_FALSE(c->CanTouch());
  h.Step();
  EXPECT_FALSE(c->GetGameObject()->ActiveSelf());
  c->Revive();
  EXPECT_EQ(revived, 1);
  EXPECT_EQ(c->CurrentLife(), 2);
  EXPECT_EQ(c->DeathType(), E_DeathType::None);
  EXPECT_TRUE(c->CanBeTouched());
  EXPECT_FALSE(c->GetGameObject()->ActiveSelf());  // whoever revives switches it on
}

using CharacterWalkTest = vktest::FighterFixture;

TEST_F(CharacterWalkTest, WalksTheWayItFacesAndStopsAtZero) {
  VkPlayer* p = Fighter(0);
  float x0 = Pos(p).x;
  h.StepSeconds(0.5);
  float x1 = Pos(p).x;
  EXPECT_NEAR(x1 - x0, 4 * 0.5f, 0.15f);  // Speed 4, facing right

  p->SetDirection(-1);
  EXPECT_EQ(p->GetTransform().LocalScale().x, -1);
  h.StepSeconds(0.5);
  float x2 = Pos(p).x;
  EXPECT_NEAR(x2 - x1, -2, 0.15f);

  p->SetDirection(0);
  h.StepSeconds(0.3);
  EXPECT_NEAR(Pos(p).x, x2, 0.01f);
  EXPECT_EQ(p->GetTransform().LocalScale().x, -1);  // keeps its look

  p->SetDirection(1);
  // A factor of 0 holds the fighter in place even though its direction is 1 again.
  p->SetSpeedFactor(0);
  h.StepSeconds(0.3);
  EXPECT_NEAR(Pos(p).x, x2, 0.01f);
}

TEST_F(CharacterWalkTest, ParticlesFaceTheWalkingSide) {
  VkPlayer* p = Fighter(0);
  GameObject* fx = GameObject::Create("Fx", p->GetGameObject());
  p->Particles.push_back(fx->AddComponent<ParticleSystem>());
  p->SetDirection(-1);
  // The emitter is a child of the fighter, so the check reads its world scale, which includes the
  // mirroring of the parent. Multiplying by -1 makes the test pass just when that scale is
  // negative.
  EXPECT_GT(fx->GetTransform().LossyScale().x * -1, 0);
  p->SetDirection(1);
  EXPECT_GT(fx->GetTransform().LossyScale().x, 0);
}

TEST_F(CharacterWalkTest, JumpIndexPastTheTableUsesItsLastEntry) {
  settings->Forces->JumpForces = {12};
  VkPlayer* p = Fighter(0);
  // Lifts the fighter again before each jump, so the speed read afterwards comes from that jump
  // and not from the one before.
  auto jumpFromRest = [&](int pIndex) {
    Lift(p, 4);
    p->Jump(pIndex);
    return p->Rigidbody()->Velocity().y;
  };
  float first = jumpFromRest(0);
  EXPECT_GT(first, 5);
  EXPECT_FLOAT_EQ(jumpFromRest(1), first);  // a reset jump asks for a second entry
  // With no entry left to fall back on, a jump gives no upward speed.
  settings->Forces->JumpForces.clear();
  EXPECT_FLOAT_EQ(jumpFromRest(0), 0);
}

}  // namespace
