/*
 * Tests events, time scaling, random draws and the order of engine phases. The event tests change
 * the list of handlers during a raise or destroy the object behind a handler, then compare call
 * counts with Count. The component tests need a Harness, whose Step advances frames and lets
 * deferred destruction take place. The engine test has its systems append labels to one shared
 * list, which is cleared before the frames it examines.
 */
#include <algorithm>

#include "Harness.h"
#include "platform/core/Event.h"

TEST(Event, HandlersMayRemoveThemselvesAndOthersWhileRaised) {
  Event<int> e;
  std::vector<std::string> calls;
  // Both ids are captured by reference and read when the handler runs. Neither holds its final
  // value when the first lambda is created, so capturing by value would remove the wrong handlers.
  Event<int>::Id second = 0;
  Event<int>::Id first = e.Add([&](int) {
    calls.push_back("first");
    e.Remove(first);
    e.Remove(second);
  });
  second = e.Add([&](int) { calls.push_back("second"); });
  e.Add([&](int v) {
    calls.push_back("third" + std::to_string(v));
    e.Add([&](int) { calls.push_back("added"); });
  });
  // First removes itself and second, so second is skipped although its turn had not come. The
  // handler added by third waits for the next raise; in e(2) third adds another, but just the one
  // from e(1) runs.
  e(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third1"}));
  calls.clear();
  e(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"third2", "added"}));
}

TEST(Event, MemberHandlersAreRemovedTheWayTheyWereAdded) {
  struct Listener {
    int n = 0;
    void Hit() { ++n; }
  } a, b;
  Event<> e;
  e.Add(&a, &Listener::Hit);
  e.Add(&b, &Listener::Hit);
  // The object and the method together identify the handler, so b's subscription to the same
  // method stays.
  e.Remove(&a, &Listener::Hit);
  e();
  EXPECT_EQ(a.n, 0);
  EXPECT_EQ(b.n, 1);
  int once = 0;
  e.Once([&] { ++once; });
  e();
  e();
  EXPECT_EQ(once, 1);
}

namespace {
// As a second base of Subscriber, its pointer need not equal the component's own address. The
// interface case below shows that the subscription still ends with the component.
struct Hittable {
  virtual ~Hittable() = default;
  virtual void Hit() = 0;
};
struct Subscriber : Component, Hittable {
  // Points to a counter in the test, so the count can be read after the component is gone. It must
  // be set before Hit runs, as it starts null.
  int* calls = nullptr;
  void Hit() override { ++*calls; }
};
}  // namespace

// Each way an object can subscribe; the subscriber dies before the raise without removing itself.
TEST(Event, SubscriptionsOfAnObjectEndWithIt) {
  Harness h;
  using Subscribe = void (*)(Event<>&, Subscriber*);
  const std::pair<const char*, Subscribe> ways[] = {
      {"member", [](Event<>& e, Subscriber* s) { e.Add(s, &Subscriber::Hit); }},
      {"member of an interface", [](Event<>& e, Subscriber* s) { e.Add(static_cast<Hittable*>(s), &Hittable::Hit); }},
      {"owned lambda", [](Event<>& e, Subscriber* s) { e.Add(s, [s] { s->Hit(); }); }},
  };
  for (auto& [name, subscribe] : ways) {
    // Destroy takes effect during the next Step, DestroyImmediate before it returns; both must end
    // the subscription.
    for (bool atFrameEnd : {false, true}) {
      SCOPED_TRACE(std::string(name) + (atFrameEnd ? ", destroyed at the frame's end" : ", destroyed at once"));
      Event<> e;
      int calls = 0, plain = 0;
      auto* dying = GameObject::Create("Dying")->AddComponent<Subscriber>();
      auto* staying = GameObject::Create("Staying")->AddComponent<Subscriber>();
      dying->calls = staying->calls = &calls;
      subscribe(e, dying);
      subscribe(e, staying);
      e.Add([&] { ++plain; });
      EXPECT_EQ(e.Count(), 3u);
      if (atFrameEnd) {
        Destroy(dying->GetGameObject());
        h.Step();
      } else {
        DestroyImmediate(dying->GetGameObject());
      }
      // Checked before any raise: the handler goes when its object dies, not when the event next
      // comes across it.
      EXPECT_EQ(e.Count(), 2u);
      e();
      // Both subscribers share this counter, so a call to the dead one would make it 2.
      EXPECT_EQ(calls, 1);
      EXPECT_EQ(plain, 1);
      DestroyImmediate(staying->GetGameObject());
      e();
      EXPECT_EQ(calls, 1);
      EXPECT_EQ(plain, 2);
    }
  }
}

TEST(Event, AnObjectDestroyedByAnEarlierHandlerIsNotCalledInTheSameRaise) {
  Harness h;
  Event<> e;
  int calls = 0;
  auto* victim = GameObject::Create("Victim")->AddComponent<Subscriber>();
  victim->calls = &calls;
  e.Add([&] { DestroyImmediate(victim->GetGameObject()); });
  e.Add(victim, &Subscriber::Hit);
  // Touches just the test's counter, not the victim, so a wrong call would show up as a count.
  e.Add(victim, [&] { ++calls; });
  e();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(e.Count(), 1u);
}

