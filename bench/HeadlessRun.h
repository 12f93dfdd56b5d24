#pragma once
// What a benchmark of a level needs first: a fresh headless world on the virtual clock at the game's
// cadence (60 frames a second, 50 fixed steps), seeded, with the content and a data folder of its own
// (removed with it); and frames until a condition.
#include <cstdint>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "BesideBare.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/flow/VkIntro.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/DataPath.h"

namespace vkbench {

constexpr float kRoundStep = 0.02f;  // the game's fixed step
constexpr int kRoundMaxFrames = 60 * 60 * 10;

class HeadlessRun {
 public:
  explicit HeadlessRun(uint64_t pSeed) {
    Log::SetLevel(LogLevel::Error);
    Engine::Init(GameCadence());
    Engine::ResetWorld();
    Random::Seed(pSeed);
    Resources::SetContentRoot(VK_CONTENT_DIR);
    SceneManager::LoadBuildSettings();
    char tmpl[] = "/tmp/vk-bench-run-XXXXXX";
    _dir = mkdtemp(tmpl) ? tmpl : "";
    if (!_dir.empty()) DataPath::Set(_dir);
    VkIntro::PrepareDirectStart();
  }
  ~HeadlessRun() {
    VkGameManager::Instance()->GameLogicPrefab.reset();
    Engine::ResetWorld();
    std::error_code ec;
    if (!_dir.empty()) std::filesystem::remove_all(_dir, ec);
    DataPath::Reset();
  }
  HeadlessRun(const HeadlessRun&) = delete;
  HeadlessRun& operator=(const HeadlessRun&) = delete;

  bool Ok() const { return _error.empty(); }
  const char* Error() const { return _error.c_str(); }

  template <typename F> static bool Until(F pDone) {
    for (int i = 0; i < kRoundMaxFrames; ++i) {
      if (pDone()) return true;
      Engine::Frame();
    }
    return pDone();
  }
  // The first component of the type in the loaded scenes, active or not.
  template <typename T> static T* Find() {
    for (int i = 0; i < SceneManager::SceneCount(); ++i)
      for (GameObject* root : SceneManager::GetSceneAt(i)->Roots())
        if (T* c = root->GetComponentInChildren<T>(true)) return c;
    return nullptr;
  }

 protected:
  std::string _error;

 private:
  std::string _dir;
};

}  // namespace vkbench
