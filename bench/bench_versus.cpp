// A last-man-standing round of four bots as the versus developer scene launches it, headless and
// drawn by nobody: the round controller, the bots, the mode, physics and routines.
//   BM_VersusRoundFrameVsBareBox2D: one frame of play (the fighters made unkillable so that the
//     round never ends) side by side with the bare Box2D step of the same bodies, and the heap
//     allocations of a frame once the round has settled.
//   BM_VersusBombFrameVsBareBox2D: the same frame in a bomb round.
//   BM_VersusRoundPlaySpeed: whole rounds from Go to the last fighter standing; seconds of play per
//     wall-clock second.
// Argument "replay": 0 pauses the camera's replay recorder at Go, so that nothing is drawn; 1 leaves
// it recording as the game does, drawing a frame for each capture.
#include <box2d/box2d.h>
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "MirrorWorld.h"
#include "alloc_counter.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/look/VkCamera.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/flow/VkIntro.h"
#include "game/menus/screens/VkIntroScreen.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkMultiPlayerLogic.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/DataPath.h"
#include "platform/physics/Physics2D.h"

namespace {
constexpr float kStep = 0.02f;  // one fixed step a frame
constexpr int kMaxFrames = 60 * 60 * 10;

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The objects of the versus developer scene, the launcher's seats all bots, in a fresh world with
// a data folder of its own; the round then runs up to its Go.
class VersusRun {
 public:
  explicit VersusRun(uint64_t pSeed, const char* pMode = "last_man_standing") {
    Log::SetLevel(LogLevel::Error);
    EngineOptions o;
    o.headless = true;
    o.virtualClock = true;
    o.virtualFrameSeconds = kStep;
    Engine::Init(o);
    Engine::ResetWorld();
    Random::Seed(pSeed);
    Resources::SetContentRoot(VK_CONTENT_DIR);
    SceneManager::LoadBuildSettings();
    char tmpl[] = "/tmp/vk-bench-versus-XXXXXX";
    _dir = mkdtemp(tmpl) ? tmpl : "";
    if (!_dir.empty()) DataPath::Set(_dir);
    VkIntro::PrepareDirectStart();  // as the game does for a scene started with --scene
    Json scene;
    if (!Resources::ReadJson("scenes/dev/versus_dev.json", scene)) { _error = "no versus developer scene"; return; }
    for (Json object : scene["objects"]) {
      if (object.contains("template")) {
        if (auto t = Resources::Load<Template>(object["template"].get<std::string>())) Instantiate(*t);
      } else if (object.value("name", "") == "VersusDev") {
        Json& fields = object["components"][0];
        fields["HumanPlays"] = false;
        fields["BotsCount"] = 4;
        fields["NbVictories"] = 99;
        fields["GameMode"] = pMode;
        LoadContext ctx;
        ctx.file = "scenes/dev/versus_dev.json";
        Template launcher(Content::BuildDormant(object, ctx), ctx.file);
        Instantiate(launcher);
      }
    }
    if (!Until([] { return Intro() && Intro()->_startButton && Intro()->_startButton->IsInteractable(); })) {
      _error = "the round's intro never shows";
      return;
    }
    Intro()->_startButton->Press();
    if (!Until([] { return VkMultiHelper::CanCollectStats; })) _error = "the round never reaches its Go";
  }
  ~VersusRun() {
    VkGameManager::Instance()->GameLogicPrefab.reset();
    Engine::ResetWorld();
    std::error_code ec;
    if (!_dir.empty()) std::filesystem::remove_all(_dir, ec);
    DataPath::Reset();
  }
  bool Ok() const { return _error.empty(); }
  static void KeepReplay(bool pValue) {
    VkCamera* camera = VkGameManager::Instance()->Camera();
    if (FrameRecorder* recorder = camera ? camera->Recorder.Get() : nullptr; recorder && !pValue) recorder->Pause();
  }
  const char* Error() const { return _error.c_str(); }

