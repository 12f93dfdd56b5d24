// A headless start of the game up to the menu scene: boot scene, splash, loader chain with both
// files valid, and the menu. The virtual clock moves by the longest frame time allows (1/3 s), so
// each authored wait (the splash, the loading screen's fades and stays) passes in a few frames.
// The argument is the width of the offscreen frame (16:9): 1280 is what the headless game draws;
// at 320 the software drawing of the full-screen layers no longer hides the boot's own work.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BootRun.h"
#include "alloc_counter.h"
#include "engine/ui/MnLocalization.h"
#include "game/core/flow/VkIntro.h"
#include "game/core/services/VkServiceManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/DataPath.h"
#include "platform/render/Renderer.h"

namespace {
using BootRun::InMenu;
using BootRun::PeakRssKb;
using BootRun::WriteAnsweredFiles;

void BM_BootToMenu(benchmark::State& state) {
  Log::SetLevel(LogLevel::Error);
  EngineOptions o;
  o.headless = true;
  o.virtualClock = true;
  o.virtualFrameSeconds = Time::MaximumDeltaTime();
  Engine::Init(o);
  Resources::SetContentRoot(VK_CONTENT_DIR);
  SceneManager::LoadBuildSettings();
  Renderer::SetOffscreenSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(0) * 9 / 16));
  char tmpl[] = "/tmp/vk-bench-boot-XXXXXX";
  std::string dir = mkdtemp(tmpl) ? tmpl : "/tmp";
  DataPath::Set(dir);

  long frames = 0;
  uint64_t allocs = 0;
  bool reached = true;
  for (auto _ : state) {
    state.PauseTiming();
    Engine::ResetWorld();
    VkServiceManager::Instance()->Reset();
    MorvinEngine::UI::MnLocalization::Instance()->Reset();
    VkIntro::IsReadyToLaunch = false;
    WriteAnsweredFiles(dir);
    state.ResumeTiming();

    AllocScope scope;
    SceneManager::LoadSceneNow(0);
    int n = 0;
    while (!InMenu() && n < 2000) {
      Engine::Frame();
      ++n;
    }
    reached &= InMenu();
    frames = n;
    allocs = scope.Since();
  }
  if (!reached) state.SkipWithError("the menu scene was not reached");
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["allocs"] = static_cast<double>(allocs);
  state.counters["peak_rss_MB"] = static_cast<double>(PeakRssKb()) / 1024.0;
  Engine::ResetWorld();
  VkServiceManager::Instance()->Reset();
  Renderer::SetOffscreenSize(1280, 720);
  std::filesystem::remove_all(dir);
  DataPath::Reset();
}

}  // namespace

BENCHMARK(BM_BootToMenu)->Arg(1280)->Arg(320)->Unit(benchmark::kMillisecond);
