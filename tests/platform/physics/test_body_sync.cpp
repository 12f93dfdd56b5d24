/*
 * Builds small scenes, steps them at a fixed rate and writes to transforms between the steps, then
 * asks the physics world whether bodies and shapes followed. A write made by a test reaches Box2D
 * during the next step, so a step stands between each write and the checks on it. Results are read
 * through point queries, sleep state, fixture pointers and components that log contact calls.
 * Several tests need a body to fall asleep first, because staying asleep is how they show that
 * nothing was moved or rebuilt needlessly.
 */
#include <box2d/box2d.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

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

// The harness is a member, so each test gets its own and starts with a fresh one.
struct BodySync : ::testing::Test {
  Harness h{0.02};  // one fixed step per frame
};

// Without gravity the body stays where it is put, so Box2D can let it fall asleep. Its collider is
// a box reaching 0.25 to each side of the given position.
GameObject* Resting(const char* name, Vec2 at) {
  auto* g = GameObject::Create(name);
  g->GetTransform().SetPosition(at);
  g->AddComponent<Rigidbody2D>()->SetGravityScale(0);
  g->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
  return g;
}
}  // namespace

TEST_F(BodySync, ContactHandlersAreFoundThroughBaseClasses) {
  // The comparison is for equality, so the callback set found for the type must hold the trigger
  // enter bit and no other.
  EXPECT_EQ(Component::CallbacksOf<InheritedCounter>(), unsigned(Component::kTriggerEnter));
  auto* zone = GameObject::Create("Zone");
  zone->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
  auto* counter = zone->AddComponent<InheritedCounter>();
  auto* mover = Resting("Mover", {3, 0});
  // A first step with the two apart: the mover's left side is at 2.75, well clear of the zone, so
  // the enter counted later comes from the move.
  h.Step(1);
  mover->GetTransform().SetPosition(Vec2{0, 0});
  // The second step runs with the overlap unchanged and shows that the enter is not repeated.
  h.Step(2);
  EXPECT_EQ(counter->enters, 1);
}

// A body carried by code far from the origin with a turned child trigger: the trigger keeps its
// shapes (rebuilt shapes would wake the body resting in them), follows the body, and still follows
// its own local moves.
TEST_F(BodySync, ChildShapesFollowTheirBodyWithoutBeingRebuilt) {
  // Placed at the carrier's own position, so the child trigger overlaps it from the start and a
  // rebuilt trigger shape would disturb its sleep. Near 1000 neighbouring floats are about 0.00006
  // apart, so rounding in the pose is noticeable.
  auto* sleeper = Resting("Sleeper", {1000.3f, 0});
  auto* carrier = GameObject::Create("Carrier");
  carrier->GetTransform().SetPosition(Vec2{1000.3f, 0});
  carrier->AddComponent<Rigidbody2D>()->SetGravityScale(0);
  auto* hit = GameObject::Create("Hit", carrier);
  // The offset and the turn of 30 degrees give the child a pose of its own in the body's frame, so
  // its shape can't simply be the body's pose reused.
  hit->GetTransform().SetLocalPosition({0.3f, 0.1f, 0});
  hit->GetTransform().SetLocalRotation(30);
  auto* trigger = hit->AddComponent<BoxCollider2D>();
  trigger->SetSize({4, 0.4f});
  trigger->SetIsTrigger(true);
  // Box2D lets a body sleep after about half a second of stillness; 40 steps of 0.02 are 0.8
  // seconds.
  h.Step(40);
  ASSERT_TRUE(sleeper->GetComponent<Rigidbody2D>()->IsSleeping());
  for (int i = 0; i < 20; ++i) {
    // Each small move gets its own step and so its own sync. Twenty of them add up to about 0.27
    // by 0.14, which leaves the trigger, 4 long, still over the sleeper.
    carrier->GetTransform().Translate({0.0137f, 0.0071f, 0});
    h.Step(1);
  }
  EXPECT_TRUE(sleeper->GetComponent<Rigidbody2D>()->IsSleeping());
  // The box reaches 2 along its length, so 1.9 lies just inside its end. A shape left behind by
  // the moves, or turned wrongly, would miss this point.
  Vec2 tip = hit->GetTransform().TransformPoint({1.9f, 0});
  EXPECT_EQ(Physics2D::OverlapPoint(tip), trigger);
  // From 30 to -60 is a quarter turn. The old tip, kept in world coordinates, now lies 1.9 across
  // a box that is 0.2 thick to each side, so it must come up empty, while the tip computed anew
  // must hit.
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
  // Set after parenting, so these are coordinates in the parent's turned frame: 0.37 along and
  // 0.11 across at 30 degrees put the body near (1000.565, -6.820).
  child->GetTransform().SetLocalPosition({0.37f, 0.11f, 0});
  auto* alone = Resting("Alone", {-40.7f, 3.3f});
  h.Step(60);
  for (GameObject* g : {child, alone}) ASSERT_TRUE(g->GetComponent<Rigidbody2D>()->IsSleeping()) << g->name;
  for (int i = 0; i < 10; ++i) {
    for (GameObject* g : {child, alone}) {
      Transform& t = g->GetTransform();
      // For the child, a world pose written back has to pass through the parent's turned frame,
      // where rounding can change the last digits. Such a difference must not count as a move, or
      // the body would wake.
      t.SetPosition(t.Position());
      t.SetRotation(t.Rotation());
    }
    // Stepping after every round gives each write a chance to reach the body, and ten rounds would
    // let a small drift build up.
    h.Step(1);
  }
  for (GameObject* g : {child, alone}) EXPECT_TRUE(g->GetComponent<Rigidbody2D>()->IsSleeping()) << g->name;
}

