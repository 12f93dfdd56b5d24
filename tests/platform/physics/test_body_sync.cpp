#include "Harness.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {
struct EnterCounter : Component {
  int enters = 0;
  void OnTriggerEnter2D(Collider2D*) override { ++enters; }
};
// Inherits its handler: it must still be told.
struct InheritedCounter : EnterCounter {};

struct BodySync : ::testing::Test {
  Harness h{0.02};  // one fixed step per frame
};

GameObject* Resting(const char* name, Vec2 at) {
  auto* g = GameObject::Create(name);
  g->GetTransform().SetPosition(at);
  g->AddComponent<Rigidbody2D>()->SetGravityScale(0);
  g->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
  return g;
}
}  // namespace

TEST_F(BodySync, ContactHandlersAreFoundThroughBaseClasses) {
  EXPECT_EQ(Component::CallbacksOf<InheritedCounter>(), unsigned(Component::kTriggerEnter));
  auto* zone = GameObject::Create("Zone");
  zone->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
  auto* counter = zone->AddComponent<InheritedCounter>();
  auto* mover = Resting("Mover", {3, 0});
  h.Step(1);
  mover->GetTransform().SetPosition(Vec2{0, 0});
  h.Step(2);
  EXPECT_EQ(counter->enters, 1);
}

// A body carried by code far from the origin with a turned child trigger: the trigger keeps its
// shapes (rebuilt shapes would wake the body resting in them), follows the body, and still follows
// its own local moves.
TEST_F(BodySync, ChildShapesFollowTheirBodyWithoutBeingRebuilt) {
  auto* sleeper = Resting("Sleeper", {1000.3f, 0});
  auto* carrier = GameObject::Create("Carrier");
  carrier->GetTransform().SetPosition(Vec2{1000.3f, 0});
  carrier->AddComponent<Rigidbody2D>()->SetGravityScale(0);
  auto* hit = GameObject::Create("Hit", carrier);
  hit->GetTransform().SetLocalPosition({0.3f, 0.1f, 0});
  hit->GetTransform().SetLocalRotation(30);
  auto* trigger = hit->AddComponent<BoxCollider2D>();
  trigger->SetSize({4, 0.4f});
  trigger->SetIsTrigger(true);
  h.Step(40);
  ASSERT_TRUE(sleeper->GetComponent<Rigidbody2D>()->IsSleeping());
  for (int i = 0; i < 20; ++i) {
    carrier->GetTransform().Translate({0.0137f, 0.0071f, 0});
    h.Step(1);
  }
  EXPECT_TRUE(sleeper->GetComponent<Rigidbody2D>()->IsSleeping());
  Vec2 tip = hit->GetTransform().TransformPoint({1.9f, 0});
  EXPECT_EQ(Physics2D::OverlapPoint(tip), trigger);
  hit->GetTransform().SetLocalRotation(-60);
  h.Step(1);
  EXPECT_EQ(Physics2D::OverlapPoint(tip), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint(hit->GetTransform().TransformPoint({1.9f, 0})), trigger);
}

// A sleeping body whose pose code writes back unchanged, on its own or under a turned parent far
// from the origin, is not moved again and stays asleep.
TEST_F(BodySync, PoseWrittenToItsOwnValueLeavesTheBodyAsleep) {
  auto* parent = GameObject::Create("Parent");
  parent->GetTransform().SetPosition(Vec2{1000.3f, -7.1f});
  parent->GetTransform().SetRotation(30);
  auto* child = Resting("Child", {0, 0});
  child->GetTransform().SetParent(&parent->GetTransform(), false);
  child->GetTransform().SetLocalPosition({0.37f, 0.11f, 0});
  auto* alone = Resting("Alone", {-40.7f, 3.3f});
  h.Step(60);
  for (GameObject* g : {child, alone}) ASSERT_TRUE(g->GetComponent<Rigidbody2D>()->IsSleeping()) << g->name;
  for (int i = 0; i < 10; ++i) {
    for (GameObject* g : {child, alone}) {
      Transform& t = g->GetTransform();
      t.SetPosition(t.Position());
      t.SetRotation(t.Rotation());
    }
    h.Step(1);
  }
  for (GameObject* g : {child, alone}) EXPECT_TRUE(g->GetComponent<Rigidbody2D>()->IsSleeping()) << g->name;
}
