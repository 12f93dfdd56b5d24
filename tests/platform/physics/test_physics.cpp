/*
 * Runs small scenes through the fixed-step harness and checks what scripts see of the physics:
 * contact calls, query results, body motion and settings read from content. Most scenes are made
 * by one helper and watched by a component that logs contact calls as strings, which the tests
 * then count. Collider and layer changes are followed by steps before their effects are checked,
 * except where a contact must end at once. Expected heights and distances follow from the box
 * sizes, with some tolerance for where Box2D lets bodies rest.
 */
#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

#include "Harness.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {
// Records every contact call as "Kind:OtherName".
struct ContactLog : Component {
  // In order of arrival, so a test can check the first and last call as well as the counts.
  std::vector<std::string> calls;
  // Optional hooks that let a test act from inside a handler, for example to destroy or add
  // objects while contacts are being reported.
  std::function<void(const Collision2D&)> onCollisionEnter;
  std::function<void(Collider2D*)> onTriggerEnter;
  Collision2D lastEnter;
  void Add(const char* kind, Collider2D* other) {
    // The name is copied into the log now, so entries stay readable after the other object is
    // destroyed.
    calls.push_back(std::string(kind) + ":" + other->GetGameObject()->name);
  }
  void OnCollisionEnter2D(const Collision2D& c) override {
    lastEnter = c;
    Add("CollisionEnter", c.Collider);
    if (onCollisionEnter) onCollisionEnter(c);
  }
  void OnCollisionStay2D(const Collision2D& c) override { Add("CollisionStay", c.Collider); }
  void OnCollisionExit2D(const Collision2D& c) override { Add("CollisionExit", c.Collider); }
  // The call is logged before the hook runs, and the hook comes last, because it may destroy this
  // very component; nothing of it may be touched afterwards.
  void OnTriggerEnter2D(Collider2D* o) override {
    Add("TriggerEnter", o);
    if (onTriggerEnter) onTriggerEnter(o);
  }
  void OnTriggerStay2D(Collider2D* o) override { Add("TriggerStay", o); }
  void OnTriggerExit2D(Collider2D* o) override { Add("TriggerExit", o); }
  int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
};

// Without a body the box is a fixed obstacle or zone; with one it falls under gravity unless the
// test turns that off. The position is set before any physics component is added, so nothing
// begins at the origin and jumps.
GameObject* Box(const char* name, Vec2 pos, Vec2 size, bool body, bool trigger = false, int layer = 0) {
  auto* g = GameObject::Create(name);
  g->layer = layer;
  g->GetTransform().SetPosition(pos);
  if (body) g->AddComponent<Rigidbody2D>();
  auto* c = g->AddComponent<BoxCollider2D>();
  c->SetSize(size);
  c->SetIsTrigger(trigger);
  return g;
}

struct Physics : ::testing::Test {
  Harness h{0.02};  // one fixed step per frame
};
}  // namespace

TEST_F(Physics, TriggerReportsEnterOnceStaysAndExitOnce) {
  auto* zone = Box("Zone", {0, 0}, {2, 2}, false, true);
  auto* zoneLog = zone->AddComponent<ContactLog>();
  auto* mover = Box("Mover", {-3, 0}, {0.5f, 0.5f}, true);
  auto* moverLog = mover->AddComponent<ContactLog>();
  auto* rb = mover->GetComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  // At 0.1 units a step the mover overlaps the zone from x = -1.25 to 1.25, about 25 steps, so
  // more than five stays leaves a wide margin. It ends near x = 7.
  rb->SetVelocity({5, 0});
  h.Step(100);  // 10 units: through the zone and out
  EXPECT_EQ(zoneLog->Count("TriggerEnter:Mover"), 1);
  EXPECT_EQ(zoneLog->Count("TriggerExit:Mover"), 1);
  EXPECT_EQ(moverLog->Count("TriggerEnter:Zone"), 1);
  EXPECT_EQ(moverLog->Count("TriggerExit:Zone"), 1);
  EXPECT_GT(zoneLog->Count("TriggerStay:Mover"), 5);
  EXPECT_EQ(zoneLog->calls.front(), "TriggerEnter:Mover");
  EXPECT_EQ(zoneLog->calls.back(), "TriggerExit:Mover");
  EXPECT_GT(mover->GetTransform().Position().x, 5);
}

