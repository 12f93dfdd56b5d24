// The frame recorder: main-thread cost of one captured frame at 480x270 (in the developer arena,
// headless or in a window when there is a display: the camera's drawing kept, and drawn when the
// replay reads it), the capture alone from memory, the worker's time to save 5 s at 25 frames a second
// as a GIF, and the ring's memory.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "DevArenaRun.h"
#include "alloc_counter.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/services/FrameRecorder.h"

namespace {

// An arena-like frame: a gradient sky, a floor band and a few moving blocks.
void DrawScene(std::vector<uint8_t>& px, int w, int h, int t) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      bool floor = y > h * 4 / 5;
      bool block = ((x + t * 7) / (w / 8)) % 3 == 0 && y > h / 3 && y < h / 2;
      p[0] = static_cast<uint8_t>(floor ? 90 : block ? 230 : 40 + y * 120 / h);
      p[1] = static_cast<uint8_t>(floor ? 60 : block ? 80 : 80 + x * 100 / w);
      p[2] = static_cast<uint8_t>(floor ? 30 : block ? 40 : 200);
      p[3] = 255;
    }
  }
}

// The recorder's newest frame as a PNG file.
void SaveLastFrame(const FrameRecorder& pRec, const std::string& pPath) {
  int n = pRec.FrameCount(), w = pRec.FrameWidth(), h = pRec.FrameHeight();
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  if (n == 0 || !pRec.CopyFrameRgba(n - 1, rgba.data())) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (s) IMG_SavePNG(s, pPath.c_str());
  SDL_FreeSurface(s);
}

// The calling thread's processor time, in seconds.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Quiet() {
  Log::SetLevel(LogLevel::Error);
  EngineOptions o;
  o.headless = true;
  o.virtualClock = true;
  Engine::Init(o);
}

void Capture(benchmark::State& state, int srcW, int srcH) {
  Quiet();
  FrameRecorder rec;
  rec.Seconds = 5;
  rec.FrameRate = 25;
  rec.Width = 480;
  rec.Height = 270;
  rec.Record();
  std::vector<uint8_t> a(static_cast<size_t>(srcW) * srcH * 4), b(a.size());
  DrawScene(a, srcW, srcH, 0);
  DrawScene(b, srcW, srcH, 5);
  rec.CaptureNow(a.data(), srcW, srcH, srcW * 4);  // first capture builds the sampling tables
  double total = 0;
  int64_t frames = 0;
  AllocScope allocs;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    rec.CaptureNow((frames & 1 ? a : b).data(), srcW, srcH, srcW * 4);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++frames;
  }
  state.counters["main_ms_per_frame"] = frames ? total * 1000 / frames : 0;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs.Since()) / frames : 0;
  state.counters["ring_MB"] = rec.MemoryBytes() / 1048576.0;
  state.counters["ring_frames"] = rec.Capacity();
}

