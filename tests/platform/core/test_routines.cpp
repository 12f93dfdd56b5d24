/*
 * Runs coroutine routines on a component and checks when they advance, when they end and that
 * their memory goes back to the block pool. Each test that needs a world builds a Harness, puts a
 * Host on a new object, starts routines through it and moves time on with Step. Host writes the
 * stages to a text log, often with the frame number, so one comparison covers both order and
 * timing. The memory tests compare BlockPool's counters with an earlier reading, so blocks taken
 * before do not matter.
 */
#include "Harness.h"

#include <limits>
#include "platform/core/BlockPool.h"
#include "platform/core/Event.h"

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
  // Has a co_return and no co_await, so it is still a coroutine, but one that ends within its
  // first step.
  Routine Once() {
    log.push_back("once");
    co_return;
  }
  void Heard() { log.push_back("heard"); }
  // With pFromNext, each frame's time is taken once that frame has come.
  Routine CountsDown(float s, std::string name, bool pFromNext = false) {
    if (pFromNext) co_await CountDownFromNextFrame(s);
    else co_await CountDown(s);
    log.push_back(name + "@" + std::to_string(Time::FrameCount()));
  }
  // The plain loop that CountsDown is measured against. By default it takes the current frame's
  // delta before it waits; with pFromNext it waits first and takes the delta of the frame that has
  // come. With s at zero, below zero or NaN the condition fails at once and it ends without
  // waiting.
  Routine LoopsDown(float s, std::string name, bool pFromNext = false) {
    float left = s;
    while (left > 0) {
      if (pFromNext) co_await NextFrame();
      left -= Time::DeltaTime();
      if (!pFromNext) co_await NextFrame();
    }
    log.push_back(name + "@" + std::to_string(Time::FrameCount()));
  }
};

// Blocks handed out at this moment. The total alone would not show a coroutine frame given back,
// because a freed block still counts in it.
size_t LiveBlocks() {
  auto s = BlockPool::Read();
  return s.blocks - s.free;
}
}  // namespace

// Waits(0) logs "begin" before StartRoutine returns and yet suspends: a zero wait ends on the next
// Step, not inside the starting call.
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

// The runner's count-downs end in the frame a loop taking each delta would, in the same order.
TEST(Routines, CountDownEndsWithTheLoopItStandsFor) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    double frame;
    float seconds;
    // Which of the two starts first; routines that end in one frame must log in the order they
    // were started.
    bool countFirst;
  };
  for (bool fromNext : {false, true})
    for (auto c :
         {Case{1.0 / 60, 0.5f, false}, Case{1.0 / 60, 0.1f, true}, Case{0.05, 0.15f, false}, Case{0.1, 0.3f, true},
          Case{1.0 / 30, 1e-6f, false}, Case{0.02, 0, true}, Case{0.02, -1, false}, Case{0.02, nan, true}}) {
      Harness h(c.frame);
      auto* host = GameObject::Create("H")->AddComponent<Host>();
      h.Step();
      // Odd time scales, a pause among them, so the sums round as a real match's do.
      const float scales[] = {1, 0.3f, 0, 1.7f, 0.9f};
      if (c.countFirst) host->StartRoutine(host->CountsDown(c.seconds, "count", fromNext));
      host->StartRoutine(host->LoopsDown(c.seconds, "loop", fromNext));
      if (!c.countFirst) host->StartRoutine(host->CountsDown(c.seconds, "count", fromNext));
      // Steps until both have logged, with 200 frames as a bound so that a count-down that never
      // ends fails the size check below and does not hang. For 0, -1 and NaN both lines are there
      // before the first step.
      for (int i = 0; i < 200 && host->log.size() < 2; ++i) {
        Time::SetTimeScale(scales[i % 5]);
        h.Step();
      }
      Time::SetTimeScale(1);
      ASSERT_EQ(host->log.size(), 2u) << c.seconds;
      // Both expected lines get the frame number of the first one logged, so a count-down that
      // ends a frame early or late fails even if the order is right. If that frame is 12 and the
      // loop started first, the log must be "loop@12", "count@12".
      std::string frame = host->log[0].substr(host->log[0].find('@'));
      std::vector<std::string> expected = {"loop" + frame, "count" + frame};
      if (c.countFirst) std::swap(expected[0], expected[1]);
      EXPECT_EQ(host->log, expected) << c.frame << " " << c.seconds << (fromNext ? " from the next frame" : "");
    }
}

// Timed waits are passed over until their time; one that ends lets the routines after it move up the
// list, each with what the runner knows of its own wait.
TEST(Routines, RoutinesEndOnTheSameFramesWhenATimedOneBeforeThemStops) {
  std::vector<std::string> logs[2];
  // Run 0 leaves the ten-second wait in place, run 1 stops it after two frames. The lines carry
  // frame numbers, so the logs can only match if each Harness counts frames from the same number.
  for (int stop = 0; stop < 2; ++stop) {
    Harness h;
    auto* host = GameObject::Create("H")->AddComponent<Host>();
    auto first = host->StartRoutine(host->Waits(10));
    host->StartRoutine(host->LoopsDown(0.3f, "loop"));
    host->StartRoutine(host->Waits(0.2f));
    host->StartRoutine(host->CountsDown(0.25f, "count"));
    h.Step(2);
    if (stop) host->StopRoutine(first);
    h.Step(30);
    logs[stop] = host->log;
  }
  EXPECT_EQ(logs[0], logs[1]);
  EXPECT_EQ(logs[1].size(), 5u);  // both begins, and every end but the stopped wait's
}

