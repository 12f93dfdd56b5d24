#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "Harness.h"
#include "game/characters/VkJumpController.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/weapons/VkPlayerBullet.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/settings/VkSettings.h"

namespace {

// The shipped fighter with the shipped settings and forces in the first arena: the floor's top at
// 0.5, the walls' faces at x -5.5 and 5.5, the ceiling at 5.75. What a player feels.
struct FeelTest : ::testing::Test {
  static constexpr float kFloor = 0.5f, kWallFace = 5.5f, kCeiling = 5.75f, kDiveHeight = 2;
  Harness h{1.0 / 60};
  VkGameManager* manager = VkGameManager::Instance();
  VkPlayer* p = nullptr;
  VkPlayerInputManager* router = nullptr;

  void SetUp() override {
    Resources::SetContentRoot(VK_CONTENT_DIR);
    auto settingsTemplate = Resources::Load<Template>("templates/core/settings.json");
    auto stage = Resources::Load<Template>("templates/arena/stage_1.json");
    ASSERT_TRUE(settingsTemplate && stage);
    VkSettings* settings = Instantiate(*settingsTemplate)->GetComponent<VkSettings>();
    Instantiate(*stage);
    manager->SetNormalGravity();
    manager->PlayerData.assign(4, VkPlayerData{});
    manager->PlayerData[0].CostumeData = std::make_shared<VkCostumeData>();
    manager->SetSignificantPositions(nullptr);
    ASSERT_EQ(manager->CreatePlayers(1, true, settings->NormalGravityScale, false, false, settings->PlayerPrefab), 1);
    p = manager->Players()[0].Get();
    p->GetTransform().SetPosition(Vec3(-4.5f, kFloor, 0));
    manager->StartLevel();
    h.StepSeconds(0.1);
    router = p->PlayerInputManager();
  }

