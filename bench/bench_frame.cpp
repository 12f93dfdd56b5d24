// Cost of one frame of the platform loop, with the heap allocations it makes per frame.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "engine/design/MnPool.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace {
struct Spinner : Component {
  float angle = 0;
  void Update() override { angle += 90 * Time::DeltaTime(); }
};

struct Ticker : Component {
  int ticks = 0;
  Routine TickAsync() {
    while (true) {
      ++ticks;
      co_await NextFrame();
    }
  }
};

void FreshWorld() {
  Log::SetLevel(LogLevel::Error);
  EngineOptions o;
  o.headless = true;
  o.virtualClock = true;
  Engine::Init(o);
  Engine::ResetWorld();
}

// Runs frames under the timer and reports allocations per frame.
void RunFrames(benchmark::State& state) {
  for (int i = 0; i < 10; ++i) Engine::Frame();  // starts and first growth out of the way
  AllocScope allocs;
  for (auto _ : state) Engine::Frame();
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocs.Since()) / static_cast<double>(state.iterations()));
}

void BM_FrameOf1000UpdatingObjects(benchmark::State& state) {
  FreshWorld();
  for (int i = 0; i < 1000; ++i) GameObject::Create("Spinner")->AddComponent<Spinner>();
  RunFrames(state);
  Engine::ResetWorld();
}
BENCHMARK(BM_FrameOf1000UpdatingObjects)->Unit(benchmark::kMicrosecond);

void BM_FrameResuming1000Routines(benchmark::State& state) {
  FreshWorld();
  for (int i = 0; i < 1000; ++i) {
    auto* t = GameObject::Create("Ticker")->AddComponent<Ticker>();
    t->StartRoutine(t->TickAsync());
  }
  RunFrames(state);
  Engine::ResetWorld();
}
BENCHMARK(BM_FrameResuming1000Routines)->Unit(benchmark::kMicrosecond);

// One object taken from a pool of 16 and given back, as bullets and effects are.
void BM_PoolSpawnAndReturn(benchmark::State& state) {
  FreshWorld();
  auto* g = GameObject::Create("Pool");
  g->SetActive(false);
  for (int i = 0; i < 16; ++i) GameObject::Create("Item", g);
  auto* pool = g->AddComponent<MorvinEngine::Design::MnPool>();
  g->SetActive(true);
  AllocScope allocs;
  for (auto _ : state) {
    GameObject* item = pool->Spawn();
    benchmark::DoNotOptimize(item);
    item->SetActive(false);
  }
  state.counters["allocs_per_cycle"] =
      benchmark::Counter(static_cast<double>(allocs.Since()) / static_cast<double>(state.iterations()));
  Engine::ResetWorld();
}
BENCHMARK(BM_PoolSpawnAndReturn);
}  // namespace
