#include "Harness.h"

namespace {
struct Host : Component {
  std::vector<std::string> log;
  Routine Waits(float s) {
    log.push_back("begin");
    co_await WaitForSeconds(s);
    log.push_back("end@" + std::to_string(Time::FrameCount()));
  }
  Routine Inner() {
    log.push_back("inner");
    co_await NextFrame();
    log.push_back("inner done");
  }
  Routine Outer() {
    co_await Inner();
    log.push_back("outer done");
  }
};
}  // namespace

TEST(Routines, FirstStepRunsInsideStartAndZeroWaitEndsNextFrame) {
  Harness h;
  auto* host = GameObject::Create("H")->AddComponent<Host>();
  auto r = host->StartRoutine(host->Waits(0));
  ASSERT_EQ(host->log.size(), 1u);
  EXPECT_TRUE(r.IsRunning());
  h.Step();
  ASSERT_EQ(host->log.size(), 2u);
  EXPECT_FALSE(r.IsRunning());
}

TEST(Routines, NothingAdvancesAtTimeScaleZero) {
  Harness h;
  auto* host = GameObject::Create("H")->AddComponent<Host>();
  Time::SetTimeScale(0);
  auto r = host->StartRoutine(host->Waits(0.1f));
  h.Step(100);
  EXPECT_TRUE(r.IsRunning());
  Time::SetTimeScale(1);
  h.Step(10);
  EXPECT_FALSE(r.IsRunning());
}

TEST(Routines, NestedRoutineAndDeactivationDropsRoutines) {
  Harness h;
  auto* g = GameObject::Create("H");
  auto* host = g->AddComponent<Host>();
  auto r = host->StartRoutine(host->Outer());
  EXPECT_EQ(host->log, (std::vector<std::string>{"inner"}));
  h.Step();
  EXPECT_EQ(host->log, (std::vector<std::string>{"inner", "inner done", "outer done"}));
  auto r2 = host->StartRoutine(host->Waits(1));
  g->SetActive(false);
  EXPECT_FALSE(r2.IsRunning());
}