TEST_F(Physics, CollisionReportsTheOtherSideAndANormalTowardTheReceiver) {
  auto* ground = Box("Ground", {0, 0}, {10, 1}, false);
  auto* ball = GameObject::Create("Ball");
  // The ball's underside starts at 2.5 and the ground's top is at 0.5, so it drops 2 units and
  // gathers enough speed for the velocity check below.
  ball->GetTransform().SetPosition(Vec2{0, 3});
  auto* rb = ball->AddComponent<Rigidbody2D>();
  ball->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
  auto* ballLog = ball->AddComponent<ContactLog>();
  auto* groundLog = ground->AddComponent<ContactLog>();
  h.Step(80);
  ASSERT_EQ(ballLog->Count("CollisionEnter:Ground"), 1);
  EXPECT_EQ(groundLog->Count("CollisionEnter:Ball"), 1);
  EXPECT_GT(ballLog->Count("CollisionStay:Ground"), 0);
  // Holds the values of the first touch, since exactly one enter was counted.
  const Collision2D& c = ballLog->lastEnter;
  // The plain names describe the other side and those beginning with Other the receiver's own. The
  // ground has no Rigidbody2D, so Rigidbody is null here.
  EXPECT_EQ(c.GameObject, ground);
  EXPECT_EQ(c.Collider, ground->GetComponent<Collider2D>());
  EXPECT_EQ(c.OtherCollider, ball->GetComponent<Collider2D>());
  EXPECT_EQ(c.Rigidbody, nullptr);
  EXPECT_EQ(c.OtherRigidbody, rb);
  ASSERT_GE(c.ContactCount, 1);
  EXPECT_NEAR(c.GetContact(0).Normal.y, 1, 1e-4);  // from the ground up into the ball
  EXPECT_NEAR(c.GetContact(0).Point.y, 0.5f, 0.05f);
  EXPECT_GT(c.RelativeVelocity.y, 3);  // the ground rises toward the falling ball
  EXPECT_NEAR(groundLog->lastEnter.GetContact(0).Normal.y, -1, 1e-4);
  EXPECT_NEAR(ball->GetTransform().Position().y, 1.0f, 0.05f);  // resting on it
}

TEST_F(Physics, LayersTheMatrixSeparatesNeverCollideAndALayerChangeRefilters) {
  const int a = 8, b = 9, c = 10;
  Physics2D::IgnoreLayerCollision(a, b);
  // Set as (a, b) and read as (b, a): the matrix must not depend on the order of the layers.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(b, a));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(a, c));
  auto* ground = Box("Ground", {0, 0}, {10, 1}, false, false, a);
  auto* groundLog = ground->AddComponent<ContactLog>();
  auto* falling = Box("Through", {0, 3}, {0.5f, 0.5f}, true, false, b);
  auto* fallingLog = falling->AddComponent<ContactLog>();
  // Layer c still collides with the ground, so this box comes to rest at 0.5 + 0.25 = 0.75 while
  // the one on layer b falls through.
  auto* resting = Box("Resting", {2, 3}, {0.5f, 0.5f}, true, false, c);
  h.Step(60);
  EXPECT_TRUE(fallingLog->calls.empty());
  EXPECT_LT(falling->GetTransform().Position().y, -2);
  EXPECT_NEAR(resting->GetTransform().Position().y, 0.75f, 0.05f);
  EXPECT_EQ(groundLog->Count("CollisionEnter:Resting"), 1);
  // Moving the resting box to the separated layer drops it through on the next steps.
  resting->layer = b;
  // No transform or collider is written, so the layer change alone has to end the resting contact
  // and let the box drop.
  h.Step(30);
  EXPECT_EQ(groundLog->Count("CollisionExit:Resting"), 1);
  EXPECT_LT(resting->GetTransform().Position().y, 0);
  EXPECT_EQ(groundLog->Count("CollisionEnter:Through"), 0);
  // Two colliders told to ignore each other pass through whatever their layers.
  auto* ghost = Box("Ghost", {4, 3}, {0.5f, 0.5f}, true, false, c);
  // The ghost is on layer c, which would otherwise land on the ground as Resting did. The pair is
  // set before any step, while the ghost is still above it.
  Physics2D::IgnoreCollision(ghost->GetComponent<Collider2D>(), ground->GetComponent<Collider2D>());
  h.Step(60);
  EXPECT_LT(ghost->GetTransform().Position().y, -2);
  EXPECT_EQ(groundLog->Count("CollisionEnter:Ghost"), 0);
}

