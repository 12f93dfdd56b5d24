#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "LevelArena.h"
#include "engine/design/MnPool.h"
#include "engine/game/MnTime.h"
#include "game/characters/weapons/VkBullet.h"
#include "game/characters/weapons/VkGun.h"
#include "game/levels/VkEnemy.h"
#include "game/levels/VkEnemyControllers.h"
#include "platform/physics/Collider2D.h"

namespace {

using MorvinEngine::Game::MnTime;

constexpr const char* kEnemies = "templates/levels/enemies/";

struct EnemyControllers : vktest::LevelArena {
  void TearDown() override { MnTime::Reset(); }

  // An enemy of the shipped template, taken from its pool as a level does: revived, facing the
  // arena from beyond the left wall (or placed where asked), at its lane's height.
  VkEnemy* Spawn(const std::string& pName, float pX = -7.0f, int pDirection = 1) {
    auto* e = Make<VkEnemy>(std::string(kEnemies) + pName, Vec3(pX, kFloor, 0));
    if (!e) return nullptr;
    if (e->IsFying) e->GetTransform().SetPosition(Vec3(pX, 4.0f, 0));
    e->Revive();
    e->SetDirection(pDirection);
    return e;
  }
  static float X(const Component* c) { return c->GetTransform().Position().x; }
  static float Y(const Component* c) { return c->GetTransform().Position().y; }

