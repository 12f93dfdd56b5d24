// Story levels as the character selection launches them, headless and drawn by nobody:
//   BM_LevelLargestWaveFrameVsBareBox2D: the busiest level (the last) at its last, largest wave
//     step, its fighter unkillable, a frame beside the bare Box2D step of the same bodies, with
//     the frame's heap allocations once the pools have grown.
//   BM_LevelModeLargestWaveFrameVsBareBox2D: each level with its game modes (the argument is the
//     level), likewise at its last wave step, with the modes' hazards at work: which mode is the
//     busiest, and whether its frame stays beside the bare step.
//   BM_LevelPlaySpeed: the first level played from its Go by a fighter that stands and shoots
//     nothing, until the enemies have worn it down; play seconds per wall-clock second.
// Both with the replay recorder paused (replay:0) and recording as in play (replay:1).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "BesideBare.h"
#include "HeadlessRun.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/look/VkCamera.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/flow/VkIntro.h"
#include "game/core/items/VkCostumeData.h"
#include "game/core/items/VkWeaponData.h"
#include "game/core/saves/VkGameOptions.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/services/VkServiceManager.h"
#include "game/levels/VkEndlessGameLogic.h"
#include "game/levels/VkEnemy.h"
#include "game/menus/screens/VkIntroScreen.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/DataPath.h"
#include "platform/physics/Physics2D.h"
#include "platform/services/FrameRecorder.h"

