#include <gtest/gtest.h>

#include <cmath>

#include "Harness.h"
#include "game/levels/VkArenaProps.h"

namespace {

TEST(ArenaProps, AMovingPropLoopsBackToItsStartWhicheverWayItFaces) {
  for (float facing : {1.0f, -1.0f}) {
    SCOPED_TRACE(facing);
    Harness h{0.02};
    GameObject* g = GameObject::Create("Walker");
    g->GetTransform().SetLocalPosition(Vec3(1, 2, 0));
    g->GetTransform().SetLocalScale({facing, 1});
    auto* prop = g->AddComponent<VkMovingProp>();
    prop->Speed = 2;
    prop->DistanceBeforeLoop = 1;
    prop->StartLevel();
    h.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(g->GetTransform().Position().x, 1) << "not told to walk";
    prop->Walk();
    h.StepSeconds(0.3);
    EXPECT_NEAR(g->GetTransform().Position().x, 1 + facing * 0.6f, 0.05f);
    float farthest = 0, nearest = 1;
    for (int i = 0; i < 150; ++i) {
      h.Step();
      float d = facing * (g->GetTransform().Position().x - 1);
      farthest = std::max(farthest, d);
      nearest = std::min(nearest, d);
    }
    EXPECT_LE(farthest, prop->DistanceBeforeLoop + 0.01f);
    EXPECT_NEAR(nearest, 0, 0.01f) << "back at its start after the distance";
  }
}

TEST(ArenaProps, AScrollingPropRunsOnFromWhereItStands) {
  struct Case {
    float startX;
    float firstX;  // where it is after the first frame
  };
  // From -4 to 4 in 2 s: 4 units a second.
  const Case cases[] = {{0, 0.08f}, {-4, -3.92f}, {4, -4}, {2, 2.08f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startX);
    Harness h{0.02};
    GameObject* g = GameObject::Create("Cloud");
    g->GetTransform().SetPosition(Vec3(c.startX, 3, 0));
    auto* prop = g->AddComponent<VkTanslatingProp>();
    prop->_from = -4;
    prop->_to = 4;
    prop->_duration = 2;
    h.Step(2);
    EXPECT_NEAR(g->GetTransform().Position().x, c.firstX, 0.09f);
    EXPECT_FLOAT_EQ(g->GetTransform().Position().y, 3);
    h.StepSeconds(2);
    EXPECT_GE(g->GetTransform().Position().x, -4);
    EXPECT_LE(g->GetTransform().Position().x, 4);
  }
}

TEST(ArenaProps, ARotatingPropRocksBetweenItsAnglesFromItsNearestTurn) {
  Harness h{0.02};
  GameObject* g = GameObject::Create("Sign");
  g->GetTransform().SetRotation(350);
  auto* prop = g->AddComponent<VkRotatingProp>();
  prop->Speed = 20;
  prop->Angle = 10;
  prop->StartLevel();
  // -10 to +10 takes one second.
  h.StepSeconds(0.5);
  EXPECT_NEAR(g->GetTransform().Rotation(), 0, 0.5f);
  float lo = 1000, hi = -1000;
  for (int i = 0; i < 150; ++i) {
    h.Step();
    float a = g->GetTransform().Rotation();
    if (a > 180) a -= 360;
    lo = std::min(lo, a);
    hi = std::max(hi, a);
  }
  EXPECT_NEAR(hi, 10, 0.5f);
  EXPECT_NEAR(lo, -10, 0.5f);
  // A prop without an animator takes the level start quietly; one of no angle does not hang.
  auto* still = GameObject::Create("Still")->AddComponent<VkRotatingProp>();
  still->Angle = 0;
  still->StartLevel();
  h.Step(3);
}

}  // namespace