TEST_F(Physics, ABodyDestroyedFromAContactHandlerLeavesSafely) {
  // Both ways of destroying are tried: Destroy, which may leave the object in place until later,
  // and DestroyImmediate, which removes it in the middle of contact reporting.
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
    auto* zone = Box("Zone", {0, 0}, {2, 2}, false, true);
    auto* log = zone->AddComponent<ContactLog>();
    auto* after = zone->AddComponent<ContactLog>();  // called after the handler that destroys
    // Two bodies enter in the same step; the first one seen is destroyed by the handler.
    auto* a = Box("A", {0, 0.2f}, {0.5f, 0.5f}, true);
    auto* b = Box("B", {0, -0.2f}, {0.5f, 0.5f}, true);
    // These references turn empty when their object is gone, which the raw pointers can't show.
    Ref<GameObject> ra(a), rb(b);
    int destroyed = 0;
    log->onTriggerEnter = [&](Collider2D* other) {
      // The counter is read before it is raised: the first enter sees 0 and goes on to destroy,
      // later ones see 1 or more and return.
      if (destroyed++) return;
      if (immediate) DestroyImmediate(other->GetGameObject());
      else Destroy(other->GetGameObject());
    };
    h.Step(3);
    EXPECT_EQ(static_cast<int>(!ra) + static_cast<int>(!rb), 1);
    // Which of the two is reported first is left open, so the survivor is found out here and the
    // names below are chosen from it.
    GameObject* left = ra ? ra.Get() : rb.Get();
    EXPECT_EQ(log->Count(std::string("TriggerEnter:") + left->name), 1);
    EXPECT_EQ(log->Count(std::string("TriggerExit:") + (ra ? "B" : "A")), 1);
    // The zone counts although it has no Rigidbody2D, as a collider on its own still needs a Box2D
    // body to hold its shape.
    EXPECT_EQ(Physics2D::World()->GetBodyCount(), 2);  // the zone's and the one left
    EXPECT_EQ(after->Count(std::string("TriggerEnter:") + left->name), 1);
    // Further steps let the world run on after the removal, where a leftover contact or body would
    // do harm.
    h.Step(3);
    // Clearing both objects lets the second round start without bodies from the first, which its
    // body count relies on.
    DestroyImmediate(zone);
    DestroyImmediate(left);
  }
}