// A write anywhere above a shape reaches the world: each shape stays where its transform says,
// a body's child two levels down and a static collider under a plain parent alike.
TEST_F(BodySync, WritesAnywhereAboveAShapeMoveOrReshapeIt) {
  auto* root = GameObject::Create("Root");
  auto* body = GameObject::Create("Body", root);
  // Kinematic, so gravity doesn't move it and the shapes change place through the writes below.
  body->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  auto* mid = GameObject::Create("Mid", body);
  auto* leaf = GameObject::Create("Leaf", mid);
  auto* onBody = leaf->AddComponent<BoxCollider2D>();
  auto* post = GameObject::Create("Post", root);
  post->GetTransform().SetLocalPosition({-10, 0, 0});
  auto* onPost = post->AddComponent<BoxCollider2D>();
  h.Step(1);
  struct Case {
    const char* what;
    std::function<void()> write;
  };
  // The cases run in order and build on each other: nothing is reset, so a later write acts under
  // the moves, turns and scales left by the earlier ones. Reordering them changes what each one
  // tests.
  std::vector<Case> cases = {
      {"root moved",
       [&] {
         root->GetTransform().Translate({5, 1, 0});
       }},
      {"root turned", [&] { root->GetTransform().SetRotation(30); }},
      {"root scaled",
       [&] {
         // An uneven scale on a root already turned by 30 degrees, which stays in force for every
         // case after it.
         root->GetTransform().SetLocalScale({2, 0.5f});
       }},
      {"body scaled",
       [&] {
         body->GetTransform().SetLocalScale({1.5f, 1.5f});
       }},
      {"body moved",
       [&] {
         body->GetTransform().SetLocalPosition({0, 3, 0});
       }},
      {"between moved",
       [&] {
         mid->GetTransform().SetLocalPosition({1, 0, 0});
       }},
      {"between turned", [&] { mid->GetTransform().SetLocalRotation(45); }},
      {"leaf scaled",
       [&] {
         leaf->GetTransform().SetLocalScale({3, 1});
       }},
      {"post reparented", [&] { post->SetParent(mid, true); }},
      {"post moved in its new parent",
       [&] {
         // Relies on the case before: the post now hangs under Mid, and so under the body. Four
         // units below Mid's origin keeps it clear of the leaf's box, which sits at that origin.
         post->GetTransform().SetLocalPosition({0, -4, 0});
       }},
  };
  for (auto& c : cases) {
    c.write();
    h.Step(1);
    for (auto [g, collider] :
         {std::pair{leaf, static_cast<Collider2D*>(onBody)}, std::pair{post, static_cast<Collider2D*>(onPost)}}) {
      Transform& t = g->GetTransform();
      // A box of default size reaches 0.5 each way from its centre. One point lies 0.05 inside a
      // corner, the next two 0.05 beyond the right side and the top. They go through the object's
      // transform, so they are scaled and turned as the shape should be.
      EXPECT_EQ(Physics2D::OverlapPoint(t.TransformPoint({0.45f, -0.45f})), collider) << c.what << " " << g->name;
      EXPECT_NE(Physics2D::OverlapPoint(t.TransformPoint({0.55f, 0.3f})), collider) << c.what << " " << g->name;
      EXPECT_NE(Physics2D::OverlapPoint(t.TransformPoint({-0.3f, 0.55f})), collider) << c.what << " " << g->name;
    }
  }
}

