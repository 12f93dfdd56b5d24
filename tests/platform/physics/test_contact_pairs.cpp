#include <gtest/gtest.h>

#include <map>
#include <random>

#include "Harness.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace {
const Collider2D* Fake(uintptr_t n) { return reinterpret_cast<const Collider2D*>(n * 16); }

// Random inserts, erases and index moves against a plain map, across growth: a lost or stale
// entry after a backward shift shows up as a wrong find.
TEST(PairTable, AgreesWithAMapThroughGrowthAndErases) {
  PairTable table;
  std::map<std::pair<uintptr_t, uintptr_t>, int> model;
  std::mt19937 rng(7);
  for (int op = 0; op < 20000; ++op) {
    uintptr_t a = 1 + rng() % 60, b = 1 + rng() % 60;
    if (a == b) continue;
    auto key = std::minmax(a, b);
    bool present = model.count(key) != 0;
    switch (rng() % 3) {
      case 0:
        if (!present) {
          table.Insert(Fake(a), Fake(b), op);
          model[key] = op;
        }
        break;
      case 1:
        table.Erase(Fake(b), Fake(a));
        model.erase(key);
        break;
      default:
        table.SetIndex(Fake(a), Fake(b), op);
        if (present) model[key] = op;
    }
  }
  ASSERT_GT(model.size(), 300u);  // grew past its first capacity
  EXPECT_EQ(table.Size(), model.size());
  for (uintptr_t a = 1; a <= 60; ++a)
    for (uintptr_t b = 1; b <= 60; ++b) {
      if (a == b) continue;
      auto it = model.find(std::minmax(a, b));
      ASSERT_EQ(table.Find(Fake(a), Fake(b)), it == model.end() ? -1 : it->second) << a << "," << b;
    }
  table.Clear();
  EXPECT_EQ(table.Size(), 0u);
  EXPECT_EQ(table.Find(Fake(1), Fake(2)), -1);
}

// Enters and exits a post sees, per collider.
struct PostLog : Component {
  std::map<Collider2D*, std::pair<int, int>> seen;
  void OnCollisionEnter2D(const Collision2D& c) override { ++seen[c.Collider].first; }
  void OnCollisionExit2D(const Collision2D& c) override { ++seen[c.Collider].second; }
  void OnTriggerEnter2D(Collider2D* o) override { ++seen[o].first; }
  void OnTriggerExit2D(Collider2D* o) override { ++seen[o].second; }
};

// A swarm of overlapping triggers crossing a row of posts, some switched off on the way: each post
// sees one enter and one exit of every live mover, and an exit for every enter of the others,
// however the pair list is reordered under it.
TEST(ContactPairs, ASwarmCrossingPostsEntersAndExitsEachPairOnce) {
  Harness h{0.02};
  constexpr int kPosts = 6, kMovers = 40;
  std::vector<PostLog*> posts;
  for (int i = 0; i < kPosts; ++i) {
    auto* g = GameObject::Create("Post");
    g->GetTransform().SetPosition(Vec2{static_cast<float>(i) * 1.5f, 0});
    g->AddComponent<BoxCollider2D>()->SetSize({0.5f, 4});
    posts.push_back(g->AddComponent<PostLog>());
  }
  std::vector<Collider2D*> movers;
  for (int i = 0; i < kMovers; ++i) {
    auto* g = GameObject::Create("Mover");
    g->GetTransform().SetPosition(Vec2{-2.0f - 0.05f * static_cast<float>(i), -1.5f + 0.075f * static_cast<float>(i)});
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetVelocity({6, 0});
    auto* c = g->AddComponent<CircleCollider2D>();
    c->SetRadius(0.2f);
    c->SetIsTrigger(true);
    movers.push_back(c);
  }
  h.Step(40);  // past the first post, not yet at the fourth
  for (int i = 0; i < kMovers; i += 4) movers[i]->GetGameObject()->SetActive(false);
  h.Step(80);  // past the last post
  for (int p = 0; p < kPosts; ++p)
    for (int i = 0; i < kMovers; ++i) {
      SCOPED_TRACE(testing::Message() << "post " << p << " mover " << i);
      auto [enters, exits] = posts[p]->seen[movers[i]];
      EXPECT_EQ(enters, exits);
      if (i % 4 || p == 0) { EXPECT_EQ(enters, 1); }
      if (i % 4 == 0 && p > 3) { EXPECT_EQ(enters, 0); }
    }
}
}  // namespace