// A receiver that ends itself in a handler hears nothing more: its later handlers are not called, and its
// component list is not read once it is gone.
TEST_F(Physics, AReceiverEndedByItsOwnHandlerCallsNoLaterHandler) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "DestroyImmediate" : "SetActive(false)");
    auto* zone = Box("Zone", {0, 0}, {2, 2}, false, true);
    auto* first = zone->AddComponent<ContactLog>();
    int later = 0;
    // Added after the first log on the same object, so it comes later on the list and would be
    // next to hear of the enter.
    zone->AddComponent<ContactLog>()->onTriggerEnter = [&](Collider2D*) { ++later; };
    first->onTriggerEnter = [&](Collider2D*) {
      // The hook being run belongs to a component of this zone, so destroying it has to be the
      // last thing the hook does.
      if (destroy) DestroyImmediate(zone);
      else zone->SetActive(false);
    };
    Ref<GameObject> alive(zone);
    auto* mover = Box("A", {0, 0}, {0.5f, 0.5f}, true);
    h.Step(2);
    EXPECT_EQ(later, 0);
    // Deactivating leaves the object in existence, destroying does not. In both cases the later
    // handler must have stayed silent.
    EXPECT_EQ(static_cast<bool>(alive), !destroy);
    if (alive) DestroyImmediate(alive.Get());
    DestroyImmediate(mover);
  }
}

// Handlers are found wherever they sit on the list, as components before them go and others join,
// even from a handler of the same contact.
TEST_F(Physics, HandlersAreFoundWhereverTheListPutsThem) {
  auto* zone = Box("Zone", {0, 0}, {2, 2}, false, true);
  // A component without handlers, placed ahead of the log so that removing it later shifts the
  // log's place on the list.
  auto* plain = zone->AddComponent<Component>();
  auto* log = zone->AddComponent<ContactLog>();
  ContactLog* joined = nullptr;
  log->onTriggerEnter = [&](Collider2D*) {
    // Adds to the list while it is being walked for this enter. The new component must hear of the
    // same enter, and the check for null keeps it to one addition.
    if (!joined) joined = zone->AddComponent<ContactLog>();
  };
  auto* a = Box("A", {0, 0}, {0.5f, 0.5f}, true);
  a->GetComponent<Rigidbody2D>()->SetGravityScale(0);
  h.Step(2);
  EXPECT_EQ(log->Count("TriggerEnter:A"), 1);
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(joined->Count("TriggerEnter:A"), 1);
  Destroy(plain);
  // Gives the pending Destroy a step to take effect. The counts are taken after it, so the next
  // three steps must add exactly three stays to each log.
  h.Step(1);
  int stays = log->Count("TriggerStay:A"), joinedStays = joined->Count("TriggerStay:A");
  h.Step(3);
  EXPECT_EQ(log->Count("TriggerStay:A"), stays + 3);
  EXPECT_EQ(joined->Count("TriggerStay:A"), joinedStays + 3);
}

TEST_F(Physics, ContactsReachDisabledComponentsButNeverInactiveObjects) {
  auto* zone = Box("Zone", {0, 0}, {2, 2}, false, true);
  auto* zoneLog = zone->AddComponent<ContactLog>();
  auto* a = Box("A", {0, 0}, {0.5f, 0.5f}, true);
  a->GetComponent<Rigidbody2D>()->SetGravityScale(0);
  auto* aLog = a->AddComponent<ContactLog>();
  // Disabling the component does not stop its contact calls; what matters is whether its object is
  // active.
  aLog->SetEnabled(false);
  h.Step(2);
  EXPECT_EQ(aLog->Count("TriggerEnter:Zone"), 1);
  EXPECT_GE(aLog->Count("TriggerStay:Zone"), 1);
  // Deactivating ends the contact: the zone hears the exit, the inactive object nothing.
  size_t before = aLog->calls.size();
  // No step follows before the next check, so the exit has to be sent from within this call.
  a->SetActive(false);
  EXPECT_EQ(zoneLog->Count("TriggerExit:A"), 1);
  int stays = zoneLog->Count("TriggerStay:A");
  h.Step(5);
  EXPECT_EQ(aLog->calls.size(), before);
  EXPECT_EQ(zoneLog->Count("TriggerStay:A"), stays);
  // Back in place it enters again.
  a->SetActive(true);
  h.Step(2);
  EXPECT_EQ(zoneLog->Count("TriggerEnter:A"), 2);
  EXPECT_EQ(aLog->Count("TriggerEnter:Zone"), 2);
  // An inactive object inside a zone from the start never hears of it.
  auto* c = Box("C", {0.5f, 0}, {0.5f, 0.5f}, true);
  auto* cLog = c->AddComponent<ContactLog>();
  // Switched off before the first step, so no contact could begin while it was active.
  c->SetActive(false);
  h.Step(5);
  EXPECT_TRUE(cLog->calls.empty());
  EXPECT_EQ(zoneLog->Count("TriggerEnter:C"), 0);
}

