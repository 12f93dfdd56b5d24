// Frames of the hazard modes at their largest waves, four bots that cannot die, beside the bare
// Box2D step of the same bodies, with the heap allocations of a frame once pools have grown:
//   BM_CatManiaFrameVsBareBox2D: every wave holds the most cats.
//   BM_ChickenRainFrameVsBareBox2D: every wave drops the most chickens.
#include <benchmark/benchmark.h>

#include "VersusRound.h"
#include "game/versus/modes/VkVersusCatManiaMode.h"
#include "game/versus/modes/VkVersusChickenRainMode.h"

namespace {

void BM_CatManiaFrameVsBareBox2D(benchmark::State& state) {
  vkbench::VersusRound round(7, "cat_mania");
  if (!round.Ok()) {
    state.SkipWithError(round.Error());
    return;
  }
  vkbench::VersusRound::Unkillable();
  vkbench::VersusRound::KeepReplay(false);
  VkMultiPlayerLogic* logic = vkbench::VersusRound::Logic();
  auto* mode = logic ? dynamic_cast<VkVersusCatManiaMode*>(logic->GameMode()) : nullptr;
  if (!mode) {
    state.SkipWithError("no cat mania");
    return;
  }
  while (mode->CatCount() < mode->_catCountMax) mode->IncrementCatCounter();
  state.counters["wave"] = mode->CatCount();
  vkbench::MeasureFrames(state, 1500);
}
BENCHMARK(BM_CatManiaFrameVsBareBox2D)->Iterations(6000)->Unit(benchmark::kMicrosecond);

void BM_ChickenRainFrameVsBareBox2D(benchmark::State& state) {
  vkbench::VersusRound round(7, "chicken_rain");
  if (!round.Ok()) {
    state.SkipWithError(round.Error());
    return;
  }
  vkbench::VersusRound::Unkillable();
  vkbench::VersusRound::KeepReplay(false);
  VkMultiPlayerLogic* logic = vkbench::VersusRound::Logic();
  auto* mode = logic ? dynamic_cast<VkVersusChickenRainMode*>(logic->GameMode()) : nullptr;
  if (!mode) {
    state.SkipWithError("no chicken rain");
    return;
  }
  while (mode->ChickenCount() < mode->_chickenCountMax) mode->IncrementChickenCounter();
  state.counters["wave"] = mode->ChickenCount();
  vkbench::MeasureFrames(state, 1500);
}
BENCHMARK(BM_ChickenRainFrameVsBareBox2D)->Iterations(6000)->Unit(benchmark::kMicrosecond);

}  // namespace
