#pragma once
// Frames of the game timed beside the bare Box2D step of the same bodies, with the heap allocations
// each frame makes. The copy into the bare world before each step is left out of both times.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "MirrorWorld.h"
#include "alloc_counter.h"

namespace vkbench {

// True while a measured frame runs: `break malloc if vkbench::gMeasuring` in a debugger finds what allocates.
inline volatile bool gMeasuring = false;

// Kept out of line so that a profiler can count the timed frames alone (`--toggle-collect='*TimedFrame*'`).
template <typename Frame> [[gnu::noinline]] void TimedFrame(Frame& pFrame) { pFrame(); }

// Runs pFrame once an iteration, then steps the bare world by pStep; pAfter sees each frame once it is timed.
// Counters: frame_us, box2d_us (the bare step with the placements the game made), ratio, and the same
// without those placements (step_only_us, ratio_step_only); placements_per_frame, allocs_per_frame,
// frames_allocating, bodies.
template <typename Frame, typename After>
void TimeBesideBare(benchmark::State& state, MirrorWorld& pBare, float pStep, Frame&& pFrame, After&& pAfter) {
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
  double frame = 0, raw = 0, placing = 0;
  uint64_t allocs = 0, allocFrames = 0, placements = 0;
  int64_t bodies = 0;
  for (auto _ : state) {
    pBare.Sync();
    AllocScope a;
    auto t0 = Clock::now();
    gMeasuring = true;
    TimedFrame(pFrame);
    gMeasuring = false;
    auto t1 = Clock::now();
    uint64_t made = a.Since();
    allocs += made;
    allocFrames += made > 0;
    placements += static_cast<uint64_t>(pBare.Teleports());
    pBare.Teleport();
    auto t2 = Clock::now();
    pBare.Step(pStep);
    auto t3 = Clock::now();
    frame += seconds(t1 - t0);
    raw += seconds(t3 - t1);
    placing += seconds(t2 - t1);
    bodies += pBare.BodyCount();
    pAfter();
  }
  double n = static_cast<double>(state.iterations());
  state.counters["frame_us"] = frame / n * 1e6;
  state.counters["box2d_us"] = raw / n * 1e6;
  state.counters["ratio"] = raw > 0 ? frame / raw : 0;
  state.counters["step_only_us"] = (raw - placing) / n * 1e6;
  state.counters["ratio_step_only"] = raw > placing ? frame / (raw - placing) : 0;
  state.counters["placements_per_frame"] = static_cast<double>(placements) / n;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / n;
  state.counters["frames_allocating"] = static_cast<double>(allocFrames) / n;
  state.counters["bodies"] = static_cast<double>(bodies) / n;
}

}  // namespace vkbench