TEST_F(Physics, NothingMovesAtTimeScaleZero) {
  auto* g = Box("Falling", {0, 5}, {1, 1}, true);
  auto* rb = g->GetComponent<Rigidbody2D>();
  rb->SetVelocity({3, 0});
  // Frames go on, but no time passes for the simulation, so the position is compared exactly. The
  // velocity must survive the pause: five steps afterwards carry the box 3 * 0.02 * 5 = 0.3 along
  // x.
  Time::SetTimeScale(0);
  h.Step(30);
  EXPECT_EQ(g->GetTransform().Position(), Vec3(0, 5, 0));
  Time::SetTimeScale(1);
  h.Step(5);
  EXPECT_GT(g->GetTransform().Position().x, 0.1f);
  EXPECT_LT(g->GetTransform().Position().y, 5);
}

TEST_F(Physics, ATransformMovedByCodeMovesItsBody) {
  auto* zone = Box("Zone", {10, 0}, {2, 2}, false, true);
  auto* zoneLog = zone->AddComponent<ContactLog>();
  auto* g = Box("Mover", {0, 0}, {0.5f, 0.5f}, true);
  g->GetComponent<Rigidbody2D>()->SetGravityScale(0);
  h.Step(2);
  // A jump into the middle of the zone, far from the old place. One step must both move the body
  // and report the enter.
  g->GetTransform().SetPosition(Vec2{10, 0});
  h.Step(1);
  EXPECT_EQ(zoneLog->Count("TriggerEnter:Mover"), 1);
  EXPECT_NEAR(g->GetComponent<Rigidbody2D>()->Position().x, 10, 1e-5);
  // A static collider moved by code follows too.
  zone->GetTransform().SetPosition(Vec2{-10, 0});
  // Now the zone leaves and the mover stays at 10, so the exit has to come from a static collider
  // that was moved.
  h.Step(1);
  EXPECT_EQ(zoneLog->Count("TriggerExit:Mover"), 1);
  EXPECT_EQ(Physics2D::OverlapPoint({-10, 0}), zone->GetComponent<Collider2D>());
}

TEST_F(Physics, ChildCollidersBelongToTheParentBodyAndReportToBoth) {
  auto* zone = Box("Zone", {0, -3}, {4, 1}, false, true);
  auto* fighter = GameObject::Create("Fighter");
  fighter->GetTransform().SetPosition(Vec2{0, 0});
  auto* rb = fighter->AddComponent<Rigidbody2D>();
  auto* fighterLog = fighter->AddComponent<ContactLog>();
  auto* feet = GameObject::Create("Feet", fighter);
  feet->GetTransform().SetLocalPosition({0, -0.5f, 0});
  // The feet reach down to -0.6 and the zone's top is at -2.5, so the fighter falls 1.9 before
  // touching it. The parent has no collider, so the contact it hears of is the child's.
  feet->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.2f});
  auto* feetLog = feet->AddComponent<ContactLog>();
  EXPECT_EQ(feet->GetComponent<Collider2D>()->AttachedRigidbody(), rb);
  // One body for the zone and one for the fighter: the child's collider joins the parent's body
  // and gets none of its own.
  EXPECT_EQ(Physics2D::World()->GetBodyCount(), 2);
  h.Step(50);
  EXPECT_EQ(feetLog->Count("TriggerEnter:Zone"), 1);
  EXPECT_EQ(fighterLog->Count("TriggerEnter:Zone"), 1);
  (void)zone;
}