// The match camera's recorder in the developer arena at 1280x720: the capture per captured frame as
// the recorder counts it, each kept frame's drawing when the replay reads it, the whole frame's extra time (wall,
// and the main thread's own processor time) and heap allocations while recording (blocks of frames paused and
// recording in turn), side by side with reading the whole frame back and
// scaling it down (what a recorder reading the screen pays, timed apart: its wait for the drawing would hide the
// recorder's). Argument 1 draws into a window with the accelerated renderer; skipped without a display.
void BM_RecorderCameraFrame(benchmark::State& state) {
  DevArenaRun run(state.range(0) != 0);
  if (!run.Ok()) {
    state.SkipWithError(run.Error());
    return;
  }
  FrameRecorder* rec = nullptr;
  for (Camera* c : Renderer::Cameras())  // the scene's, not a template's dormant copy
    if (!rec && c->IsActiveAndEnabled()) rec = c->GetGameObject()->GetComponent<FrameRecorder>();
  if (!rec) {
    state.SkipWithError("no recorder in the arena");
    return;
  }
  auto timeFrames = [](int n) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) Engine::Frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / n;
  };
  double idleMB = rec->MemoryBytes() / 1048576.0;
  double ours = 0;
  int64_t captured = 0;
  double lastSeen = -1;
  auto counted = Renderer::Get().OnFrameDrawn.Add([&] {  // after the recorder's own handler
    if (rec->LastCaptureSeconds() == lastSeen) return;   // no frame reached the ring
    lastSeen = rec->LastCaptureSeconds();
    ours += lastSeen;
    ++captured;
  });
  // Blocks of frames paused and recording in turn, so that both see the same arena and the same load:
  // wall time, and the main thread's own processor time (a window's driver draws on threads of its own).
  struct Side {
    double wall = 0, cpu = 0;
    uint64_t allocs = 0;
    int64_t frames = 0;
  } side[2];
  constexpr int kBlock = 30;
  rec->Record();
  timeFrames(2 * rec->Capacity() * 60 / rec->EffectiveFrameRate());  // two laps of the ring: each slot grown
  lastSeen = rec->LastCaptureSeconds();
  ours = 0;
  captured = 0;
  int64_t i = 0;
  for (auto _ : state) {  // 60 a second; the recorder takes 25 of those it records
    bool recording = (i++ / kBlock) % 2 == 0;
    if (recording != rec->IsRecording()) recording ? rec->Record() : rec->Pause();
    Side& sd = side[recording ? 1 : 0];
    AllocScope a;
    double c0 = ThreadSeconds();
    auto t0 = std::chrono::steady_clock::now();
    Engine::Frame();
    sd.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    sd.cpu += ThreadSeconds() - c0;
    sd.allocs += a.Since();
    ++sd.frames;
  }
  rec->Pause();
  Renderer::Get().OnFrameDrawn.Remove(counted);
  auto per = [](double v, const Side& sd) { return sd.frames ? v / static_cast<double>(sd.frames) : 0; };
  const Side& idle = side[0];
  const Side& on = side[1];
  state.counters["ring_MB_recording"] = rec->MemoryBytes() / 1048576.0;
  int64_t ringFrames = rec->FrameCount();
  // The kept frames drawn, as the replay and the GIF do: each once, when first read.
  std::vector<uint8_t> developed(static_cast<size_t>(rec->FrameWidth()) * rec->FrameHeight() * 4);
  auto d0 = std::chrono::steady_clock::now();
  for (int i = 0; i < ringFrames; ++i) rec->CopyFrameRgba(i, developed.data());
  double develop = std::chrono::duration<double>(std::chrono::steady_clock::now() - d0).count();
  state.counters["develop_ms_per_kept_frame"] = ringFrames ? develop * 1000 / static_cast<double>(ringFrames) : 0;
  if (const char* png = std::getenv("VK_BENCH_RECORDER_PNG")) SaveLastFrame(*rec, png);  // to look at
  rec->Stop();
  state.counters["ring_MB_stopped"] = rec->MemoryBytes() / 1048576.0;

  FrameImage full;
  FrameRecorder scaled;  // the screen's way: the whole frame read, then scaled down
  scaled.Record();
  double screen = 0;
  int64_t screened = 0;
  auto whole = Renderer::Get().OnFrameDrawn.Add([&] {
    auto s0 = std::chrono::steady_clock::now();
    Renderer::ReadPixels(full);
    scaled.CaptureNow(full.rgba.data(), full.width, full.height, full.width * 4);
    screen += std::chrono::duration<double>(std::chrono::steady_clock::now() - s0).count();
    ++screened;
  });
  timeFrames(120);
  Renderer::Get().OnFrameDrawn.Remove(whole);

  state.counters["main_ms_per_captured_frame"] = captured ? ours * 1000 / captured : 0;
  state.counters["frame_ms_idle"] = per(idle.wall, idle) * 1000;
  state.counters["frame_ms_recording"] = per(on.wall, on) * 1000;
  state.counters["extra_ms_per_frame"] = (per(on.wall, on) - per(idle.wall, idle)) * 1000;
  state.counters["cpu_ms_idle"] = per(idle.cpu, idle) * 1000;
  state.counters["cpu_ms_recording"] = per(on.cpu, on) * 1000;
  state.counters["extra_cpu_ms_per_frame"] = (per(on.cpu, on) - per(idle.cpu, idle)) * 1000;
  state.counters["captured"] = static_cast<double>(captured);
  state.counters["extra_allocs_per_frame"] =
      per(static_cast<double>(on.allocs), on) - per(static_cast<double>(idle.allocs), idle);
  state.counters["ring_frames"] = static_cast<double>(ringFrames);
  state.counters["full_frame_ms"] = screened ? screen * 1000 / screened : 0;
  state.counters["ring_MB_idle"] = idleMB;
}

void BM_RecorderCapture480x270From1280x720(benchmark::State& state) { Capture(state, 1280, 720); }
void BM_RecorderCapture480x270From480x270(benchmark::State& state) { Capture(state, 480, 270); }

void BM_RecorderSaveGif5sAt25(benchmark::State& state) {
  Quiet();
  char tmpl[] = "/tmp/vk-bench-gif-XXXXXX";
  std::string dir = mkdtemp(tmpl) ? tmpl : "/tmp";
  FrameRecorder rec;
  rec.Seconds = 5;
  rec.FrameRate = 25;
  rec.Width = 480;
  rec.Height = 270;
  rec.Record();
  std::vector<uint8_t> px(480 * 270 * 4);
  for (int f = 0; f < 125; ++f) {
    DrawScene(px, 480, 270, f);
    rec.CaptureNow(px.data(), 480, 270, 480 * 4);
  }
  rec.Pause();
  double worst = 0;
  std::string path = dir + "/replay.gif";
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    if (!rec.Save(path)) state.SkipWithError("save refused");
    rec.WaitForSave();
    worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["save_s"] = worst;
  state.counters["frames"] = rec.FrameCount();
  std::error_code ec;
  state.counters["gif_MB"] = std::filesystem::file_size(path, ec) / 1048576.0;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace

BENCHMARK(BM_RecorderCameraFrame)->Arg(0)->Arg(1)->ArgName("window")->Iterations(1200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecorderCapture480x270From1280x720);
BENCHMARK(BM_RecorderCapture480x270From480x270);
BENCHMARK(BM_RecorderSaveGif5sAt25)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
