// The menus headless on the virtual clock at 60 frames a second, 1280x720:
//   BM_MenuFrameAtRest: a frame of the menu scene reached through the boot chain, once it rests on its
//     title, side by side with a frame of an empty world in the same run, with the heap allocations.
//   BM_MenuBotPanelPlayToRound: from the bot panel's Play of the set-up scene to the first frame of
//     the round in its arena: CPU time (every thread), frames, and the peak heap (malloc high-water
//     above what was in use at the tap) and peak resident size growth of the process.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BootRun.h"
#include "alloc_counter.h"
#include "engine/ui/MnLocalization.h"
#include "game/core/flow/VkIntro.h"
#include "game/core/saves/VkGameOptions.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/services/VkServiceManager.h"
#include "game/menus/VkMenuCamera.h"
#include "game/versus/VkMultiPlayerLogic.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/DataPath.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {
constexpr int kMaxFrames = 60 * 120;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A fresh start of the game in a data folder of its own, English, with the singletons that outlive
// a world made new; the destructor undoes it.
class MenuRun {
 public:
  MenuRun() {
    Log::SetLevel(LogLevel::Error);
    EngineOptions o;
    o.headless = true;
    o.virtualClock = true;
    o.virtualFrameSeconds = 1.0 / 60;
    Engine::Init(o);
    Resources::SetContentRoot(VK_CONTENT_DIR);
    SceneManager::LoadBuildSettings();
    Renderer::SetOffscreenSize(1280, 720);
    char tmpl[] = "/tmp/vk-bench-menu-XXXXXX";
    _dir = mkdtemp(tmpl) ? tmpl : "";
    if (!_dir.empty()) DataPath::Set(_dir);
    Device::SetSystemLanguageCode("en");
    Reset();
  }
  ~MenuRun() {
    Reset();
    Device::SetSystemLanguageCode("");
    std::error_code ec;
    if (!_dir.empty()) std::filesystem::remove_all(_dir, ec);
    DataPath::Reset();
  }
  static void Reset() {
    Engine::ResetWorld();
    VkServiceManager::Instance()->Reset();
    MorvinEngine::UI::MnLocalization::Instance()->Reset();
    VkGameOptions::DefaultLanguage = 0;
    VkIntro::IsReadyToLaunch = false;
  }
  const std::string& Dir() const { return _dir; }

  template <typename F> static bool Until(F pDone) {
    for (int i = 0; i < kMaxFrames; ++i) {
      if (pDone()) return true;
      Engine::Frame();
    }
    return pDone();
  }
  static void Frames(int pCount) {
    for (int i = 0; i < pCount; ++i) Engine::Frame();
  }
  static GameObject* Obj(const std::string& pPath) {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->Find(pPath) : nullptr;
  }
  static bool TakesInput(const std::string& pPanel) {
    GameObject* g = Obj(pPanel);
    auto* r = g ? g->GetComponent<GraphicRaycaster>() : nullptr;
    auto* camera = Obj("MenuCamera") ? Obj("MenuCamera")->GetComponent<VkMenuCamera>() : nullptr;
    return r && r->Enabled() && (!camera || !camera->IsMoving());
  }
  // A finger down and up on an object, a frame apart.
  static bool Tap(const std::string& pPath) {
    GameObject* g = Obj(pPath);
    if (!g || !g->ActiveInHierarchy()) return false;
    Vec2 centre = RectTransform::Of(g)->WorldRect().Center();
    Input::InjectTouchBegan(0, centre);
    Engine::Frame();
    Input::InjectTouchEnded(0, centre);
    Engine::Frame();
    return true;
  }
  template <typename T> static T* Find() {
    for (int i = 0; i < SceneManager::SceneCount(); ++i)
      for (GameObject* root : SceneManager::GetSceneAt(i)->Roots())
        if (T* c = root->GetComponentInChildren<T>()) return c;
    return nullptr;
  }

 private:
  std::string _dir;
};