namespace {

constexpr float kStep = vkbench::kRoundStep;

class LevelRun : public vkbench::HeadlessRun {
 public:
  LevelRun(uint64_t pSeed, int pLevel) : HeadlessRun(pSeed) {
    for (const char* t :
         {"templates/core/settings.json", "templates/core/game_options.json", "templates/core/game_save.json",
          "templates/core/loading_screen.json", "templates/core/music_manager.json"})
      if (auto made = Resources::Load<Template>(t)) Instantiate(*made);
    VkGameOptions::Instance()->Init();
    VkGameSave::Instance()->Init();
    VkServiceManager::Instance()->Reset();
    VkServiceManager::Instance()->InitUser();
    VkServiceManager::Instance()->InitServices();
    VkGameManager* gm = VkGameManager::Instance();
    gm->ResetPlayerData();
    gm->SetPlayerColorIndex(0);
    gm->PlayerData[0].CostumeData = Resources::Load<VkCostumeData>("data/items/costumes/knight.json");
    gm->WeaponData[0] = Resources::Load<VkWeaponData>("data/items/weapons/blaster.json");
    gm->LaunchCoopLevel(LevelAsset(pLevel), Resources::Load<Template>("templates/levels/level_logic.json"), pLevel);
    if (!Until([] {
          auto* intro = Find<VkCoopIntroScreen>();
          return intro && intro->_startButton && intro->_startButton->IsInteractable();
        })) {
      _error = "the level's intro never shows";
      return;
    }
    Find<VkCoopIntroScreen>()->_startButton->Press();
    if (!Until([] { return Logic() && Logic()->IsPlaying(); })) _error = "the level never starts";
  }
  static VkEndlessGameLogic* Logic() { return Find<VkEndlessGameLogic>(); }
  // The replay recorder keeps its frames, or is paused (the game then draws nothing headless).
  static void KeepReplay(bool pValue) {
    VkCamera* camera = VkGameManager::Instance()->Camera();
    if (FrameRecorder* recorder = camera ? camera->Recorder.Get() : nullptr; recorder && !pValue) recorder->Pause();
  }
  static VkPlayer* Fighter() { return VkGameManager::Instance()->Players()[0].Get(); }
  static std::shared_ptr<VkEndlessLevelData> LevelAsset(int pLevel) {
    char path[64];
    std::snprintf(path, sizeof path, "data/levels/level_%02d.json", pLevel);
    return Resources::LoadData<VkEndlessLevelData>(path);
  }
  // Kills every enemy in the arena with a hit of the fighter.
  static void KillAll() {
    std::vector<VkEnemy*> found;
    for (int i = 0; i < SceneManager::SceneCount(); ++i)
      for (GameObject* root : SceneManager::GetSceneAt(i)->Roots()) {
        found.clear();
        root->GetComponentsInChildren<VkEnemy>(found, false);
        for (VkEnemy* e : found)
          if (e->State() != E_CharacterState::Dead) e->Touch(Fighter(), 1, true, E_DeathType::Bullet, std::string());
      }
  }
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A level's last wave step, reached by clearing the waves before it; false when it never came.
bool ToLastWaveStep(VkEndlessGameLogic* pLogic, int pStep) {
  int frames = 0;
  return LevelRun::Until([&] {
    if (++frames % 10 == 0) LevelRun::KillAll();
    return pLogic->DifficultyIndex() == pStep;
  });
}

void BM_LevelLargestWaveFrameVsBareBox2D(benchmark::State& state) {
  LevelRun run(3, 10);
  if (!run.Ok()) {
    state.SkipWithError(run.Error());
    return;
  }
  VkPlayer* fighter = LevelRun::Fighter();
  fighter->SetIsInvincible(true);
  LevelRun::KeepReplay(state.range(0) != 0);
  VkEndlessGameLogic* logic = LevelRun::Logic();
  // Cleared wave by wave up to the last step, then left to fill with its patterns.
  if (!ToLastWaveStep(logic, 3)) {
    state.SkipWithError("the last wave step never came");
    return;
  }
  MirrorWorld bare(*Physics2D::World());
  for (int i = 0; i < 1500; ++i) Engine::Frame();
  state.counters["wave"] = logic->WaveNumber();
  state.counters["enemies"] = logic->EnemiesInArena();
  vkbench::TimeBesideBare(
      state, bare, kStep, [] { Engine::Frame(); }, [] {});
}
BENCHMARK(BM_LevelLargestWaveFrameVsBareBox2D)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("replay")
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

void BM_LevelModeLargestWaveFrameVsBareBox2D(benchmark::State& state) {
  int level = static_cast<int>(state.range(0));
  LevelRun run(5, level);
  if (!run.Ok()) {
    state.SkipWithError(run.Error());
    return;
  }
  VkPlayer* fighter = LevelRun::Fighter();
  fighter->SetIsInvincible(true);
  LevelRun::KeepReplay(false);
  VkEndlessGameLogic* logic = LevelRun::Logic();
  int last = static_cast<int>(LevelRun::LevelAsset(level)->Level()->Waves().size()) - 1;
  if (!ToLastWaveStep(logic, last)) {
    state.SkipWithError("the last wave step never came");
    return;
  }
  // The step's patterns and the modes' hazards in the arena, the pools grown.
  MirrorWorld bare(*Physics2D::World());
  for (int i = 0; i < 1500; ++i) Engine::Frame();
  state.counters["modes"] = static_cast<double>(logic->GameModes().size());
  state.counters["enemies"] = logic->EnemiesInArena();
  vkbench::TimeBesideBare(
      state, bare, kStep, [] { Engine::Frame(); }, [] {});
}
BENCHMARK(BM_LevelModeLargestWaveFrameVsBareBox2D)
    ->DenseRange(1, 10)
    ->ArgName("level")
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

void BM_LevelPlaySpeed(benchmark::State& state) {
  double play = 0, wall = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    LevelRun run(seed++, 1);
    if (!run.Ok()) {
      state.SkipWithError(run.Error());
      return;
    }
    LevelRun::KeepReplay(state.range(0) != 0);
    double start = Time::UnscaledTime();
    auto t0 = std::chrono::steady_clock::now();
    bool ended = LevelRun::Until([] { return !LevelRun::Logic() || !LevelRun::Logic()->IsPlaying(); });
    wall += Seconds(std::chrono::steady_clock::now() - t0);
    play += Time::UnscaledTime() - start;
    if (!ended) {
      state.SkipWithError("a level never ended");
      return;
    }
  }
  state.counters["play_s_per_s"] = wall > 0 ? play / wall : 0;
  state.counters["level_play_s"] = play / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LevelPlaySpeed)->Arg(0)->Arg(1)->ArgName("replay")->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
