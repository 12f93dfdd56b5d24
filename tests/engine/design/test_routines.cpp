/*
 * Runs coroutines on a host component in 0.1 s frames and checks when each step happens, by log
 * entries and recorded frame numbers. The first tests drive MnCoroutine, a handle that starts,
 * restarts and stops a routine and keeps a running flag, then a task that belongs to the task
 * manager instead of the host. The scheduler tests start routines built by Launch, which makes
 * timed calls and then a callback. A handle's Start runs the routine up to its first wait at once,
 * so entries can appear before any frame is stepped.
 */
#include "Harness.h"
#include "engine/design/MnCoroutine.h"
#include "engine/design/MnCoroutineScheduler.h"
#include "engine/design/MnTaskManager.h"
#include "engine/game/MnTime.h"

using namespace MorvinEngine;
using namespace MorvinEngine::Design;

namespace {
struct Host : Component {
  std::vector<std::string> log;
  // A run that is stopped during its wait leaves its begin entry without an end entry, which is
  // how the tests tell stopped from finished.
  Routine Steps(std::string name, float wait) {
    log.push_back(name + " begin");
    co_await WaitForSeconds(wait);
    log.push_back(name + " end");
  }
  // Never ends by itself and logs nothing, so a log entry in a test that uses it must come from
  // another routine.
  Routine Forever() {
    while (true) co_await NextFrame();
  }
};

// Times (scaled) and frames at which calls happen.
struct Calls {
  std::vector<double> times;
  std::vector<int64_t> frames;
  void Mark() {
    times.push_back(Time::GameTime());
    frames.push_back(Time::FrameCount());
  }
};

struct RoutineTest : ::testing::Test {
  // Members are built in declaration order, so the harness is up before the object and its
  // component are made.
  Harness h{0.1};  // exact 0.1 s frames
  GameObject* obj = GameObject::Create("Host");
  Host* host = obj->AddComponent<Host>();
};
}  // namespace

TEST_F(RoutineTest, StartRunsFirstStepAtOnceAndEndClearsIsRunning) {
  MnCoroutine c(host);
  EXPECT_FALSE(c.IsRunning());
  c.Start(host->Steps("a", 0.25f), true);
  EXPECT_EQ(host->log, (std::vector<std::string>{"a begin"}));
  EXPECT_TRUE(c.IsRunning());
  // Two frames are 0.2 s, short of the 0.25 s wait; the third reaches 0.3 s and ends it.
  h.Step(2);
  EXPECT_TRUE(c.IsRunning());
  h.Step();
  EXPECT_EQ(host->log.back(), "a end");
  EXPECT_FALSE(c.IsRunning());
}

TEST_F(RoutineTest, RestartStopsThePreviousRun) {
  MnCoroutine c(host);
  c.Start(host->Steps("a", 0.5f), true);
  c.Start(host->Steps("b", 0.5f), true);
  EXPECT_TRUE(c.IsRunning());
  EXPECT_EQ(host->log, (std::vector<std::string>{"a begin", "b begin"}));
  // One second is past both 0.5 s waits, so the absent "a end" shows that the first run was
  // stopped.
  h.Step(10);
  EXPECT_EQ(host->log, (std::vector<std::string>{"a begin", "b begin", "b end"}));
  EXPECT_FALSE(c.IsRunning());
}

TEST_F(RoutineTest, StopThenRestartKeepsTheNewRunMarkedRunning) {
  MnCoroutine c(host);
  c.Start(host->Steps("a", 0.2f), true);
  c.Stop();
  EXPECT_FALSE(c.IsRunning());
  c.Start(host->Steps("b", 1.0f), true);
  h.Step(3);  // the stopped run's end time passes: it must not clear the new run
  EXPECT_TRUE(c.IsRunning());
  EXPECT_EQ(host->log, (std::vector<std::string>{"a begin", "b begin"}));
}

TEST_F(RoutineTest, StartOnInactiveOwnerStopsOldRunAndStartsNothing) {
  MnCoroutine c(host);
  c.Start(host->Forever(), true);
  obj->SetActive(false);  // drops the routines, the flag stays
  EXPECT_TRUE(c.IsRunning());
  // Stopping the old run clears the stale flag even though no new run can begin. Steps logs in its
  // first line, so the empty log shows that its body never ran.
  c.Start(host->Steps("a", 0), true);
  EXPECT_FALSE(c.IsRunning());
  EXPECT_TRUE(host->log.empty());
}

