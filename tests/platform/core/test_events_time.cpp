#include "Harness.h"
#include "platform/core/Event.h"

TEST(Event, HandlersMayRemoveThemselvesAndOthersWhileRaised) {
  Event<int> e;
  std::vector<std::string> calls;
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

TEST(Time, FixedStepsFollowTheScaleAndStopAtZero) {
  struct Counter : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  Harness h(0.02);
  auto* c = GameObject::Create("C")->AddComponent<Counter>();
  h.Step(50);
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
  EXPECT_NEAR(c->steps - before, 100, 1);
}

TEST(Random, SeededDrawsRepeatAndStayInRange) {
  Random::Seed(42);
  std::vector<int> a;
  for (int i = 0; i < 100; ++i) a.push_back(Random::Range(0, 5));
  Random::Seed(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(0, 5), a[i]);
  for (int v : a) EXPECT_TRUE(v >= 0 && v < 5);
  EXPECT_EQ(Random::Range(3, 3), 3);  // empty range
  for (int i = 0; i < 1000; ++i) {
    float f = Random::Range(-1.0f, 1.0f);
    EXPECT_TRUE(f >= -1.0f && f <= 1.0f);
  }
}
