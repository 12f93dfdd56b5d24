// A last-man-standing round of four bots as the versus developer scene launches it, headless, at 60
// frames a second with 50 fixed steps: the round controller, the bots, the mode, physics, routines and
// the match camera's replay recorder.
//   BM_VersusRoundFrameVsBareBox2D: frames of play (the fighters made unkillable so that the round
//     never ends) side by side with the bare Box2D steps of the same bodies, and the heap allocations
//     of a frame once the round has settled; the recorder recording as in play and paused, in turn.
//   BM_VersusBombFrameVsBareBox2D: the same frames in a bomb round.
//   BM_VersusRoundPlaySpeed: whole rounds from Go to the last fighter standing; seconds of play per
//     wall-clock second. Argument "replay": 0 pauses the recorder at Go; 1 leaves it recording as the
//     game does.
#include <benchmark/benchmark.h>

#include <chrono>

#include "VersusRound.h"
#include "game/versus/VkMultiPlayerLogic.h"
#include "platform/core/Time.h"

namespace {
using vkbench::VersusRound;

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void FrameVsBareBox2D(benchmark::State& state, const char* pMode) {
  VersusRound round(7, pMode);
  if (!round.Ok()) {
    state.SkipWithError(round.Error());
    return;
  }
  VersusRound::Unkillable();
  vkbench::MeasureFrames(state, 1500);  // contacts, pools, routines and lists grown first
}
void BM_VersusRoundFrameVsBareBox2D(benchmark::State& state) { FrameVsBareBox2D(state, "last_man_standing"); }
BENCHMARK(BM_VersusRoundFrameVsBareBox2D)->Iterations(12000)->Unit(benchmark::kMicrosecond);

// Each iteration a new seeded round, timed (by its own clock, set-up left out) from its Go until
// the controller sees the last fighter standing.
void BM_VersusRoundPlaySpeed(benchmark::State& state) {
  double play = 0, wall = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    VersusRound round(seed++, "last_man_standing");
    if (!round.Ok()) {
      state.SkipWithError(round.Error());
      return;
    }
    VersusRound::KeepReplay(state.range(0) != 0);
    double start = Time::UnscaledTime();
    auto t0 = std::chrono::steady_clock::now();
    bool ended = VersusRound::Until([] {
      VkMultiPlayerLogic* logic = VersusRound::Logic();
      return !logic || logic->IsEnding();
    });
    wall += Seconds(std::chrono::steady_clock::now() - t0);
    play += Time::UnscaledTime() - start;
    if (!ended) {
      state.SkipWithError("a round never ended");
      return;
    }
  }
  state.counters["play_s_per_s"] = wall > 0 ? play / wall : 0;
  state.counters["round_play_s"] = play / static_cast<double>(state.iterations());
}
BENCHMARK(BM_VersusRoundPlaySpeed)->Arg(0)->Arg(1)->ArgName("replay")->Iterations(8)->Unit(benchmark::kMillisecond);
// The mode with the most bodies of those that play (the bomb, its blasts and the fighters it throws).
void BM_VersusBombFrameVsBareBox2D(benchmark::State& state) { FrameVsBareBox2D(state, "bomb"); }
BENCHMARK(BM_VersusBombFrameVsBareBox2D)->Iterations(12000)->Unit(benchmark::kMicrosecond);
}  // namespace