TEST_F(RoutineTest, OwnFlagDecidesNotTheParents) {
  auto* parent = GameObject::Create("Parent");
  obj->SetParent(parent);
  // The host's own active flag stays on; only the parent makes it inactive.
  parent->SetActive(false);
  MnCoroutine c(host);
  c.Start(host->Steps("a", 0), true);  // the platform refuses: nothing runs
  EXPECT_TRUE(host->log.empty());
  EXPECT_FALSE(c.IsRunning());
}

TEST_F(RoutineTest, OverlappingRunsWithoutStop) {
  MnCoroutine c(host);
  // With false, the second Start leaves the first run going, so two runs share one flag.
  c.Start(host->Steps("a", 0.2f), false);
  c.Start(host->Steps("b", 1.0f), false);
  h.Step(3);
  EXPECT_EQ(host->log.back(), "a end");
  EXPECT_FALSE(c.IsRunning());  // either end clears it
  c.Stop();                     // reaches the later run only
  // This passes the later run's 1.0 s; no "b end" appears because Stop reached it.
  h.Step(10);
  EXPECT_EQ(host->log.back(), "a end");
}

TEST_F(RoutineTest, RoutineRestartingItsOwnHandle) {
  MnCoroutine c(host);
  int runs = 0;
  std::function<Routine()> body = [&]() -> Routine {
    ++runs;
    co_await NextFrame();
    if (runs < 3) c.Start(body(), true);
  };
  c.Start(body(), true);
  // The first run resumes here and calls Start from inside itself. The second run begins at once,
  // and the end of the first must not clear the flag that now belongs to the second.
  h.Step(1);
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(c.IsRunning());
  // The second run starts the third in the next frame; the third finds runs at 3, starts nothing
  // and ends one frame later.
  h.Step(4);
  EXPECT_EQ(runs, 3);
  EXPECT_FALSE(c.IsRunning());
}

TEST_F(RoutineTest, TaskSurvivesRequesterDeactivationAndDestruction) {
  MnTaskManager* tm = MnTaskManager::Instance();
  ASSERT_NE(tm, nullptr);
  EXPECT_EQ(tm->GetGameObject()->GetScene(), SceneManager::PersistentScene());
  MnCoroutine task = tm->CreateTask();
  int ticks = 0;
  // The counter is passed as a parameter, not captured: the lambda object is gone after this
  // statement, while the coroutine keeps its parameters.
  task.Start(
      [](int& t) -> Routine {
        while (true) {
          ++t;
          co_await NextFrame();
        }
      }(ticks),
      true);
  obj->SetActive(false);
  Destroy(obj);
  h.Step(3);
  // One tick inside Start and one in each of the three frames, although the requester is gone.
  EXPECT_EQ(ticks, 4);
  EXPECT_TRUE(task.IsRunning());
  EXPECT_EQ(MnTaskManager::Instance(), tm);
}

// ------------------------------------------------------------ scheduler

TEST_F(RoutineTest, SchedulerCallsOnTimeThenCallback) {
  Calls a, c;
  // Three calls, the first after 1.0 s and the others 0.5 s apart: 1.0, 1.5 and 2.0 s. One more
  // 0.5 s wait comes before the callback, at 2.5 s.
  host->StartRoutine(MnCoroutineScheduler::Launch([&] { a.Mark(); }, 3, 1.0f, 0.5f, [&] { c.Mark(); }));
  h.Step(30);
  ASSERT_EQ(a.times.size(), 3u);
  EXPECT_EQ(a.frames, (std::vector<int64_t>{10, 15, 20}));
  ASSERT_EQ(c.times.size(), 1u);
  EXPECT_NEAR(c.times[0], 2.5, 1e-6);
  EXPECT_EQ(c.frames[0], 25);
}

