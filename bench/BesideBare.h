#pragma once
// Frames of the game timed beside the bare Box2D steps of the same bodies, with the heap allocations
// each frame makes. The bare world copies the game's just before each of the game's steps (MirrorWorld);
// the copying is left out of both times.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <utility>

#include "MirrorWorld.h"
#include "alloc_counter.h"
#include "platform/core/Engine.h"

namespace vkbench {

// The game's cadence: 60 frames a second, with fixed steps of 0.02 s (50 a second).
constexpr double kFrameSeconds = 1.0 / 60;

// A headless engine on a virtual clock at the game's cadence.
inline EngineOptions GameCadence() {
  EngineOptions o;
  o.headless = true;
  o.virtualClock = true;
  o.virtualFrameSeconds = kFrameSeconds;
  return o;
}

// True while a measured frame runs: `break malloc if vkbench::gMeasuring` in a debugger finds what allocates.
inline volatile bool gMeasuring = false;

// Kept out of line so that a profiler can count the timed frames alone (`--toggle-collect='*TimedFrame*'`).
template <typename Frame> [[gnu::noinline]] void TimedFrame(Frame& pFrame) { pFrame(); }

// Runs pFrame once an iteration, then steps the bare world as many times as the game stepped in it;
// pAfter sees each frame once it is timed (outside the timing).
// Counters: frame_us, box2d_us (the bare steps with the placements the game made), ratio, and the same
// without those placements (step_only_us, ratio_step_only); steps_per_frame, placements_per_frame,
// drifts_per_frame (copies put back untimed), allocs_per_frame, frames_allocating, bodies, and
// game_step_us: the game's own Box2D steps inside its frame (what the frame spends beyond them is the game's).
template <typename Frame, typename After>
void TimeBesideBare(benchmark::State& state, MirrorWorld& pBare, Frame&& pFrame, After&& pAfter) {
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
  double frame = 0, raw = 0, placing = 0, gameStep = 0;
  uint64_t allocs = 0, allocFrames = 0, placements = 0, steps = 0, drifts = 0;
  int64_t bodies = 0;
  pBare.StepDue();
  pBare.TakeWatched();
  pBare.TakeSteps();
  for (auto _ : state) {
    AllocScope a;
    auto t0 = Clock::now();
    gMeasuring = true;
    TimedFrame(pFrame);
    gMeasuring = false;
    auto t1 = Clock::now();
    MirrorWorld::Watched w = pBare.TakeWatched();  // what ran inside the game's steps
    uint64_t made = a.Since() - w.allocs;
    allocs += made;
    allocFrames += made > 0;
    frame += seconds(t1 - t0) - w.copySeconds - w.bareSeconds;
    gameStep += w.gameStepSeconds;
    pBare.StepDue(w);
    raw += w.bareSeconds;
    placing += w.placingSeconds;
    placements += static_cast<uint64_t>(w.placements);
    drifts += static_cast<uint64_t>(w.drifts);
    steps += static_cast<uint64_t>(pBare.TakeSteps());
    bodies += pBare.BodyCount();
    pAfter();
  }
  double n = static_cast<double>(state.iterations());
  state.counters["frame_us"] = frame / n * 1e6;
  state.counters["box2d_us"] = raw / n * 1e6;
  state.counters["ratio"] = raw > 0 ? frame / raw : 0;
  state.counters["step_only_us"] = (raw - placing) / n * 1e6;
  state.counters["ratio_step_only"] = raw > placing ? frame / (raw - placing) : 0;
  state.counters["steps_per_frame"] = static_cast<double>(steps) / n;
  state.counters["placements_per_frame"] = static_cast<double>(placements) / n;
  state.counters["drifts_per_frame"] = static_cast<double>(drifts) / n;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / n;
  state.counters["frames_allocating"] = static_cast<double>(allocFrames) / n;
  state.counters["bodies"] = static_cast<double>(bodies) / n;
  state.counters["game_step_us"] = gameStep / n * 1e6;
}

// Frames timed as TimeBesideBare does, in blocks of pBlock frames with the replay recorder recording and
// paused in turn (pSetRecording switches it between blocks, outside the timing), so that both forms run
// side by side on the same round. Counters of the recording frames as TimeBesideBare's, and:
// frame_us_paused, ratio_paused (the paused frame beside the bare steps), recorder_extra_us (the whole
// frame's extra while recording), recording_over_paused, allocs_per_frame_paused.
template <typename Frame, typename SetRecording>
void TimeRecordingAndPaused(benchmark::State& state, MirrorWorld& pBare, Frame&& pFrame, SetRecording&& pSetRecording,
                            int pBlock = 30) {
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
  struct Side {
    double frame = 0, raw = 0, placing = 0;
    uint64_t allocs = 0, allocFrames = 0, placements = 0, steps = 0, frames = 0, drifts = 0;
  } side[2];
  int64_t bodies = 0;
  pBare.StepDue();
  pBare.TakeWatched();
  pBare.TakeSteps();
  bool recording = true;
  pSetRecording(recording);
  int64_t i = 0;
  for (auto _ : state) {
    if (i > 0 && i % pBlock == 0) {
      recording = !recording;
      pSetRecording(recording);
    }
    ++i;
    Side& s = side[recording ? 1 : 0];
    AllocScope a;
    auto t0 = Clock::now();
    gMeasuring = true;
    TimedFrame(pFrame);
    gMeasuring = false;
    auto t1 = Clock::now();
    MirrorWorld::Watched w = pBare.TakeWatched();
    uint64_t made = a.Since() - w.allocs;
    s.allocs += made;
    s.allocFrames += made > 0;
    s.frame += seconds(t1 - t0) - w.copySeconds - w.bareSeconds;
    pBare.StepDue(w);
    s.raw += w.bareSeconds;
    s.placing += w.placingSeconds;
    s.placements += static_cast<uint64_t>(w.placements);
    s.drifts += static_cast<uint64_t>(w.drifts);
    s.steps += static_cast<uint64_t>(pBare.TakeSteps());
    ++s.frames;
    bodies += pBare.BodyCount();
  }
  auto per = [](double v, const Side& s) { return s.frames ? v / static_cast<double>(s.frames) : 0; };
  const Side& on = side[1];
  const Side& off = side[0];
  state.counters["frame_us"] = per(on.frame, on) * 1e6;
  state.counters["box2d_us"] = per(on.raw, on) * 1e6;
  state.counters["ratio"] = on.raw > 0 ? on.frame / on.raw : 0;
  state.counters["step_only_us"] = per(on.raw - on.placing, on) * 1e6;
  state.counters["ratio_step_only"] = on.raw > on.placing ? on.frame / (on.raw - on.placing) : 0;
  state.counters["steps_per_frame"] = per(static_cast<double>(on.steps), on);
  state.counters["placements_per_frame"] = per(static_cast<double>(on.placements), on);
  state.counters["drifts_per_frame"] = per(static_cast<double>(on.drifts), on);
  state.counters["allocs_per_frame"] = per(static_cast<double>(on.allocs), on);
  state.counters["frames_allocating"] = per(static_cast<double>(on.allocFrames), on);
  state.counters["frame_us_paused"] = per(off.frame, off) * 1e6;
  state.counters["ratio_paused"] = off.raw > 0 ? off.frame / off.raw : 0;
  state.counters["allocs_per_frame_paused"] = per(static_cast<double>(off.allocs), off);
  state.counters["recorder_extra_us"] = (per(on.frame, on) - per(off.frame, off)) * 1e6;
  state.counters["recording_over_paused"] = off.frame > 0 ? per(on.frame, on) / per(off.frame, off) : 0;
  state.counters["bodies"] = static_cast<double>(bodies) / static_cast<double>(state.iterations());
}

// The same as TimeBesideBare above; the step is the game's own now (kept for callers that pass one).
template <typename Frame, typename After>
void TimeBesideBare(benchmark::State& state, MirrorWorld& pBare, float, Frame&& pFrame, After&& pAfter) {
  TimeBesideBare(state, pBare, std::forward<Frame>(pFrame), std::forward<After>(pAfter));
}

}  // namespace vkbench