TEST_F(Physics, ShapeChangesAtRunTimeKeepOrEndContacts) {
  auto* zone = Box("Zone", {0, 0}, {2, 2}, false, true);
  auto* log = zone->AddComponent<ContactLog>();
  // The box spans x = 0.65 to 1.15. Zone widths of 2 and 3 reach 1 and 1.5 and overlap it, while a
  // width of 1 reaches 0.5 and does not.
  auto* g = Box("Box", {0.9f, 0}, {0.5f, 0.5f}, true);
  g->GetComponent<Rigidbody2D>()->SetGravityScale(0);
  h.Step(40);  // long enough for the box to fall asleep
  ASSERT_EQ(log->Count("TriggerEnter:Box"), 1);
  // Growing keeps the contact: no exit and no second enter.
  zone->GetComponent<BoxCollider2D>()->SetSize({3, 3});
  h.Step(2);
  EXPECT_EQ(log->Count("TriggerExit:Box"), 0);
  EXPECT_EQ(log->Count("TriggerEnter:Box"), 1);
  // Shrinking away from it ends it.
  zone->GetComponent<BoxCollider2D>()->SetSize({1, 1});
  h.Step(2);
  EXPECT_EQ(log->Count("TriggerExit:Box"), 1);
  // Disabling the collider ends contacts at once and takes it out of queries.
  zone->GetComponent<BoxCollider2D>()->SetSize({3, 3});
  h.Step(2);
  EXPECT_EQ(log->Count("TriggerEnter:Box"), 2);
  zone->GetComponent<BoxCollider2D>()->SetEnabled(false);
  // Checked without a step in between: disabling must report the exit itself.
  EXPECT_EQ(log->Count("TriggerExit:Box"), 2);
  // On the far side from the box and well within the zone's reach of 1.5, so an enabled zone would
  // have been found here.
  EXPECT_EQ(Physics2D::OverlapPoint({-1.2f, 0}), nullptr);
}

TEST_F(Physics, QueriesFollowLayerMasksAndTheTriggerSetting) {
  Box("Wall", {5, 0}, {1, 4}, false, false, 9);
  Box("Player", {2, 0}, {1, 1}, false, false, 10);
  // Lies between the player and the wall: along x they span 1.5 to 2.5, 3 to 4 and 4.5 to 5.5. A
  // ray from the origin meets them in that order, unless the mask or the trigger setting drops
  // some.
  Box("Sensor", {3.5f, 0}, {1, 1}, false, true, 15);
  h.Step(1);
  const int wall = 1 << 9, player = 1 << 10, sensor = 1 << 15;
  // A null name means the ray must hit nothing, as with layer 3, which holds no box here.
  struct Case {
    int mask;
    bool triggers;
    const char* first;
  } cases[] = {
      {Physics2D::AllLayers, true, "Player"}, {wall, true, "Wall"},    {wall | sensor, true, "Sensor"},
      {wall | sensor, false, "Wall"},         {1 << 3, true, nullptr},
  };
  for (auto& c : cases) {
    Physics2D::SetQueriesHitTriggers(c.triggers);
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 20, c.mask);
    if (!c.first) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit) << c.first;
    EXPECT_EQ(hit.Collider->GetGameObject()->name, c.first);
  }
  // Set outright so that the checks below don't depend on the last case; the count of three hits
  // includes the sensor.
  Physics2D::SetQueriesHitTriggers(true);
  // With the wall's mask the ray passes through player and sensor and stops at the wall's near
  // side, 5 - 0.5 = 4.5.
  RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 20, wall);
  EXPECT_NEAR(hit.Point.x, 4.5f, 1e-4);
  EXPECT_NEAR(hit.Distance, 4.5f, 1e-4);
  EXPECT_NEAR(hit.Normal.x, -1, 1e-4);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.0f));  // short of the first box
  std::vector<RaycastHit2D> all;
  EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, all), 3);
  // The hits come nearest first, which the first and last entries confirm.
  EXPECT_EQ(all[0].Collider->GetGameObject()->name, "Player");
  EXPECT_EQ(all[2].Collider->GetGameObject()->name, "Wall");
  std::vector<Collider2D*> found;
  // The circle spans x = 1.8 to 4.2, touching the player and the sensor but stopping short of the
  // wall at 4.5.
  EXPECT_EQ(Physics2D::OverlapCircleAll({3, 0}, 1.2f, found), 2);
  EXPECT_EQ(Physics2D::OverlapCircle({3, 0}, 1.2f, wall), nullptr);
  // The wall's top is at 2, so a small box centred at 1.9 overlaps it, while the next one, centred
  // at 2.3, has its underside at 2.2 and misses.
  EXPECT_NE(Physics2D::OverlapBox({5, 1.9f}, {0.2f, 0.2f}, 45, wall), nullptr);
  EXPECT_EQ(Physics2D::OverlapBox({5, 2.3f}, {0.2f, 0.2f}, 0, wall), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({2, 0.4f}, player)->GetGameObject()->name, "Player");
}