TEST(Routines, NestedRoutineAndDeactivationDropsRoutines) {
  Harness h;
  auto* g = GameObject::Create("H");
  auto* host = g->AddComponent<Host>();
  auto r = host->StartRoutine(host->Outer());
  EXPECT_EQ(host->log, (std::vector<std::string>{"inner"}));
  // One step carries the end of Inner straight on into Outer; the nesting costs no extra frame.
  h.Step();
  EXPECT_EQ(host->log, (std::vector<std::string>{"inner", "inner done", "outer done"}));
  auto r2 = host->StartRoutine(host->Waits(1));
  g->SetActive(false);
  EXPECT_FALSE(r2.IsRunning());
}

TEST(Routines, SteadyStartsStopsAndHandlersReuseTheirBlocks) {
  Harness h;
  auto* g = GameObject::Create("H");
  auto* host = g->AddComponent<Host>();
  Event<> heard;
  auto cycle = [&] {
    host->log.clear();
    host->StartRoutine(host->Waits(0));
    host->StartRoutine(host->Outer());
    heard.Add(host, &Host::Heard);
    heard.Add([host] { host->log.push_back("plain"); });
    heard();
    h.Step();
    host->StartRoutine(host->Waits(1));
    g->SetActive(false);  // drops the waiting routine
    g->SetActive(true);
    heard.Remove(host, &Host::Heard);
    heard.Clear();
  };
  // Five rounds let the pool grow to what a cycle needs. Only then is the block total taken as the
  // mark that fifty more rounds must not raise.
  for (int i = 0; i < 5; ++i) cycle();
  EXPECT_EQ(host->log,
            (std::vector<std::string>{"begin", "inner", "heard", "plain", "end@" + std::to_string(Time::FrameCount()),
                                      "inner done", "outer done", "begin"}));
  size_t blocks = BlockPool::Read().blocks;
  for (int i = 0; i < 50; ++i) cycle();
  EXPECT_EQ(BlockPool::Read().blocks, blocks);
}

TEST(Routines, ResetWorldGivesBackTheFramesOfRunningAndUnstartedRoutines) {
  Harness h;
  size_t live = LiveBlocks();
  auto* host = GameObject::Create("H")->AddComponent<Host>();
  auto waiting = host->StartRoutine(host->Waits(10));
  auto nested = host->StartRoutine(host->Outer());
  Routine unstarted = host->Waits(1);
  EXPECT_GT(LiveBlocks(), live);
  Engine::ResetWorld();
  EXPECT_FALSE(waiting.IsRunning());
  EXPECT_FALSE(nested.IsRunning());
  // The handles are emptied before the count, so that nothing they may keep from the pool is
  // counted.
  waiting = {};
  nested = {};
  unstarted = Routine();  // a frame never started outlives the world, then goes back
  EXPECT_EQ(LiveBlocks(), live);
}

// The end call fires for a routine that runs out, in its first step or later, and never for one
// that is stopped, by hand, by its object switched off or by the world's reset.
TEST(Routines, EndCallOnlyForARoutineThatRunsOut) {
  struct Case {
    const char* how;
    bool once;  // ends in its first step
    bool ended;
  };
  for (const Case& c :
       {Case{"ends at once", true, true}, Case{"ends later", false, true}, Case{"stopped", false, false},
        Case{"switched off", false, false}, Case{"reset", false, false}}) {
    Harness h;
    auto* host = GameObject::Create("H")->AddComponent<Host>();
    // Shared, because the end call gets it as a bare void pointer and the count must still be
    // there to read after the routine, or the whole world, is gone.
    auto calls = std::make_shared<int>(0);
    auto count = [](void* p) { ++*static_cast<int*>(p); };
    RoutineHandle r = Routines::Start(host, c.once ? host->Once() : host->Waits(0.1f), count, calls);
    std::string how = c.how;
    if (how == "stopped") Routines::Stop(r);
    if (how == "switched off") host->GetGameObject()->SetActive(false);
    if (how == "reset") Engine::ResetWorld();
    h.Step(10);  // past the wait
    EXPECT_EQ(*calls, c.ended ? 1 : 0) << c.how;
    EXPECT_FALSE(r.IsRunning()) << c.how;
  }
}

TEST(BlockPool, SizesShareABlockUpToTheirClassAndLargeOnesSkipThePool) {
  struct Case {
    size_t first, second;
    bool reused;
  };
  // Equal addresses mean the second request got the block just freed, so both sizes fall in one
  // class. 64 then 65 crosses a class edge; 2017 is 63 * 32 + 1, so the last pair tests both ends
  // of one 32-byte step.
  for (const Case& c : {Case{1, 32, true}, Case{33, 64, true}, Case{64, 65, false}, Case{2048, 2017, true}}) {
    void* a = BlockPool::Allocate(c.first);
    BlockPool::Free(a, c.first);
    void* b = BlockPool::Allocate(c.second);
    EXPECT_EQ(a == b, c.reused) << c.first << " then " << c.second;
    BlockPool::Free(b, c.second);
  }
  auto before = BlockPool::Read();
  BlockPool::Free(BlockPool::Allocate(4096), 4096);
  auto after = BlockPool::Read();
  EXPECT_EQ(after.blocks, before.blocks);
  EXPECT_EQ(after.free, before.free);
}