  template <typename F> static bool Until(F pDone) {
    for (int i = 0; i < kMaxFrames; ++i) {
      if (pDone()) return true;
      Engine::Frame();
    }
    return pDone();
  }
  template <typename T> static T* Find() {
    for (int i = 0; i < SceneManager::SceneCount(); ++i)
      for (GameObject* root : SceneManager::GetSceneAt(i)->Roots())
        if (T* c = root->GetComponentInChildren<T>(true)) return c;
    return nullptr;
  }
  static VkMultiIntroScreen* Intro() { return Find<VkMultiIntroScreen>(); }
  static VkMultiPlayerLogic* Logic() { return Find<VkMultiPlayerLogic>(); }

 private:
  std::string _dir, _error;
};

void FrameVsBareBox2D(benchmark::State& state, const char* pMode, bool pReplay) {
  VersusRun run(7, pMode);
  if (!run.Ok()) {
    state.SkipWithError(run.Error());
    return;
  }
  for (const Ref<VkPlayer>& p : VkGameManager::Instance()->Players())
    if (VkPlayer* player = p.Get()) {
      player->Life = 1000000;
      player->SetCurrentLife(player->Life);
    }
  VersusRun::KeepReplay(pReplay);
  MirrorWorld bare(*Physics2D::World());
  for (int i = 0; i < 1500; ++i) Engine::Frame();  // contacts, pools, routines and lists grown
  if (VkMultiPlayerLogic* logic = VersusRun::Logic(); !logic || logic->IsEnding()) {
    state.SkipWithError("the round ended");
    return;
  }
  double frame = 0, raw = 0;
  uint64_t allocs = 0, allocFrames = 0;
  int64_t bodies = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    bare.Sync();
    AllocScope a;
    auto t0 = Clock::now();
    Engine::Frame();
    auto t1 = Clock::now();
    uint64_t made = a.Since();
    allocs += made;
    allocFrames += made > 0;
    bare.Step(kStep);
    auto t2 = Clock::now();
    frame += Seconds(t1 - t0);
    raw += Seconds(t2 - t1);
    bodies += bare.BodyCount();
  }
  double n = static_cast<double>(state.iterations());
  state.counters["frame_us"] = frame / n * 1e6;
  state.counters["box2d_us"] = raw / n * 1e6;
  state.counters["ratio"] = raw > 0 ? frame / raw : 0;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / n;
  state.counters["frames_allocating"] = static_cast<double>(allocFrames) / n;
  state.counters["bodies"] = static_cast<double>(bodies) / n;
}
void BM_VersusRoundFrameVsBareBox2D(benchmark::State& state) { FrameVsBareBox2D(state, "last_man_standing", state.range(0) != 0); }
BENCHMARK(BM_VersusRoundFrameVsBareBox2D)->Arg(0)->Arg(1)->ArgName("replay")->Iterations(6000)->Unit(benchmark::kMicrosecond);

// Each iteration a new seeded round, timed (by its own clock, set-up left out) from its Go until
// the controller sees the last fighter standing.
void BM_VersusRoundPlaySpeed(benchmark::State& state) {
  double play = 0, wall = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    VersusRun run(seed++);
    if (!run.Ok()) {
      state.SkipWithError(run.Error());
      return;
    }
    VersusRun::KeepReplay(state.range(0) != 0);
    double start = Time::UnscaledTime();
    auto t0 = std::chrono::steady_clock::now();
    bool ended = VersusRun::Until([] {
      VkMultiPlayerLogic* logic = VersusRun::Logic();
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
void BM_VersusBombFrameVsBareBox2D(benchmark::State& state) { FrameVsBareBox2D(state, "bomb", state.range(0) != 0); }
BENCHMARK(BM_VersusBombFrameVsBareBox2D)->Arg(0)->ArgName("replay")->Iterations(6000)->Unit(benchmark::kMicrosecond);
}  // namespace