TEST_F(Physics, BodySettingsShapeTheMotion) {
  // Impulses change velocity by impulse / mass; frozen axes stay put.
  auto* g = Box("Body", {0, 0}, {1, 1}, true);
  auto* rb = g->GetComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  rb->SetMass(2);
  rb->AddForce({4, 0}, ForceMode2D::Impulse);
  // Read before any step: the impulse changes the velocity at once, by 4 / 2 = 2.
  EXPECT_NEAR(rb->Velocity().x, 2, 1e-5);
  rb->SetConstraints(RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation);
  // Ten steps at speed 1 give 0.2 along y, while the speed of 3 along the frozen axis must have no
  // effect.
  rb->SetVelocity({3, 1});
  h.Step(10);
  EXPECT_NEAR(g->GetTransform().Position().x, 0, 1e-5);
  EXPECT_NEAR(g->GetTransform().Position().y, 0.2f, 1e-3);
  // A kinematic body moved by MovePosition gets there in one step and stops.
  rb->SetConstraints(RigidbodyConstraints2D::None);
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  // Clears what is left of the earlier speed, so that the arrival and the stop below come from
  // MovePosition alone.
  rb->SetVelocity({0, 0});
  rb->MovePosition({1, 1});
  h.Step(1);
  EXPECT_NEAR(g->GetTransform().Position().x, 1, 1e-4);
  EXPECT_NEAR(g->GetTransform().Position().y, 1, 1e-4);
  // The velocity used to get there must not carry on, or three more steps would take the body past
  // its target.
  h.Step(3);
  EXPECT_NEAR(g->GetTransform().Position().x, 1, 1e-4);
  // Not simulated: no gravity, no contacts.
  rb->SetBodyType(RigidbodyType2D::Dynamic);
  // Gravity is back on before the body leaves the simulation, so holding still at height 1 is due
  // to that setting.
  rb->SetGravityScale(1);
  rb->SetSimulated(false);
  h.Step(5);
  EXPECT_NEAR(g->GetTransform().Position().y, 1, 1e-4);
  rb->SetSimulated(true);
  h.Step(5);
  EXPECT_LT(g->GetTransform().Position().y, 1);
}

