#pragma once
// The game's own boot scene on the virtual clock: a fresh data directory, save files written
// beforehand, and taps on whatever the chain shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Harness.h"
#include "SaveFixture.h"
#include "engine/game/MnGameSaveCodec.h"
#include "engine/ui/MnLocalization.h"
#include "game/core/saves/VkGameOptions.h"
#include "game/core/flow/VkIntro.h"
#include "game/core/services/VkServiceManager.h"
#include "platform/device/DataPath.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/services/AdClient.h"
#include "platform/services/GameServices.h"
#include "platform/ui/RectTransform.h"

// The game as on its first start: the content, a fresh data directory, an English system, and the
// singletons that outlive a world as new. End undoes it all.
class FirstStart {
 public:
  void Begin() {
    char tmpl[] = "/tmp/vk-boot-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    DataPath::Set(dir.string());
    Resources::SetContentRoot(VK_CONTENT_DIR);
    ASSERT_TRUE(SceneManager::LoadBuildSettings());
    Renderer::Install();
    Renderer::SetOffscreenSize(640, 360);
    Device::SetSystemLanguageCode("en");
    MorvinEngine::UI::MnLocalization::Instance()->Reset();
    VkServiceManager::Instance()->Reset();
    VkGameOptions::DefaultLanguage = 0;
    VkIntro::IsReadyToLaunch = false;
  }
  void End() {
    Engine::ResetWorld();
    VkServiceManager::Instance()->Reset();
    GameServices::Get().SignOut();
    AdClient::Get().Reset();
    Device::SetSystemLanguageCode("");
    Log::SetListener(nullptr);
    AtomicFile::PendingCommit::WaitAll();
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  // A save's file, once the writes begun are committed.
  std::filesystem::path File(const std::string& pName) const {
    AtomicFile::PendingCommit::WaitAll();
    return dir / (pName + ".sav");
  }

  static bool SceneIs(const std::string& pName) {
    Scene* s = SceneManager::GetActiveScene();
    return s && s->Name() == pName && SceneManager::SceneCount() == 1;
  }
  // The first live, active component of the type in any loaded scene.
  template <typename T> static T* Find() {
    std::vector<Scene*> scenes{SceneManager::PersistentScene()};
    for (int i = 0; i < SceneManager::SceneCount(); ++i) scenes.push_back(SceneManager::GetSceneAt(i));
    for (Scene* s : scenes)
      for (GameObject* root : s->Roots())
        if (T* c = root->GetComponentInChildren<T>(); c && c->GetGameObject()->ActiveInHierarchy()) return c;
    return nullptr;
  }

  std::filesystem::path dir;
};

class BootTest : public ::testing::Test, protected FirstStart {
 protected:
  void SetUp() override { Begin(); }
  // Another start of the game in the same test.
  void NewRun() {
    Engine::ResetWorld();
    VkServiceManager::Instance()->Reset();
    MorvinEngine::UI::MnLocalization::Instance()->Reset();
    VkIntro::IsReadyToLaunch = false;
    for (const char* name : {"options", "progress"}) std::filesystem::remove(File(name));
  }
  void TearDown() override { End(); }

  // A save file of the game, written as the game writes it.
  struct Tables {
    MorvinEngine::Game::MnIntTable ints;
    MorvinEngine::Game::MnFloatTable floats;
    MorvinEngine::Game::MnBoolTable bools;
    MorvinEngine::Game::MnStringTable strings;
  };
  void WriteSave(const std::string& pName, Tables& pTables) {
    auto bytes =
        MorvinEngine::Game::MnSaveCodec::Encode({pTables.ints, pTables.floats, pTables.bools, pTables.strings}, {});
    WriteBytes(pName, std::string(bytes.begin(), bytes.end()));
  }
  void WriteBytes(const std::string& pName, const std::string& pBytes) {
    std::ofstream(File(pName), std::ios::binary) << pBytes;
  }
  // Options with the consent and privacy answered; progress past the first launch, on this device.
  void WriteAnsweredOptions(int pLanguage = 0) {
    Tables t;
    t.bools.Set("CST", true);
    t.bools.Set("AKP", true);
    t.ints.Set("LNG", pLanguage);
    WriteSave("options", t);
  }
  void WriteProgress(const std::string& pDeviceId) {
    Tables t;
    t.bools.Set("FL", false);
    t.strings.Set("DID", pDeviceId);
    t.ints.Set("CNS", 420);
    WriteSave("progress", t);
  }
  void Boot() { ASSERT_NE(SceneManager::LoadSceneNow(0), nullptr); }

  // Steps until the condition holds; false after pSeconds of game time.
  bool StepUntil(const std::function<bool()>& pCondition, double pSeconds = 20) {
    for (double end = Time::UnscaledTime() + pSeconds; Time::UnscaledTime() < end; h.Step())
      if (pCondition()) return true;
    return pCondition();
  }
  // A finger down and up on the centre of the object's rectangle.
  void Tap(GameObject* pTarget) {
    Vec2 centre = RectTransform::Of(pTarget)->WorldRect().Center();
    Input::InjectTouchBegan(0, centre);
    h.Step();
    Input::InjectTouchEnded(0, centre);
    h.Step();
  }

  Harness h{0.05};
};