namespace {
// Keeps a copy of the latest stay, so the contact can still be read once stepping is over, even if
// the body has fallen asleep by then.
struct StayLog : Component {
  Collision2D last;
  int stays = 0;
  void OnCollisionStay2D(const Collision2D& c) override {
    last = c;
    ++stays;
  }
};
}  // namespace

// Resting contacts keep reporting a normal toward each receiver and points on the ground's top,
// whichever side Box2D took first and however many shapes touch.
TEST_F(BodySync, StaysReportEachSideItsOwnNormal) {
  struct Case {
    const char* what;
    bool groundFirst, capsule;
  };
  const Case cases[] = {{"box, ground first", true, false},
                        {"box, ground last", false, false},
                        {"capsule, ground first", true, true},
                        {"capsule, ground last", false, true}};
  std::vector<std::pair<StayLog*, StayLog*>> logs;
  float x = 0;
  for (const Case& c : cases) {
    // The ground is centred at height 0 and 1 tall, so its top is at 0.5, the height expected of
    // the contact points. Both builders capture x and c by reference and must be called within the
    // same round of the loop.
    auto ground = [&] {
      auto* g = GameObject::Create("Ground");
      g->GetTransform().SetPosition(Vec2{x, 0});
      g->AddComponent<BoxCollider2D>()->SetSize({4, 1});
      return g->AddComponent<StayLog>();
    };
    auto resting = [&] {
      auto* g = GameObject::Create("Resting");
      g->GetTransform().SetPosition(Vec2{x, 1});
      g->AddComponent<Rigidbody2D>();
      if (c.capsule) {
        // Lying flat, the capsule is 0.5 tall like the box, so both start with their undersides at
        // 0.75 and drop 0.25. It is made of several fixtures, so more than one shape can touch the
        // ground in one contact.
        auto* k = g->AddComponent<CapsuleCollider2D>();
        k->SetSize({2, 0.5f});
        k->SetDirection(CapsuleDirection2D::Horizontal);
      } else {
        g->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
      }
      return g->AddComponent<StayLog>();
    };
    // The order of creation is what differs between the paired cases, as it can decide which
    // fixture Box2D takes as the first of the contact.
    StayLog* under = c.groundFirst ? ground() : nullptr;
    StayLog* over = resting();
    if (!under) under = ground();
    logs.emplace_back(under, over);
    x += 10;
  }
  h.Step(60);
  for (size_t i = 0; i < logs.size(); ++i) {
    auto [under, over] = logs[i];
    const char* what = cases[i].what;
    ASSERT_GT(under->stays, 0) << what;
    ASSERT_GT(over->stays, 0) << what;
    // The normal points toward the receiver: down for the ground, which lies below, and up for the
    // body resting on it.
    for (auto [log, up] : {std::pair{under, -1.0f}, std::pair{over, 1.0f}}) {
      ASSERT_GE(log->last.ContactCount, 1) << what;
      EXPECT_NEAR(log->last.GetContact(0).Normal.y, up, 1e-4) << what;
      EXPECT_NEAR(log->last.GetContact(0).Point.y, 0.5f, 0.05f) << what;
    }
  }
}

namespace {
// Says its stay handler reads only the other side; the one deriving from it reads the contact again.
struct OtherSideLog : StayLog {
  // The alias beneath is the declaration: it names the class whose stay handler needs no contact
  // details. A class that inherits both the handler and the alias stays covered by it.
  void OnCollisionStay2D(const Collision2D& c) override { StayLog::OnCollisionStay2D(c); }
  using StaysReadTheOtherSideOnly = OtherSideLog;
};
struct InheritsOtherSideLog : OtherSideLog {};
// It inherits the alias but brings its own handler, so the declaration made for the base's handler
// must not apply here and the contact details have to be supplied.
struct ReadsAgainLog : OtherSideLog {
  void OnCollisionStay2D(const Collision2D& c) override { StayLog::OnCollisionStay2D(c); }
};
}  // namespace

