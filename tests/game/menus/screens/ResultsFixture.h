#pragma once
// The screens after a versus round, headless on the virtual clock: the settings and the progress
// save of the boot scene in a data directory of the test's own, a rewarded-video service the test
// answers by hand, and the authored templates.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../widgets/MenuFixture.h"
#include "engine/ui/MnLocalization.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/services/VkServiceManager.h"
#include "game/core/settings/VkSettings.h"
#include "platform/services/Analytics.h"

namespace vktest {

// A rewarded video that reports only when the test says so.
class ManualAdService : public VkIAdService {
 public:
  bool ready = true;
  int shown = 0;
  bool IsInterstitialVideoReady() override { return false; }
  bool IsRewardVideoReady() override { return ready; }
  void Init() override {}
  void Configure() override {}
  void ShowInterstitialAd() override {}
  void ShowRewardedVideoAd() override { ++shown; }
  void Grant(bool pSuccess, int pAmount) { OnRewardGranted.Invoke(pSuccess, pAmount); }
};

class ResultsTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    Resources::SetContentRoot(VK_CONTENT_DIR);
    Analytics::SetFolder(data.path.string());
    for (const char* t : {"templates/core/settings.json", "templates/core/game_save.json"}) {
      auto made = Resources::Load<Template>(t);
      ASSERT_NE(made, nullptr) << t;
      Instantiate(*made);
    }
    settings = VkSettings::Instance();
    save = VkGameSave::Instance();
    ASSERT_TRUE(settings && save);
    save->Init();
    ads = std::make_shared<ManualAdService>();
    VkServiceManager::Instance()->Reset();
    VkServiceManager::Instance()->SetAdService(ads);
    auto* loc = MorvinEngine::UI::MnLocalization::Instance();
    loc->Reset();
    loc->LoadLanguage(Resources::Load<MorvinEngine::MnLanguageData>("localization/english.json"));
  }
  void TearDown() override {
    Engine::ResetWorld();
    VkServiceManager::Instance()->Reset();
    MorvinEngine::UI::MnLocalization::Instance()->Reset();
    Analytics::SetFolder({});
    MenuTest::TearDown();
  }

  template <typename T> T* Make(const std::string& pTemplate) {
    auto t = Resources::Load<Template>(pTemplate);
    EXPECT_NE(t, nullptr) << pTemplate;
    GameObject* made = t ? Instantiate(*t) : nullptr;
    return made ? made->GetComponentInChildren<T>(true) : nullptr;
  }
  // Lines of the analytics log that name the event.
  int AnalyticsCount(const std::string& pEvent) const {
    std::ifstream in(Analytics::LogPath());
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(pEvent) != std::string::npos;
    return n;
  }
  // The purse as the progress file holds it.
  int StoredCoins() {
    save->Load();
    return save->Coins();
  }

  TempDataDir data;
  VkSettings* settings = nullptr;
  VkGameSave* save = nullptr;
  std::shared_ptr<ManualAdService> ads;
};

}  // namespace vktest
