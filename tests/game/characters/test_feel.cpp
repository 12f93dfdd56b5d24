#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <memory>

#include "Harness.h"
#include "game/characters/VkJumpController.h"
#include "game/characters/VkPlayer.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/settings/VkSettings.h"
#include "platform/physics/Collider2D.h"

namespace {

// The shipped fighter with the shipped settings and forces, on a ground whose top is at y 0:
// what a player feels in an arena about 18 units wide.
struct FeelTest : ::testing::Test {
  Harness h{1.0 / 60};
  VkGameManager* manager = VkGameManager::Instance();
  VkPlayer* p = nullptr;
  VkPlayerInputManager* router = nullptr;

  void SetUp() override {
    Resources::SetContentRoot(VK_CONTENT_DIR);
    auto settingsTemplate = Resources::Load<Template>("templates/core/settings.json");
    ASSERT_TRUE(settingsTemplate);
    VkSettings* settings = Instantiate(*settingsTemplate)->GetComponent<VkSettings>();
    auto fighter = Resources::Load<Template>("templates/player/player.json");
    ASSERT_TRUE(fighter);
    manager->SetNormalGravity();
    for (auto [name, layer, x, y, w, hgt] : {std::tuple{"Ground", settings->GroundLayer, 0.0f, -0.5f, 18.0f, 1.0f},
                                             std::tuple{"Left", 9, -9.5f, 5.0f, 1.0f, 10.0f},
                                             std::tuple{"Right", 9, 9.5f, 5.0f, 1.0f, 10.0f}}) {
      GameObject* g = GameObject::Create(name);
      g->layer = layer;
      g->GetTransform().SetPosition(Vec3(x, y, 0));
      g->AddComponent<BoxCollider2D>()->SetSize(Vec2(w, hgt));
    }
    manager->PlayerData.assign(4, VkPlayerData{});
    manager->PlayerData[0].CostumeData = std::make_shared<VkCostumeData>();
    manager->SetSignificantPositions(nullptr);
    ASSERT_EQ(manager->CreatePlayers(1, true, settings->NormalGravityScale, false, false, fighter), 1);
    p = manager->Players()[0].Get();
    p->GetTransform().SetPosition(Vec3(-6, 0.5f, 0));
    manager->StartLevel();
    h.StepSeconds(0.5);
    router = p->PlayerInputManager();
  }

  float Apex(float pSeconds) {
    float top = p->GetTransform().Position().y;
    double end = Time::GameTime() + pSeconds;
    while (Time::GameTime() < end) {
      h.Step();
      top = std::max(top, p->GetTransform().Position().y);
    }
    return top;
  }
};

TEST_F(FeelTest, WalkJumpDoubleJumpDashAndDive) {
  ASSERT_TRUE(p->GetComponent<VkJumpController>()->IsGrounded());
  float ground = p->GetTransform().Position().y;
  float x = p->GetTransform().Position().x;
  h.StepSeconds(0.5);
  EXPECT_NEAR(p->GetTransform().Position().x - x, 2.5f, 0.3f);  // 5 units a second

  router->Up();
  float single = Apex(1.2f) - ground;
  EXPECT_GT(single, 2.2f);
  EXPECT_LT(single, 3.8f);
  h.StepSeconds(0.5);

  router->Up();
  h.StepSeconds(0.2);
  router->Up();
  float twice = Apex(1.5f) - ground;
  EXPECT_GT(twice, single + 1.0f);
  EXPECT_LT(twice, 6.5f);  // stays under the ceiling of a 16:9 arena

  p->GetTransform().SetPosition(Vec3(-6, ground, 0));
  h.StepSeconds(0.5);
  x = p->GetTransform().Position().x;
  router->Right();  // facing right: a dash
  h.StepSeconds(0.3);
  float dash = p->GetTransform().Position().x - x - 5 * 0.15f;
  EXPECT_GT(dash, 1.8f);
  EXPECT_LT(dash, 4.0f);

  router->Up();
  h.StepSeconds(0.3);
  router->Down();
  double fallStart = Time::GameTime();
  while (!p->GetComponent<VkJumpController>()->IsGrounded() && Time::GameTime() - fallStart < 2) h.Step();
  EXPECT_LT(Time::GameTime() - fallStart, 0.25);  // the dive slams down
}

}  // namespace