TEST(Scheduler, CounterCases) {
  struct Case {
    int counter;
    float pre, wait;
    int frames;
    size_t calls;
    std::vector<int64_t> callbackFrames;
  };
  // A negative counter makes no call and reaches the callback after the first wait, 0.3 s or frame
  // 3. A counter of 0 repeats without end: calls in frames 1, 3, 5, 7 and 9 make 5 in 10 frames.
  const Case cases[] = {
      {1, 2.0f, 0, 40, 1, {21}},  // a wait of 0 ends one frame later
      {-1, 0.3f, 0.1f, 20, 0, {3}},
      {0, 0, 0.2f, 10, 5, {}},  // forever, no callback
      {2, 0, 0, 10, 2, {3}},    // a first wait of 0 still ends in a later frame
  };
  for (auto& k : cases) {
    // The expected frames count from the start of a run, so each case gets its own harness.
    Harness hh{0.1};
    auto* o = GameObject::Create("H")->AddComponent<Host>();
    Calls a, cb;
    auto handle =
        o->StartRoutine(MnCoroutineScheduler::Launch([&] { a.Mark(); }, k.counter, k.pre, k.wait, [&] { cb.Mark(); }));
    EXPECT_TRUE(a.frames.empty()) << "nothing runs in the frame of the start";
    hh.Step(k.frames);
    EXPECT_EQ(a.times.size(), k.calls) << k.counter;
    EXPECT_EQ(cb.frames, k.callbackFrames) << k.counter;
    // The endless case would otherwise keep references to a and cb, which end with this iteration.
    o->StopRoutine(handle);
  }
}

TEST_F(RoutineTest, SchedulerWaitsNeverEndWhilePaused) {
  int calls = 0;
  host->StartRoutine(MnCoroutineScheduler::Launch([&] { ++calls; }, 0, 0.2f, 0.2f, nullptr));
  Game::MnTime::Pause();
  h.Step(50);
  EXPECT_EQ(calls, 0);
  Game::MnTime::Resume();
  // None of the paused time counted: the full 0.2 s is still to run, which takes two frames.
  h.Step(2);
  EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, SchedulerPassesArgumentsUnchangedEveryCall) {
  std::vector<std::string> seen;
  std::function<void(std::string, int, float, char)> four = [&](std::string s, int i, float f, char ch) {
    seen.push_back(s + std::to_string(i) + std::to_string(static_cast<int>(f)) + ch);
    s = "changed";  // a copy: the next call sees the original again
  };
  host->StartRoutine(
      MnCoroutineScheduler::Launch<std::string, int, float, char>(four, "x", 1, 2.0f, 'y', 2, 0, 0.1f, {}));
  std::function<void(int)> one = [&](int v) { seen.push_back(std::to_string(v)); };
  host->StartRoutine(MnCoroutineScheduler::Launch<int>(one, 7, 1, 0, 0, nullptr));
  h.Step(5);
  // Both first calls come in the first frame, in start order; the second call of four follows 0.1
  // s later.
  EXPECT_EQ(seen, (std::vector<std::string>{"x12y", "7", "x12y"}));
}

TEST_F(RoutineTest, SchedulerStopsWithItsComponentsObject) {
  int calls = 0, callbacks = 0;
  host->StartRoutine(MnCoroutineScheduler::Launch([&] { ++calls; }, 2, 0.1f, 0.1f, [&] { ++callbacks; }));
  // One frame is enough for the first call; switching the object off then drops the second call
  // and the callback.
  h.Step(1);
  obj->SetActive(false);
  h.Step(10);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(callbacks, 0);
}

TEST_F(RoutineTest, EndOfFrameAndFixedWaitsResumeAfterIdleFrames) {
  MnCoroutine c(host);
  std::vector<std::string> seen;
  h.Step(5);  // passes with nobody waiting
  c.Start(
      [](std::vector<std::string>& s) -> Routine {
        co_await WaitForEndOfFrame();
        s.push_back("end of frame " + std::to_string(Time::FrameCount()));
        co_await WaitForFixedUpdate();
        s.push_back("fixed");
        co_await WaitForEndOfFrame();
        s.push_back("end of frame " + std::to_string(Time::FrameCount()));
      }(seen),
      true);
  h.Step(1);
  h.Step(3);
  // Five frames have passed, so the first wait ends in frame 6. The fixed step of frame 7 comes
  // before that frame's end, so the last wait ends in frame 7 too.
  EXPECT_EQ(seen, (std::vector<std::string>{"end of frame 6", "fixed", "end of frame 7"}));
  EXPECT_FALSE(c.IsRunning());
}
