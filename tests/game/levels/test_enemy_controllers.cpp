#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LevelArena.h"
#include "engine/game/MnTime.h"
#include "game/characters/weapons/VkBullet.h"
#include "game/levels/VkEnemy.h"
#include "game/levels/VkEnemyControllers.h"
#include "platform/core/Scene.h"

using MorvinEngine::Game::MnTime;

namespace {

// The shipped enemy templates on the first arena's real physics, entering from the left wall.
struct EnemyControllers : vktest::LevelArena {
  VkEnemy* Spawn(const std::string& pName, Vec3 pAt, int pDirection = 1) {
    auto* e = Make<VkEnemy>("templates/levels/enemies/" + pName + ".json", pAt);
    e->Revive();
    e->SetDirection(pDirection);
    return e;
  }
  // The flying bullets of the scene.
  static std::vector<VkBullet*> Bullets() {
    std::vector<VkBullet*> out, found;
    for (GameObject* root : SceneManager::GetActiveScene()->Roots()) {
      found.clear();
      root->GetComponentsInChildren<VkBullet>(found, false);
      for (VkBullet* b : found)
        if (b->Direction() != 0) out.push_back(b);
    }
    return out;
  }
  ~EnemyControllers() override { MnTime::SetTimeScale(1); }
};

}  // namespace

// Enters, stops, fires along the floor, walks on; a time scale of 0 holds it where it stands.
TEST_F(EnemyControllers, AShooterStopsFiresAndWalksOnInScaledTime) {
  VkEnemy* e = Spawn("gunner", Vec3(-6.5f, kFloor, 0));
  auto* shooter = e->GetComponent<VkAutoShooterController>();
  ASSERT_TRUE(StepUntil([&] { return shooter->Counter() == 1; }, 3));
  ASSERT_TRUE(StepUntil([&] { return e->Direction() == 0; }, shooter->FirstShootingDelay + 0.1));
  EXPECT_EQ(shooter->PreviousDirection(), 1);
  MnTime::SetTimeScale(0);
  h.StepSeconds(3);
  EXPECT_EQ(e->Direction(), 0);
  EXPECT_TRUE(Bullets().empty()) << "frozen, it does not fire";
  MnTime::SetTimeScale(1);
  ASSERT_TRUE(StepUntil([&] { return !Bullets().empty(); }, shooter->StayDuration + 0.1));
  ASSERT_EQ(Bullets().size(), 1u);
  EXPECT_EQ(Bullets()[0]->Direction(), 1);
  EXPECT_TRUE(StepUntil([&] { return e->Direction() == 1; }, shooter->ShootingCooldown + 0.1));
}

// Firing both ways: two bullets, in opposite directions, from points mirrored across the enemy.
TEST_F(EnemyControllers, AShooterFiringBothWaysMirrorsItsShot) {
  VkEnemy* e = Spawn("gunner", Vec3(-6.5f, kFloor, 0));
  e->GetComponent<VkAutoShooterController>()->ShootBothSide = true;
  ASSERT_TRUE(StepUntil([&] { return !Bullets().empty(); }, 5));
  std::vector<VkBullet*> shots = Bullets();
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0]->Direction() + shots[1]->Direction(), 0);
  float x = e->GetTransform().Position().x;
  EXPECT_NEAR(shots[0]->GetTransform().Position().x - x, -(shots[1]->GetTransform().Position().x - x), 0.05f);
}

// Caught standing at the far wall, a shooter walks out again: its wave can end.
TEST_F(EnemyControllers, AShooterStandingAtTheFarWallStillLeaves) {
  VkEnemy* e = Spawn("gunner", Vec3(-6.5f, kFloor, 0));
  auto* shooter = e->GetComponent<VkAutoShooterController>();
  ASSERT_TRUE(StepUntil([&] { return e->Direction() == 0; }, 5));
  e->GetTransform().SetPosition(Vec3(5.4f, kFloor, 0));
  ASSERT_TRUE(StepUntil([&] { return shooter->Counter() == 2; }, 1));
  EXPECT_EQ(e->Direction(), 1);
  EXPECT_TRUE(StepUntil([&] { return !e->GetGameObject()->ActiveSelf(); }, 5));
}