void BM_MenuFrameAtRest(benchmark::State& state) {
  double empty = 0;
  {
    MenuRun run;  // the same engine with nothing in its world
    MenuRun::Frames(60);
    auto t0 = std::chrono::steady_clock::now();
    MenuRun::Frames(6000);
    empty = Seconds(std::chrono::steady_clock::now() - t0) / 6000;
  }
  MenuRun run;
  BootRun::WriteAnsweredFiles(run.Dir());
  SceneManager::LoadSceneNow(0);
  if (!MenuRun::Until(BootRun::InMenu)) {
    state.SkipWithError("the menu scene was not reached");
    return;
  }
  MenuRun::Frames(600);  // the loading screen gone, the title at rest
  double frame = 0;
  uint64_t allocs = 0;
  for (auto _ : state) {
    AllocScope a;
    auto t0 = std::chrono::steady_clock::now();
    Engine::Frame();
    frame += Seconds(std::chrono::steady_clock::now() - t0);
    allocs += a.Since();
  }
  double n = static_cast<double>(state.iterations());
  state.counters["frame_us"] = frame / n * 1e6;
  state.counters["empty_world_frame_us"] = empty * 1e6;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / n;
}
BENCHMARK(BM_MenuFrameAtRest)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_MenuBotPanelPlayToRound(benchmark::State& state) {
  double cpu = 0, wall = 0, peakHeap = 0, rssGrowth = 0;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    MenuRun run;
    auto options = Resources::Load<Template>("templates/core/game_options.json");
    auto save = Resources::Load<Template>("templates/core/game_save.json");
    if (!options || !save) {
      state.SkipWithError("no option or save template");
      return;
    }
    Instantiate(*options)->GetComponent<VkGameOptions>()->Init();
    VkGameSave* progress = Instantiate(*save)->GetComponent<VkGameSave>();
    progress->Init();
    progress->SetFirstLaunch(false);
    SceneManager::LoadSceneNow(SceneManager::BuildIndexByName("SetupTest"));
    bool ready = MenuRun::Until([] { return MenuRun::TakesInput("GameModeSelection/Panel"); }) &&
                 MenuRun::Tap("GameModeSelection/Panel/ContinueButton") &&
                 MenuRun::Until([] { return MenuRun::TakesInput("MultiCharacterSelection/Selection"); }) &&
                 MenuRun::Tap("MultiCharacterSelection/Selection/Validate") &&
                 MenuRun::Until([] { return MenuRun::TakesInput("MultiCharacterSelection/BotPanel"); });
    if (!ready) {
      state.SkipWithError("the bot panel never took input");
      return;
    }
    AllocCounter::ResetPeak();
    int64_t heapBefore = AllocCounter::LiveBytes();
    long rssBefore = BootRun::PeakRssKb();
    state.ResumeTiming();

    double c0 = CpuSeconds();
    auto t0 = std::chrono::steady_clock::now();
    int n = 0;
    bool tapped = MenuRun::Tap("MultiCharacterSelection/BotPanel/Box/Continue");
    while (tapped && n < kMaxFrames && !(MenuRun::Find<VkMultiPlayerLogic>() && !BootRun::InScene("SetupTest"))) {
      Engine::Frame();
      ++n;
    }
    cpu += CpuSeconds() - c0;
    wall += Seconds(std::chrono::steady_clock::now() - t0);

    state.PauseTiming();
    if (!tapped || n >= kMaxFrames) {
      state.SkipWithError("the round never started");
      return;
    }
    frames = n + 2;
    peakHeap = std::max(peakHeap, static_cast<double>(AllocCounter::PeakBytes() - heapBefore));
    rssGrowth = std::max(rssGrowth, static_cast<double>(BootRun::PeakRssKb() - rssBefore));
    state.ResumeTiming();
  }
  double n = static_cast<double>(state.iterations());
  state.counters["cpu_ms"] = cpu / n * 1e3;
  state.counters["wall_ms"] = wall / n * 1e3;
  state.counters["frames"] = frames;
  state.counters["peak_heap_MB"] = peakHeap / 1048576.0;
  state.counters["peak_rss_growth_MB"] = rssGrowth / 1024.0;
}
BENCHMARK(BM_MenuBotPanelPlayToRound)->Iterations(3)->Unit(benchmark::kMillisecond);
}  // namespace