TEST(Event, OwnedHandlersAreRemovedWithTheirOwner) {
  Harness h;
  Event<int> e;
  int owned = 0, other = 0;
  auto* owner = GameObject::Create("Owner")->AddComponent<Subscriber>();
  e.Add(owner, [&](int v) { owned += v; });
  e.Add(owner, [&](int v) { owned += 10 * v; });
  e.Add([&](int v) { other += v; });
  e(1);
  // Both handlers of the owner ran: 1 + 10 * 1. After RemoveTarget this stays at 11 while the
  // unowned handler goes on to 1 + 5 = 6.
  EXPECT_EQ(owned, 11);
  e.RemoveTarget(owner);
  e(5);
  EXPECT_EQ(owned, 11);
  EXPECT_EQ(other, 6);
}

TEST(Time, FixedStepsFollowTheScaleAndStopAtZero) {
  struct Counter : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  Harness h(0.02);
  auto* c = GameObject::Create("C")->AddComponent<Counter>();
  h.Step(50);
  // One step either way is allowed, as accumulated frame times may round to just under or over a
  // fixed step.
  EXPECT_NEAR(c->steps, 50, 1);
  Time::SetTimeScale(0);
  int before = c->steps;
  h.Step(50);
  EXPECT_EQ(c->steps, before);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0);
  EXPECT_GT(Time::UnscaledDeltaTime(), 0);
  Time::SetTimeScale(2);
  before = c->steps;
  h.Step(50);
  // Doubling the scale doubles the steps for the same 50 frames.
  EXPECT_NEAR(c->steps - before, 100, 1);
}

TEST(Random, SeededDrawsRepeatAndStayInRange) {
  Random::Seed(42);
  std::vector<int> a;
  for (int i = 0; i < 100; ++i) a.push_back(Random::Range(0, 5));
  Random::Seed(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(0, 5), a[i]);
  // The integer range leaves out its upper bound, whereas the float range below may return both
  // ends.
  for (int v : a) EXPECT_TRUE(v >= 0 && v < 5);
  EXPECT_EQ(Random::Range(3, 3), 3);  // empty range
  for (int i = 0; i < 1000; ++i) {
    float f = Random::Range(-1.0f, 1.0f);
    EXPECT_TRUE(f >= -1.0f && f <= 1.0f);
  }
}

namespace {
std::vector<std::string> g_phases;
struct DrawOnly : EngineSystem {
  void Input() override { g_phases.push_back("draw.Input"); }
  void Render() override { g_phases.push_back("draw.Render"); }
};
struct Everything : EngineSystem {
  void Input() override { g_phases.push_back("all.Input"); }
  void FixedStep(float) override { g_phases.push_back("all.FixedStep"); }
  void AfterUpdate() override { g_phases.push_back("all.AfterUpdate"); }
  void Render() override { g_phases.push_back("all.Render"); }
  void EndFrame() override { g_phases.push_back("all.EndFrame"); }
};
// Added through its base: the phases it overrides are still called.
struct MoreThanItsBase : DrawOnly {
  void EndFrame() override { g_phases.push_back("more.EndFrame"); }
};
}  // namespace

TEST(Engine, SystemsAreCalledInTheirPhasesInTheOrderAdded) {
  Harness h(0.05);  // at least one fixed step a frame
  DrawOnly draw;
  Everything all;
  MoreThanItsBase more;
  Engine::AddSystem(&draw);
  Engine::AddSystem(&all);
  // Passed as a DrawOnly, whose type does not override EndFrame. It inherits the "draw" labels,
  // which is why they appear twice in the expected list.
  Engine::AddSystem(static_cast<DrawOnly*>(&more));
  Engine::AddSystem(&draw);  // once only
  g_phases.clear();
  h.Step();
  // The systems are locals whose addresses the engine was given, so they are removed before they
  // go out of scope. The last Step confirms that none is called any more.
  Engine::RemoveSystem(&draw);
  Engine::RemoveSystem(&all);
  Engine::RemoveSystem(&more);
  ASSERT_GE(std::count(g_phases.begin(), g_phases.end(), "all.FixedStep"), 1);
  // The number of fixed steps in a frame may vary, so they are checked for presence and then
  // dropped before the exact comparison.
  std::erase(g_phases, "all.FixedStep");
  EXPECT_EQ(g_phases,
            (std::vector<std::string>{"draw.Input", "all.Input", "draw.Input", "all.AfterUpdate", "draw.Render",
                                      "all.Render", "draw.Render", "all.EndFrame", "more.EndFrame"}));
  g_phases.clear();
  h.Step();
  EXPECT_TRUE(g_phases.empty());
}
