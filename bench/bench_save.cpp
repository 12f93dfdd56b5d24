// Writing a save of 200 keys to its file and reading it back, and the same without the disk.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/game/MnGameSave.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/DataPath.h"

using namespace MorvinEngine::Game;

// Passes itself as the template argument; TablesForBench hands the codec benchmark the tables
// without a file in between.
struct VkBenchSave : MnGameSave<VkBenchSave> {
  VkBenchSave() { _name = "bench"; }
  MnSaveTablesRef TablesForBench() { return Tables(); }
};

namespace {
// 200 keys over the four tables, short keys as the game uses.
void Fill(VkBenchSave& s) {
  // Each pass adds one key per table, 50 * 4 = 200 in all; i = 7 gives I7 = 217, F7 = 3.5, B7 =
  // false and S7 = "value 7".
  for (int i = 0; i < 50; ++i) {
    std::string k = std::to_string(i);
    s.SetInt("I" + k, i * 31);
    s.SetFloat("F" + k, i * 0.5f);
    s.SetBool("B" + k, i % 2 == 0);
    s.SetString("S" + k, "value " + k);
  }
}

// The object lives in the world, so the returned pointer is good only until ResetWorld; dir
// receives the folder the save uses.
VkBenchSave* MakeSave(std::string& dir) {
  Log::SetLevel(LogLevel::Error);
  EngineOptions o;
  o.headless = true;
  o.virtualClock = true;
  Engine::Init(o);
  Engine::ResetWorld();
  char tmpl[] = "/tmp/vk-bench-save-XXXXXX";
  dir = mkdtemp(tmpl) ? tmpl : "/tmp";
  // Set before the save component exists, so that Init already runs with this path.
  DataPath::Set(dir);
  auto* s = GameObject::Create("Save")->AddComponent<VkBenchSave>();
  s->Init();
  Fill(*s);
  return s;
}

void BM_SaveWriteAndLoad200Keys(benchmark::State& state) {
  std::string dir;
  VkBenchSave* s = MakeSave(dir);
  for (auto _ : state) {
    s->Save(false);
    s->Load();
  }
  benchmark::DoNotOptimize(s->GetInt("I7", 0));
  Engine::ResetWorld();
  std::filesystem::remove_all(dir);
  DataPath::Reset();
}
BENCHMARK(BM_SaveWriteAndLoad200Keys)->Unit(benchmark::kMicrosecond);

void BM_SaveEncodeAndDecode200Keys(benchmark::State& state) {
  std::string dir;
  VkBenchSave* s = MakeSave(dir);
  MnIntTable i;
  MnFloatTable f;
  MnBoolTable b;
  MnStringTable t;
  // Decoding goes into these local tables, so the source tables stay the same for the next Encode.
  MnSaveTablesRef back{i, f, b, t};
  // Encode and Decode share these settings, so the bytes are read back as they were written.
  MnSaveCipherSettings cipher;
  for (auto _ : state) {
    auto bytes = MnSaveCodec::Encode(s->TablesForBench(), cipher);
    MnSaveCodec::Decode(bytes, back, cipher);
  }
  benchmark::DoNotOptimize(i.Count());
  Engine::ResetWorld();
  std::filesystem::remove_all(dir);
  DataPath::Reset();
}
BENCHMARK(BM_SaveEncodeAndDecode200Keys)->Unit(benchmark::kMicrosecond);
}  // namespace
