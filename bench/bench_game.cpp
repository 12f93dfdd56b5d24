// The developer arena as the game plays it, from a fresh world: headless, seconds of play per
// wall-clock second (frames are drawn only when something reads them); in a window with SDL's
// software renderer (when there is a display, e.g. under xvfb-run), the wall-clock cost of a frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>

#include "DevArenaRun.h"
#include "alloc_counter.h"

namespace {
void Play(benchmark::State& state, bool pWindow) {
  DevArenaRun run(pWindow, 120);
  if (!run.Ok()) {
    state.SkipWithError(run.Error());
    return;
  }
  AllocScope allocs;
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) Engine::Frame();
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  double n = static_cast<double>(state.iterations());
  state.counters["frame_ms"] = wall / n * 1000;
  state.counters["play_s_per_s"] = wall > 0 ? n / 60 / wall : 0;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs.Since()) / n;
}

void BM_DevArenaHeadless(benchmark::State& state) { Play(state, false); }

void BM_DevArenaWindowSoftware(benchmark::State& state) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  Play(state, true);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
}
}  // namespace

BENCHMARK(BM_DevArenaHeadless)->Iterations(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DevArenaWindowSoftware)->Iterations(600)->Unit(benchmark::kMillisecond);