// A stay handler that reads the contact gets it whatever the other side's handler reads.
TEST_F(BodySync, StaysReachHandlersThatReadTheContactBesideOnesThatDoNot) {
  constexpr unsigned kReads = Component::kCollisionStayContacts;
  EXPECT_FALSE(Component::CallbacksOf<OtherSideLog>() & kReads);
  EXPECT_FALSE(Component::CallbacksOf<InheritsOtherSideLog>() & kReads);
  EXPECT_TRUE(Component::CallbacksOf<ReadsAgainLog>() & kReads);
  EXPECT_TRUE(Component::CallbacksOf<StayLog>() & kReads);
  auto* ground = GameObject::Create("Ground");
  ground->AddComponent<BoxCollider2D>()->SetSize({4, 1});
  // The two sides of one contact differ: the ground's handler declares that it needs no details,
  // the resting body's needs them. Skipping the details for the first must not take them from the
  // second.
  auto* under = ground->AddComponent<OtherSideLog>();
  auto* resting = GameObject::Create("Resting");
  resting->GetTransform().SetPosition(Vec2{0, 1});
  resting->AddComponent<Rigidbody2D>();
  resting->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
  auto* over = resting->AddComponent<ReadsAgainLog>();
  h.Step(60);
  ASSERT_GT(under->stays, 0);
  ASSERT_GT(over->stays, 0);
  // On this side just the other collider is checked, which is all its handler claims to read.
  EXPECT_EQ(under->last.Collider->GetGameObject(), resting);
  ASSERT_GE(over->last.ContactCount, 1);
  EXPECT_NEAR(over->last.GetContact(0).Normal.y, 1.0f, 1e-4);
  EXPECT_NEAR(over->last.GetContact(0).Point.y, 0.5f, 0.05f);
}

namespace {
// Looking up a name that was not seen yet adds it with zero enters and exits. Objects sharing a
// name would share one count, so names must differ within a test.
struct ZoneLog : Component {
  std::map<std::string, std::pair<int, int>> seen;  // enters and exits by name
  void OnTriggerEnter2D(Collider2D* c) override { ++seen[c->GetGameObject()->name].first; }
  void OnTriggerExit2D(Collider2D* c) override { ++seen[c->GetGameObject()->name].second; }
};
}  // namespace

// A trigger scaled by its transform keeps its fixture and contacts: growing, it reaches a body asleep
// beside it with one enter while the body already inside sees neither an exit nor a second enter;
// shrinking away ends both. A body scaled under its child shapes keeps them too.
TEST_F(BodySync, ScaledShapesKeepTheirFixturesAndContacts) {
  auto* zone = GameObject::Create("Zone");
  auto* circle = zone->AddComponent<CircleCollider2D>();
  circle->SetIsTrigger(true);
  auto* log = zone->AddComponent<ZoneLog>();
  auto* inside = Resting("Inside", {0.4f, 0});
  auto* beside = Resting("Beside", {1.5f, 0});
  h.Step(60);
  for (GameObject* g : {inside, beside}) ASSERT_TRUE(g->GetComponent<Rigidbody2D>()->IsSleeping()) << g->name;
  ASSERT_EQ(circle->Fixtures().size(), 1u);
  const b2Fixture* fixture = circle->Fixtures()[0];
  for (int i = 1; i <= 10; ++i) {
    // The radius grows from 0.5 by 0.15 a step. The body beside starts at 1.25, so the circle
    // meets it around the fifth step (0.5 * 2.5 = 1.25) and ends at 0.5 * 4 = 2.
    zone->GetTransform().SetLocalScale({1 + 0.3f * i, 1 + 0.3f * i});
    h.Step(1);
  }
  ASSERT_EQ(circle->Fixtures().size(), 1u);
  EXPECT_EQ(circle->Fixtures()[0], fixture);
  EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, 2.0f);
  EXPECT_EQ(log->seen["Inside"], std::make_pair(1, 0));
  EXPECT_EQ(log->seen["Beside"], std::make_pair(1, 0));
  EXPECT_EQ(Physics2D::OverlapPoint({-1.9f, 0}), circle);
  // The radius falls to 0.05, short of the inner body's near side at 0.15, so both contacts must
  // end.
  zone->GetTransform().SetLocalScale({0.1f, 0.1f});
  h.Step(2);
  EXPECT_EQ(circle->Fixtures()[0], fixture);
  EXPECT_EQ(log->seen["Inside"], std::make_pair(1, 1));
  EXPECT_EQ(log->seen["Beside"], std::make_pair(1, 1));
  EXPECT_EQ(Physics2D::OverlapPoint({-0.2f, 0}), nullptr);

  auto* carrier = Resting("Carrier", {10, 0});
  auto* arm = GameObject::Create("Arm", carrier);
  arm->GetTransform().SetLocalPosition({1, 0, 0});
  auto* box = arm->AddComponent<BoxCollider2D>();
  h.Step(1);
  const b2Fixture* own = carrier->GetComponent<BoxCollider2D>()->Fixtures()[0];
  const b2Fixture* child = box->Fixtures()[0];
  // The carrier's own box grows from 0.5 to 1 wide, the arm's from 1 to 2, and the arm's offset
  // from 1 to 2. The centre of mass must follow: (1 * 0 + 4 * 2) / 5 = 1.6.
  carrier->GetTransform().SetLocalScale({2, 2});
  h.Step(1);
  EXPECT_EQ(carrier->GetComponent<BoxCollider2D>()->Fixtures()[0], own);
  EXPECT_EQ(box->Fixtures()[0], child);
  // In the carrier's frame the point is (1 + 0.45) * 2 = 2.9 along x, just inside the scaled box's
  // corner.
  Vec2 tip = arm->GetTransform().TransformPoint({0.45f, 0.45f});
  EXPECT_NEAR(tip.x, carrier->GetTransform().Position().x + 2.9f, 1e-3f);
  EXPECT_EQ(Physics2D::OverlapPoint(tip), box);
  // Areas 1 and 4, at 0 and 2 from the body.
  EXPECT_NEAR(carrier->GetComponent<Rigidbody2D>()->Body()->GetWorldCenter().x,
              carrier->GetTransform().Position().x + 1.6f, 1e-3f);
}

