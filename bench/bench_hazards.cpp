// Frames of the hazard modes at their largest waves, four bots that cannot die, beside the bare
// Box2D steps of the same bodies, with the heap allocations of a frame once pools have grown, the
// replay recorder recording as in play and paused in turn:
//   BM_CatManiaFrameVsBareBox2D: every wave holds the most cats.
//   BM_ChickenRainFrameVsBareBox2D: every wave drops the most chickens.
#include <benchmark/benchmark.h>

#include <string>

#include "VersusRound.h"
#include "game/versus/modes/VkVersusCatManiaMode.h"
#include "game/versus/modes/VkVersusChickenRainMode.h"

namespace {

// A four-bot round of the mode, its waves grown to their most, then its frames measured.
template <typename Mode, typename Grow> void LargestWaveFrame(benchmark::State& state, const char* pMode, Grow pGrow) {
  vkbench::VersusRound round(7, pMode);
  if (!round.Ok()) {
    state.SkipWithError(round.Error());
    return;
  }
  vkbench::VersusRound::Unkillable();
  VkMultiPlayerLogic* logic = vkbench::VersusRound::Logic();
  auto* mode = logic ? dynamic_cast<Mode*>(logic->GameMode()) : nullptr;
  if (!mode) {
    state.SkipWithError((std::string("no ") + pMode).c_str());
    return;
  }
  state.counters["wave"] = pGrow(*mode);
  vkbench::MeasureFrames(state, 1500);
}

void BM_CatManiaFrameVsBareBox2D(benchmark::State& state) {
  LargestWaveFrame<VkVersusCatManiaMode>(state, "cat_mania", [](VkVersusCatManiaMode& m) {
    while (m.CatCount() < m._catCountMax) m.IncrementCatCounter();
    return m.CatCount();
  });
}
BENCHMARK(BM_CatManiaFrameVsBareBox2D)->Iterations(12000)->Unit(benchmark::kMicrosecond);

void BM_ChickenRainFrameVsBareBox2D(benchmark::State& state) {
  LargestWaveFrame<VkVersusChickenRainMode>(state, "chicken_rain", [](VkVersusChickenRainMode& m) {
    while (m.ChickenCount() < m._chickenCountMax) m.IncrementChickenCounter();
    return m.ChickenCount();
  });
}
BENCHMARK(BM_ChickenRainFrameVsBareBox2D)->Iterations(12000)->Unit(benchmark::kMicrosecond);

}  // namespace