  float Y() const { return p->GetTransform().Position().y; }
  float X() const { return p->GetTransform().Position().x; }
  float Apex(float pSeconds) {
    float top = Y();
    double end = Time::GameTime() + pSeconds;
    while (Time::GameTime() < end) {
      h.Step();
      top = std::max(top, Y());
    }
    return top;
  }
  bool Grounded() const { return p->GetComponent<VkJumpController>()->IsGrounded(); }
  void Restart(float pX) {
    p->GetTransform().SetPosition(Vec3(pX, kFloor, 0));
    h.StepSeconds(0.3);
  }
};

TEST_F(FeelTest, WalkJumpDoubleJumpDashAndDive) {
  // It stands on the floor, where the fighters are placed.
  ASSERT_TRUE(Grounded());
  EXPECT_NEAR(Y(), kFloor, 0.02f);
  float x = X();
  h.StepSeconds(0.4);
  EXPECT_NEAR(X() - x, 2, 0.2f);  // 5 units a second: the 11 units between the walls in about 2 s

  // A jump rises about 2 units, above the height a dive needs; two chained rise about 3.4,
  // head still under the ceiling.
  Restart(-4.5f);
  router->Up();
  float single = Apex(1.0f);
  EXPECT_NEAR(single - kFloor, 2.0f, 0.3f);
  EXPECT_GT(single, kDiveHeight);
  Restart(-4.5f);
  router->Up();
  h.StepSeconds(0.3);
  router->Up();
  float twice = Apex(1.2f);
  EXPECT_NEAR(twice - kFloor, 3.4f, 0.4f);
  EXPECT_LT(twice + 0.92f, kCeiling);

  // A dash carries it about 1.8 units in its 0.15 s: a sixth of the arena; then it walks on.
  Restart(-4.5f);
  x = X();
  router->Right();  // facing right: a dash
  h.StepSeconds(0.3);
  float dash = X() - x - 5 * 0.15f;
  EXPECT_NEAR(dash, 1.8f, 0.35f);

  // From the top of a jump, a dive slams down at once.
  Restart(-4.5f);
  router->Up();
  h.StepSeconds(0.3);
  router->Down();
  double fallStart = Time::GameTime();
  while (!Grounded() && Time::GameTime() - fallStart < 2) h.Step();
  EXPECT_LT(Time::GameTime() - fallStart, 0.25);
  EXPECT_NEAR(Y(), kFloor, 0.05f);
}

TEST_F(FeelTest, AShotThatMissesBouncesOffTheWallAndLandsWithinReach) {
  auto bulletTemplate = Resources::Load<Template>("templates/bullets/bullet.json");
  ASSERT_TRUE(bulletTemplate);
  p->SetDirection(0);
  Restart(0);  // its owner stands in the middle, out of the way
  for (int side : {1, -1}) {
    auto* bullet = Instantiate(*bulletTemplate)->GetComponent<VkPlayerBullet>();
    ASSERT_NE(bullet, nullptr);
    bullet->GetGameObject()->SetActive(true);
    bullet->Launch(p, Color::White(), 1, 11, side, Vec3(side * 2.0f, kFloor + 0.35f, 0), "", 0);
    double start = Time::GameTime();
    while (!bullet->_arrowSprite->Enabled() && Time::GameTime() - start < 4) h.Step();
    ASSERT_TRUE(bullet->_arrowSprite->Enabled()) << side;
    // It rests on the floor about 0.8 units inside the wall, less than 5 from the middle.
    Vec3 at = bullet->GetTransform().Position();
    EXPECT_NEAR(at.y, kFloor + 0.11f, 0.05f) << side;
    EXPECT_NEAR(kWallFace - side * at.x, 0.8f, 0.35f) << side;
    EXPECT_LT(std::abs(at.x), 5) << side;
  }
}

// The fighter's own gun and bullet, shot again and again at both walls from the floor and from the
// air, near the wall and against it: walking and jumping squash the body that holds the bullet.
TEST_F(FeelTest, ASpentBulletAlwaysFallsToTheFloorWithinReach) {
  auto blaster = Resources::Load<Template>("templates/Weapons/Blaster.json");
  ASSERT_TRUE(blaster);
  GameObject* weapon = Instantiate(*blaster, p->GetTransform().Find("Body/Weapon"));
  auto* gun = weapon->GetComponent<VkManualShooterController>();
  gun->Init(p);
  gun->SetAmunitionsCount(1, nullptr);
  p->CurrentSpeed = 0;
  for (float fromWall : {1.5f, 0.31f})  // 0.31: pressed against it
    for (float height : {kFloor, 1.5f, 3.0f, 4.5f})
      for (int side : {1, -1}) {
        SCOPED_TRACE(testing::Message() << "side " << side << " height " << height << " from wall " << fromWall);
        p->SetDirection(side);
        p->CurrentSpeed = 0;
        p->Rigidbody()->SetPosition(Vec2(side * (kWallFace - fromWall), height));
        p->Rigidbody()->SetVelocity(Vec2());
        h.Step(3);
        ASSERT_EQ(gun->BulletsInHand(), 1);
        gun->Shoot();
        VkPlayerBullet* bullet = gun->ShotBullets().back().Get();
        p->Rigidbody()->SetPosition(Vec2(-side * 4.5f, kFloor));  // out of the way of where it lands
        double start = Time::GameTime();
        while (!bullet->_arrowSprite->Enabled() && Time::GameTime() - start < 4) h.Step();
        h.StepSeconds(1.2);  // its pick-up trigger comes on
        Vec3 at = bullet->GetTransform().Position();
        EXPECT_TRUE(bullet->_arrowSprite->Enabled());
        EXPECT_NEAR(at.y, kFloor + 0.11f, 0.03f);
        EXPECT_LT(std::abs(at.x), 5);
        EXPECT_TRUE(bullet->_playerCollider->Enabled());
        EXPECT_NEAR(std::abs(bullet->GetTransform().LocalScale().x), 1, 1e-4f);
        EXPECT_NEAR(bullet->GetTransform().LocalScale().y, 1, 1e-4f);
        bullet->GetBackByPlayer(p);
      }
}

// The shipped stage alone, before any level has set the gravity, the forces or the fighters' gravity
// scale: a spent bullet still falls, bounces back from the wall and lands within reach.
TEST(BareArena, ASpentBulletFallsAndBouncesBeforeALevelSetsTheGravity) {
  Harness h{1.0 / 60};
  Resources::SetContentRoot(VK_CONTENT_DIR);
  auto settings = Resources::Load<Template>("templates/core/settings.json");
  auto stage = Resources::Load<Template>("templates/arena/stage_1.json");
  auto bulletTemplate = Resources::Load<Template>("templates/bullets/bullet.json");
  ASSERT_TRUE(settings && stage && bulletTemplate);
  Instantiate(*settings);
  Instantiate(*stage);
  ASSERT_EQ(VkGameManager::Instance()->GravityScale, 0);
  for (float height : {0.85f, 2.5f, 4.5f})
    for (int side : {1, -1}) {
      SCOPED_TRACE(testing::Message() << "side " << side << " height " << height);
      auto* bullet = Instantiate(*bulletTemplate)->GetComponent<VkPlayerBullet>();
      bullet->GetGameObject()->SetActive(true);
      bullet->Launch(nullptr, Color::White(), 1, 11, side, Vec3(side * 3.0f, height, 0), "", 0);
      h.StepSeconds(4);
      Vec3 at = bullet->GetTransform().Position();
      EXPECT_NEAR(at.y, 0.5f + 0.11f, 0.03f);
      EXPECT_LT(std::abs(at.x), 5);
      EXPECT_TRUE(bullet->_arrowSprite->Enabled());
      EXPECT_TRUE(bullet->_playerCollider->Enabled());
    }
}

// Both shipped fighters stand on their soles: every leg's sprite ends at the fighter's origin, its feet.
TEST(FighterArt, TheLegsOfEveryFighterReachItsFeet) {
  Harness h;
  Resources::SetContentRoot(VK_CONTENT_DIR);
  for (const char* path : {"templates/player/player.json", "templates/player/jetpack_player.json"}) {
    auto fighter = Resources::Load<Template>(path);
    ASSERT_TRUE(fighter) << path;
    GameObject* g = Instantiate(*fighter, Vec3(1, 0.5f, 0));
    for (const char* leg : {"Body/LeftLeg", "Body/RightLeg", "Body/LeftSpringLeg", "Body/RightSpringLeg"}) {
      Transform* t = g->GetTransform().Find(leg);
      ASSERT_NE(t, nullptr) << path << " " << leg;
      auto* sprite = t->GetGameObject()->GetComponent<SpriteRenderer>();
      ASSERT_NE(sprite, nullptr) << path << " " << leg;
      EXPECT_NEAR(sprite->Bounds().y, 0.5f, 0.01f) << path << " " << leg;
    }
  }
}

}  // namespace