TEST_F(Physics, ConcavePolygonsAndEdgesCollide) {
  // A U-shaped cup catches a ball; an edge line holds a box.
  auto* cup = GameObject::Create("Cup");
  // Box2D polygons are convex, so the cup has to be cut into pieces; eight corners make 8 - 2 = 6
  // triangles. Treated as one convex outline it would have its hollow filled in, and the ball
  // would rest at the rim.
  cup->AddComponent<PolygonCollider2D>()->SetPoints(
      {{-2, 0}, {2, 0}, {2, 2}, {1.5f, 2}, {1.5f, 0.5f}, {-1.5f, 0.5f}, {-1.5f, 2}, {-2, 2}});
  EXPECT_GE(cup->GetComponent<Collider2D>()->Fixtures().size(), 6u);
  auto* ball = GameObject::Create("Ball");
  ball->GetTransform().SetPosition(Vec2{0, 3});
  ball->AddComponent<Rigidbody2D>();
  ball->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
  auto* line = GameObject::Create("Line");
  line->AddComponent<EdgeCollider2D>()->SetPoints({{4, 0}, {8, 0}});
  auto* box = Box("Crate", {6, 2}, {0.5f, 0.5f}, true);
  auto* capsule = GameObject::Create("Capsule");
  capsule->GetTransform().SetPosition(Vec2{7, 2});
  capsule->AddComponent<Rigidbody2D>();
  capsule->AddComponent<CapsuleCollider2D>()->SetSize({0.5f, 1.5f});
  h.Step(100);
  // The resting heights are the surface plus half the body's height: 0.5 + 0.4 for the ball in the
  // cup, then 0.25 for the crate and 0.75 for the upright capsule on the line at 0.
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.9f, 0.05f);
  EXPECT_NEAR(box->GetTransform().Position().y, 0.25f, 0.05f);
  EXPECT_NEAR(capsule->GetTransform().Position().y, 0.75f, 0.05f);
}

TEST_F(Physics, BodiesAndCollidersReadTheirFieldsFromContent) {
  Json j = Json::parse(R"([
    {"name": "Ground", "layer": "Ground", "components": [{"type": "BoxCollider2D", "Size": [10, 1]}]},
    {"name": "Crate", "position": [0, 3], "components": [
      {"type": "Rigidbody2D", "Mass": 2, "GravityScale": 0.5, "Constraints": "FreezeRotation", "LinearDrag": 0.1},
      {"type": "CircleCollider2D", "Radius": 0.25, "Offset": [0, 0.25]},
      {"type": "CapsuleCollider2D", "Size": [0.2, 0.6], "Direction": "Horizontal", "IsTrigger": true}
    ]}
  ])");
  // As templates are: read while dormant, then made live.
  LoadContext ctx;
  ctx.file = "inline";
  GameObject* made[2];
  for (int i = 0; i < 2; ++i) made[i] = Instantiate(Content::BuildDormant(j[i], ctx));
  EXPECT_EQ(ctx.errors, 0);
  auto* crate = made[1];
  // The content gives the layer by name, and it must arrive as its number.
  EXPECT_EQ(made[0]->layer, 8);
  auto* rb = crate->GetComponent<Rigidbody2D>();
  EXPECT_EQ(rb->Mass(), 2);
  EXPECT_EQ(rb->GravityScale(), 0.5f);
  EXPECT_TRUE(rb->FreezeRotation());
  // Both colliders of the crate attach to its one body, the trigger included.
  EXPECT_EQ(rb->AttachedColliderCount(), 2);
  EXPECT_EQ(crate->GetComponent<CapsuleCollider2D>()->Direction(), CapsuleDirection2D::Horizontal);
  EXPECT_TRUE(crate->GetComponent<CapsuleCollider2D>()->IsTrigger());
  // Box2D's own mass must equal the value from the content and not one worked out from the areas
  // of the shapes.
  EXPECT_NEAR(rb->Body()->GetMass(), 2, 1e-5);
  // Half the usual gravity makes the fall slower, so it gets three seconds. The capsule is a
  // trigger and bears no weight, which leaves the circle to hold the crate up.
  h.Step(150);
  // The circle sits 0.25 above the body's origin: the origin rests at the ground's top.
  EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.05f);
}