// The flying shooter fires 3.5 lower, then from its height again; the turn carries over a revive.
TEST_F(EnemyControllers, ATeleportShooterAlternatesItsHeightAcrossLives) {
  VkEnemy* e = Spawn("flying_gunner", Vec3(-6.5f, 4, 0));
  auto* shooter = e->GetComponent<VkTeleportShooterController>();
  shooter->Shoot();
  EXPECT_NEAR(e->GetTransform().Position().y, 0.5f, 1e-4);
  EXPECT_EQ(shooter->sign, 1);
  e->Revive();
  EXPECT_EQ(shooter->sign, 1) << "not reset by a revive";
  shooter->Shoot();
  EXPECT_NEAR(e->GetTransform().Position().y, 4, 1e-4);
}

// Landing, the hopper stands a moment, then hops on; one jump at a time, and none while frozen.
TEST_F(EnemyControllers, AJumperPausesThenHopsOnceAtATime) {
  VkEnemy* e = Spawn("hopper", Vec3(-2, kFloor + 0.3f, 0));
  auto* jumper = e->GetComponentInChildren<VkAutoJumpController>();
  ASSERT_TRUE(StepUntil([&] { return jumper->IsJumping(); }, 2)) << "it lands";
  EXPECT_EQ(e->Direction(), 0);
  jumper->OnCollisionEnter2D(Collision2D{});
  MnTime::SetTimeScale(0);
  h.StepSeconds(2);
  EXPECT_EQ(e->Direction(), 0) << "frozen";
  MnTime::SetTimeScale(1);
  float before = e->GetTransform().Position().y;
  ASSERT_TRUE(StepUntil([&] { return e->Direction() == 1; }, 1));
  h.Step(5);
  EXPECT_GT(e->GetTransform().Position().y, before + 0.1f) << "it hops";
  EXPECT_TRUE(jumper->IsJumping()) << "the second wait still runs";
}

// Bobbing: from its low height to its high one and back, each leg over its duration; frozen at 0.
TEST_F(EnemyControllers, ABobbingFlyerRunsATriangleBetweenItsHeights) {
  VkEnemy* e = Spawn("swooper", Vec3(-2, 4, 0), 0);
  auto* bob = e->GetComponent<VkTriangleMoveController>();
  h.Step();
  float low = e->GetTransform().Position().y;
  EXPECT_NEAR(low, bob->_from, 0.1f);
  h.StepSeconds(bob->_moveDuration * 0.5);
  EXPECT_NEAR(e->GetTransform().Position().y, (bob->_from + bob->_to) / 2, 0.15f);
  MnTime::SetTimeScale(0);
  h.Step();  // the step that was under way ends
  float held = e->GetTransform().Position().y;
  h.StepSeconds(1);
  EXPECT_FLOAT_EQ(e->GetTransform().Position().y, held);
  MnTime::SetTimeScale(1);
  h.StepSeconds(bob->_moveDuration * 0.5);
  EXPECT_NEAR(e->GetTransform().Position().y, bob->_to, 0.15f);
  h.StepSeconds(bob->_moveDuration);
  EXPECT_NEAR(e->GetTransform().Position().y, bob->_from, 0.15f);
}

// The hammer swings between its raised and struck angles; frozen, it holds.
TEST_F(EnemyControllers, AHammerSwingsBetweenItsAngles) {
  VkEnemy* e = Spawn("brute", Vec3(-2, kFloor, 0), 0);
  auto* hammer = e->GetComponent<VkAutoHammerController>();
  Transform& pivot = hammer->_handPivot->GetTransform();
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 150; ++i) {
    h.Step();
    lowest = std::min(lowest, pivot.LocalRotation());
    highest = std::max(highest, pivot.LocalRotation());
  }
  EXPECT_FLOAT_EQ(lowest, hammer->_toAngle);
  EXPECT_FLOAT_EQ(highest, hammer->_fromAngle);
  MnTime::SetTimeScale(0);
  h.Step();
  float held = pivot.LocalRotation();
  h.StepSeconds(1);
  EXPECT_FLOAT_EQ(pivot.LocalRotation(), held);
}

// An enemy's blade hurts the fighter it walks into, and never another enemy.
TEST_F(EnemyControllers, ABladeHurtsFightersOnly) {
  std::vector<VkPlayer*> fighters = Fighters({1.5f});
  int life = fighters[0]->CurrentLife();
  VkEnemy* a = Spawn("walker", Vec3(-1, kFloor, 0));
  VkEnemy* b = Spawn("walker", Vec3(-0.9f, kFloor, 0));
  ASSERT_TRUE(StepUntil([&] { return fighters[0]->CurrentLife() < life; }, 3));
  EXPECT_EQ(a->State(), E_CharacterState::Alive);
  EXPECT_EQ(b->State(), E_CharacterState::Alive);
}