namespace {
// Compares exactly, without tolerance, and vertex by vertex in order, so the same polygon begun at
// another corner counts as different. A shape that isn't a circle is read as a polygon, so edges
// and chains must not be passed in.
bool SameShape(const b2Shape* a, const b2Shape* b) {
  if (a->GetType() != b->GetType() || a->m_radius != b->m_radius) return false;
  if (a->GetType() == b2Shape::e_circle)
    return static_cast<const b2CircleShape*>(a)->m_p == static_cast<const b2CircleShape*>(b)->m_p;
  auto* pa = static_cast<const b2PolygonShape*>(a);
  auto* pb = static_cast<const b2PolygonShape*>(b);
  if (pa->m_count != pb->m_count || !(pa->m_centroid == pb->m_centroid)) return false;
  for (int i = 0; i < pa->m_count; ++i)
    if (!(pa->m_vertices[i] == pb->m_vertices[i]) || !(pa->m_normals[i] == pb->m_normals[i])) return false;
  return true;
}
}  // namespace

// Scaled, a collider of several pieces keeps every fixture and takes exactly the shapes it would have
// been built with at that scale, however many pieces it has.
TEST_F(BodySync, ScaledShapesOfManyPiecesMatchShapesBuiltAtThatScale) {
  struct Case {
    const char* what;
    std::function<Collider2D*(GameObject*)> add;
    size_t pieces;
  };
  const Case cases[] = {
      {"capsule",
       [](GameObject* g) {
         auto* k = g->AddComponent<CapsuleCollider2D>();
         k->SetSize({3, 1});
         k->SetDirection(CapsuleDirection2D::Horizontal);
         return k;
       },
       3},
      {"comb",
       [](GameObject* g) {
         auto* p = g->AddComponent<PolygonCollider2D>();
         // Nine corners with notches at (4, 1) and (2, 1): too many for one Box2D polygon, which
         // holds eight, and not convex. Cutting nine corners into triangles gives 9 - 2 = 7
         // pieces.
         p->SetPoints({{0, 0}, {6, 0}, {6, 1}, {5, 2}, {4, 1}, {3, 2}, {2, 1}, {1, 2}, {0, 1}});
         return p;
       },
       7},
  };
  float y = 0;
  for (const Case& c : cases) {
    auto* grown = GameObject::Create("Grown");
    grown->GetTransform().SetPosition(Vec2{0, y});
    Collider2D* scaled = c.add(grown);
    auto* made = GameObject::Create("Made");
    made->GetTransform().SetPosition(Vec2{20, y});
    // The scale is set before the collider is added, so the reference is built at that scale and
    // not rescaled later. Its distance of 20 doesn't matter to the comparison, as shapes are
    // stored in their body's coordinates.
    made->GetTransform().SetLocalScale({2, 2});
    Collider2D* reference = c.add(made);
    y += 10;
    h.Step(1);
    ASSERT_EQ(scaled->Fixtures().size(), c.pieces) << c.what;
    // A copy, so that it still holds the old pointers and their order if the collider's own list
    // changes.
    const std::vector<b2Fixture*> before = scaled->Fixtures();
    grown->GetTransform().SetLocalScale({2, 2});
    h.Step(1);
    ASSERT_EQ(scaled->Fixtures(), before) << c.what;
    ASSERT_EQ(reference->Fixtures().size(), c.pieces) << c.what;
    for (size_t i = 0; i < c.pieces; ++i)
      EXPECT_TRUE(SameShape(scaled->Fixtures()[i]->GetShape(), reference->Fixtures()[i]->GetShape()))
          << c.what << " piece " << i;
  }
}