  // The bullets of an enemy's gun now in flight.
  static std::vector<VkBullet*> Flying(VkAutoShooterController* pShooter) {
    std::vector<VkBullet*> out;
    auto* pool = pShooter->Gun->Pool.Get();
    for (int i = 0;; ++i) {
      VkBullet* b = pool->Get<VkBullet>(i);
      if (!b) break;
      if (b->GetGameObject()->ActiveSelf()) out.push_back(b);
    }
    return out;
  }
};

// Each shooter walks in, stands, fires after its stay, walks on after its cooldown; the flying
// gunner drops 3.5 to the floor lane before its shot; one that fires both ways fires the second
// shot backwards from the point mirrored across it.
TEST_F(EnemyControllers, ShootersStopFireAndWalkOnInsideTheArena) {
  struct Case {
    const char* tmpl;
    float jump;  // height change at the shot; a bobbing flyer's is its own
    int bullets;
    bool bobs;
    bool bothSides;
  };
  const Case cases[] = {
      {"shooter.json", 0, 1, false, false},
      {"shooter.json", 0, 2, false, true},
      {"shooter_flying.json", -3.5f, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tmpl);
    VkEnemy* e = Spawn(c.tmpl);
    ASSERT_TRUE(e);
    auto* shooter = e->GetComponent<VkAutoShooterController>();
    ASSERT_TRUE(shooter && shooter->Gun);
    shooter->ShootBothSide = c.bothSides;
    ASSERT_TRUE(StepUntil([&] { return shooter->Counter() == 1; }, 5)) << "entered the arena";
    EXPECT_TRUE(e->IsIn());
    double entered = Time::GameTime();
    ASSERT_TRUE(StepUntil([&] { return e->Direction() == 0; }, 5));
    EXPECT_NEAR(Time::GameTime() - entered, shooter->FirstShootingDelay, 0.05);
    EXPECT_EQ(shooter->PreviousDirection(), 1);
    float standY = Y(e), standX = X(e);
    ASSERT_TRUE(StepUntil([&] { return !Flying(shooter).empty(); }, 5));
    EXPECT_NEAR(Time::GameTime() - entered, shooter->FirstShootingDelay + shooter->StayDuration, 0.05);
    std::vector<VkBullet*> shots = Flying(shooter);
    ASSERT_EQ(static_cast<int>(shots.size()), c.bullets);
    EXPECT_EQ(shots[0]->Direction(), 1);
    if (c.bullets == 2) {
      EXPECT_EQ(shots[1]->Direction(), -1);
      EXPECT_NEAR(X(shots[0]) + X(shots[1]), 2 * standX, 0.3f) << "mirrored across the enemy";
    }
    if (!c.bobs) { EXPECT_NEAR(Y(e) - standY, c.jump, 0.01f); }
    // Muzzle 0 faces the shot, muzzle 1 the other way.
    ASSERT_EQ(shooter->ShotFxs.size(), 2u);
    EXPECT_NEAR(shooter->ShotFxs[0]->GetTransform().Rotation(), -90, 0.1f);
    EXPECT_NEAR(std::fabs(shooter->ShotFxs[1]->GetTransform().Rotation()), 90, 0.1f);
    EXPECT_EQ(e->Direction(), 0);
    ASSERT_TRUE(StepUntil([&] { return e->Direction() == 1; }, 5)) << "walks on";
    EXPECT_NEAR(Time::GameTime() - entered,
                shooter->FirstShootingDelay + shooter->StayDuration + shooter->ShootingCooldown, 0.05);
    e->GetGameObject()->SetActive(false);
  }
}

// A shooter that reaches the far wall stops its routine there; caught standing, it walks on by
// its saved direction and leaves, so that its wave can end; pushed out standing, it leaves with
// its saved direction.
TEST_F(EnemyControllers, AShooterAtTheFarWallNeverStaysThere) {
  VkEnemy* e = Spawn("shooter.json");
  auto* shooter = e->GetComponent<VkAutoShooterController>();
  bool left = false;
  e->OnKilled.Add([&](VkEnemy*, bool pByPlayer, VkCharacter*) { left = !pByPlayer; });
  ASSERT_TRUE(StepUntil([&] { return e->Direction() == 0; }, 5));
  // Standing, it is pushed into the far wall.
  e->GetTransform().SetPosition(Vec3(5.6f, kFloor, 0));
  ASSERT_TRUE(StepUntil([&] { return shooter->Counter() == 2; }, 1));
  EXPECT_EQ(e->Direction(), 1) << "walks on out";
  ASSERT_TRUE(StepUntil([&] { return left; }, 5));
  EXPECT_EQ(shooter->PreviousDirection(), 1);
  EXPECT_TRUE(Flying(shooter).empty()) << "no shot at or past the wall";

  // Taken again from the pool: a fresh routine; out through a wall while standing, it leaves
  // facing the way it walked.
  left = false;
  e->GetGameObject()->SetActive(true);
  e->GetTransform().SetPosition(Vec3(-7.0f, kFloor, 0));
  e->Revive();
  e->SetDirection(1);
  EXPECT_EQ(shooter->Counter(), 0);
  EXPECT_EQ(shooter->PreviousDirection(), 0);
  ASSERT_TRUE(StepUntil([&] { return e->Direction() == 0; }, 5));
  ASSERT_TRUE(e->IsIn());
  GameObject* wall = GameObject::Create("Wall");
  wall->layer = Layers::NameToLayer("Wall");
  wall->GetTransform().SetPosition(Vec3(100, 0, 0));
  e->OnTriggerExit2D(wall->AddComponent<BoxCollider2D>());
  EXPECT_TRUE(left);
  EXPECT_EQ(e->Direction(), 1);
}

// A gunner that changes lanes alternates them within a life, and starts each life from its own
// lane.
TEST_F(EnemyControllers, AGunnerChangingLanesStartsEachLifeFromItsLane) {
  VkEnemy* e = Spawn("shooter_flying.json", -3.0f);
  auto* shooter = e->GetComponent<VkTeleportShooterController>();
  e->SetIsIn(true);
  e->GetComponent<VkAutoShooterController>()->OnTriggerExit2D(nullptr);  // no wall: ignored
  EXPECT_EQ(shooter->Counter(), 0);
  for (int life = 0; life < 2; ++life) {
    SCOPED_TRACE(life);
    e->GetTransform().SetPosition(Vec3(-7.0f, 4.0f, 0));
    e->Revive();
    e->SetDirection(1);
    std::vector<float> lanes;
    ASSERT_TRUE(StepUntil(
        [&] {
          float y = Y(e);
          if (lanes.empty() || std::fabs(lanes.back() - y) > 1) lanes.push_back(y);
          return lanes.size() == 3;
        },
        12));
    EXPECT_NEAR(lanes[0], 4.0f, 0.01f);
    EXPECT_NEAR(lanes[1], 0.5f, 0.01f);
    EXPECT_NEAR(lanes[2], 4.0f, 0.01f);
    // It ends this life in the floor lane, and comes back as if new.
    ASSERT_TRUE(StepUntil([&] { return Y(e) < 2; }, 6));
    e->GetGameObject()->SetActive(false);
    e->GetGameObject()->SetActive(true);
  }
}

// The hammer swings between its two angles and stops where it is when switched off.
TEST_F(EnemyControllers, AHammerSwingsForEverWhileEnabled) {
  VkEnemy* e = Spawn("cqc_long.json", 0, 0);
  auto* hammer = e->GetComponent<VkAutoHammerController>();
  Transform& pivot = hammer->_handPivot->GetTransform();
  float lo = 1e9f, hi = -1e9f;
  int strikes = 0;
  bool down = false;
  for (int i = 0; i < 180; ++i) {
    h.Step();
    float a = pivot.LocalRotation();
    lo = std::min(lo, a);
    hi = std::max(hi, a);
    if (!down && a <= hammer->_toAngle + 0.01f) ++strikes;
    down = a <= hammer->_toAngle + 0.01f;
  }
  EXPECT_NEAR(lo, hammer->_toAngle, 0.01f);
  EXPECT_NEAR(hi, hammer->_fromAngle, 0.01f);
  // A cycle is two smashes and two waits.
  float cycle = 2 * (hammer->_smashDuration + hammer->_waitingTime);
  EXPECT_NEAR(strikes, std::floor(3.0f / cycle), 1);
  hammer->SetEnabled(false);
  float stopped = pivot.LocalRotation();
  h.StepSeconds(1);
  EXPECT_EQ(pivot.LocalRotation(), stopped);
}

// The hopper stands, then hops about a unit high and walks only while it is off the ground;
// bumping into more things while it jumps starts nothing more.
TEST_F(EnemyControllers, AHopperStandsThenHopsOnEachLanding) {
  VkEnemy* e = Spawn("vertical.json", -3.0f);
  auto* jumper = e->GetComponent<VkAutoJumpController>();
  ASSERT_TRUE(StepUntil([&] { return jumper->IsJumping(); }, 1)) << "its feet met the ground";
  EXPECT_EQ(e->Direction(), 0);
  float x0 = X(e);
  h.StepSeconds(jumper->_jumpDelay * 0.9f);
  EXPECT_NEAR(X(e), x0, 0.01f) << "stands before the hop";
  float top = 0;
  int hops = 0;
  bool up = false;
  for (int i = 0; i < 240; ++i) {
    h.Step();
    float y = Y(e);
    top = std::max(top, y);
    if (!up && y > kFloor + 0.3f) ++hops;
    up = y > kFloor + 0.3f;
  }
  EXPECT_GT(top, kFloor + 0.6f);
  EXPECT_LT(top, kFloor + 1.6f);
  EXPECT_GE(hops, 3) << "hops again on each landing";
  EXPECT_GT(X(e), x0 + 1) << "moved on";
  EXPECT_GT(Y(e), kFloor - 0.05f) << "stands on the floor";
}

// The bobbing flyers run a triangle wave between their two heights, each leg over its duration.
TEST_F(EnemyControllers, FlyersBobBetweenTheirTwoHeights) {
  for (const char* tmpl : {"cqc_small_flying.json", "vertical_flying.json", "special_flying.json"}) {
    SCOPED_TRACE(tmpl);
    VkEnemy* e = Spawn(tmpl, 0, 0);
    auto* bob = e->GetComponent<VkTriangleMoveController>();
    ASSERT_TRUE(bob);
    // Two fixed steps of its speed.
    float slack = std::fabs(bob->_to - bob->_from) / bob->_moveDuration * 0.04f + 0.01f;
    h.Step();
    EXPECT_NEAR(Y(e), bob->_from, slack);
    h.StepSeconds(bob->_moveDuration);
    EXPECT_NEAR(Y(e), bob->_to, slack);
    h.StepSeconds(bob->_moveDuration / 2);
    EXPECT_NEAR(Y(e), (bob->_from + bob->_to) / 2, slack);
    h.StepSeconds(bob->_moveDuration / 2);
    EXPECT_NEAR(Y(e), bob->_from, slack);
    e->GetGameObject()->SetActive(false);
  }
}

// Paused, every enemy of every template stands exactly where it is, its routines frozen.
TEST_F(EnemyControllers, EveryEnemyStandsStillWhileTheGameIsPaused) {
  for (const char* tmpl :
       {"cqc_small.json", "cqc_small_flying.json", "cqc_long.json", "cqc_long_flying.json", "shooter.json",
        "shooter_flying.json", "vertical.json", "vertical_flying.json", "special.json", "special_flying.json"}) {
    SCOPED_TRACE(tmpl);
    VkEnemy* e = Spawn(tmpl);
    ASSERT_TRUE(e);
    h.StepSeconds(1.3);
    auto snapshot = [&] {
      std::vector<float> s{X(e), Y(e), static_cast<float>(e->Direction())};
      if (auto* hammer = e->GetComponent<VkAutoHammerController>())
        s.push_back(hammer->_handPivot->GetTransform().LocalRotation());
      if (auto* shooter = e->GetComponent<VkAutoShooterController>())
        s.push_back(static_cast<float>(Flying(shooter).size()));
      return s;
    };
    std::vector<float> before = snapshot();
    MnTime::SetTimeScale(0);
    h.StepSeconds(4);
    EXPECT_EQ(snapshot(), before);
    MnTime::SetTimeScale(1);
    h.StepSeconds(2);
    EXPECT_NE(snapshot(), before) << "and goes on once resumed";
    e->GetGameObject()->SetActive(false);
  }
}

// Every kind hurts a fighter it reaches, by its body, hammer or shot, with its own death type;
// none hurts another enemy on its way.
TEST_F(EnemyControllers, EveryKindHurtsTheFighterItReachesAndNoEnemy) {
  struct Case {
    const char* tmpl;
    E_DeathType death;
  };
  const Case cases[] = {
      {"cqc_small.json", E_DeathType::Enemy}, {"cqc_long.json", E_DeathType::Enemy},
      {"shooter.json", E_DeathType::Bullet},  {"vertical.json", E_DeathType::Enemy},
      {"special.json", E_DeathType::Judge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tmpl);
    std::vector<VkPlayer*> fighters = Fighters({2.5f});
    VkPlayer* fighter = fighters[0];
    fighter->SetIsInvincible(false);
    auto* bystander = Make<VkEnemy>("templates/levels/enemy.json", Vec3(1.0f, kFloor, 0));
    bystander->Revive();
    bystander->SetDirection(0);
    VkEnemy* e = Spawn(c.tmpl);
    ASSERT_TRUE(
        StepUntil([&] { return fighter->State() != E_CharacterState::Alive || fighter->HasBeenTouched(); }, 20));
    EXPECT_EQ(fighter->DeathType(), c.death);
    EXPECT_EQ(bystander->State(), E_CharacterState::Alive);
    for (VkEnemy* gone : {e, bystander}) gone->GetGameObject()->SetActive(false);
    fighter->GetGameObject()->SetActive(false);
  }
}

}  // namespace
