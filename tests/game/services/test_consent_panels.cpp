/*
 * Taps through the authored consent and privacy panels and checks what they store, when they call
 * back and which addresses they open. A panel's answer goes into VkGameOptions, whose successful
 * saves are counted in writes; the privacy panel also reconfigures the registered ad service,
 * counted by CountingAds. Touches are ignored until a short focus delay after ShowPanel has
 * passed, so the tests step half a second before tapping. The callback comes one frame after
 * continue, so a step must follow that tap too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../menus/widgets/MenuFixture.h"
#include "game/core/saves/VkGameOptions.h"
#include "game/core/services/VkServiceManager.h"
#include "game/services/VkConsentPanel.h"
#include "game/services/VkPrivacySettingsPanel.h"
#include "game/services/VkUrlOpener.h"
#include "platform/device/Device.h"
#include "platform/services/Analytics.h"

namespace {

// Stands in for the ad service: no ad is ever ready, and only the calls to Configure are counted.
class CountingAds : public VkIAdService {
 public:
  int configures = 0;
  bool IsInterstitialVideoReady() override { return false; }
  bool IsRewardVideoReady() override { return false; }
  void Init() override {}
  void Configure() override { ++configures; }
  void ShowInterstitialAd() override {}
  void ShowRewardedVideoAd() override {}
};

// The authored panels over a fresh options file.
class ConsentPanels : public MenuTest {
 protected:
  // The temporary data directory is set when the fixture is constructed, so Init finds no earlier
  // options there. The save counter is attached after Init and so counts only later writes.
  void SetUp() override {
    MenuTest::SetUp();
    Analytics::SetFolder(dir.string());
    Resources::SetContentRoot(VK_CONTENT_DIR);
    options = GameObject::Create("GameOptions")->AddComponent<VkGameOptions>();
    options->Init();
    options->OnSaveSucceed.Add([this] { ++writes; });
    // The manager is shared between tests, so it is emptied before this fixture's service is
    // registered.
    VkServiceManager::Instance()->Reset();
    VkServiceManager::Instance()->RegisterAdService(ads);
  }
  // The manager and the analytics folder outlive the fixture, so both are reset before the
  // temporary directory is removed.
  void TearDown() override {
    VkServiceManager::Instance()->Reset();
    Analytics::SetFolder({});
    MenuTest::TearDown();
  }
  // Also checks what both panels share: they are authored inactive, and sorted at 100 or above.
  // Returns null when the root has no T, which the callers assert against.
  template <typename T> T* Load(const char* pPath) {
    auto t = Resources::Load<Template>(pPath);
    EXPECT_NE(t, nullptr) << pPath;
    GameObject* root = Instantiate(*t);
    EXPECT_FALSE(root->ActiveSelf()) << pPath;
    EXPECT_GE(root->GetComponent<Canvas>()->SortOrder, 100) << pPath;
    return root->GetComponent<T>();
  }
  GameObject* Child(Component* pPanel, const char* pPath) {
    Transform* t = pPanel->GetGameObject()->GetTransform().Find(pPath);
    EXPECT_NE(t, nullptr) << pPath;
    return t->GetGameObject();
  }

  TempDataDir data;
  // Refers into data, so it has to be declared after it.
  const std::filesystem::path& dir = data.path;
  VkGameOptions* options = nullptr;
  std::shared_ptr<CountingAds> ads = std::make_shared<CountingAds>();
  int writes = 0;
};

TEST_F(ConsentPanels, ConsentContinuesOnlyOnceTickedAndCallsBackOnceAFrameLater) {
  LogCapture log;
  // Consent starts as given, so that its clearing by ShowPanel can be seen.
  options->SetGaveConsent(true);
  auto* panel = Load<VkConsentPanel>("templates/services/consent_panel.json");
  ASSERT_NE(panel, nullptr);
  GameObject* agree = Child(panel, "Box/Agree");
  GameObject* cont = Child(panel, "Box/Continue");
  int calls = 0;

  // Opened again from the options: the stored consent is cleared and written at once.
  panel->ShowPanel([&] { ++calls; });
  EXPECT_FALSE(options->GaveConsent());
  EXPECT_EQ(writes, 1);
  EXPECT_TRUE(panel->GetGameObject()->ActiveSelf());

  // Touches wait for the focus delay in real time, even with the game time stopped.
  Time::SetTimeScale(0);
  Tap(0, agree);
  EXPECT_FALSE(panel->_agreeCheckBox->IsOn()) << "a touch during the focus delay";
  h.StepSeconds(0.5);
  EXPECT_TRUE(panel->TakesTouches());
  Time::SetTimeScale(1);

  Tap(0, cont);
  // Calls the handler directly as well: the missing tick must stop it there, not only through the
  // button being disabled.
  panel->HandleValidate();
  h.Step();
  EXPECT_EQ(calls, 0) << "continue waits for the tick";
  EXPECT_FALSE(options->GaveConsent());

  Sounds();
  // Ends ticked, which the continue below needs. The middle step shows that unticking disables
  // continue again.
  for (bool on : {true, false, true}) {
    Tap(0, agree);
    EXPECT_EQ(panel->_agreeCheckBox->IsOn(), on);
    EXPECT_EQ(panel->_continueButton->Interactable(), on);
    EXPECT_EQ(Sounds(), Strings{"choose"}) << on;
  }

  Tap(0, cont);
  // Touches stop at once, although the panel stays active until the callback a frame later.
  EXPECT_FALSE(panel->TakesTouches());
  EXPECT_TRUE(options->GaveConsent());
  // One write for the clearing and one for the answer; the ticks in between wrote nothing.
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(calls, 0) << "the callback waits one frame";
  h.Step();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
  h.Step(5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ConsentPanels, PrivacyStoresTheAnswerAndReconfiguresAdvertising) {
  LogCapture log;
  auto* panel = Load<VkPrivacySettingsPanel>("templates/services/privacy_panel.json");
  ASSERT_NE(panel, nullptr);
  GameObject* box = Child(panel, "Box/AdAgree");
  GameObject* cont = Child(panel, "Box/Continue");
  int calls = 0;

  // Never answered: ticked by default; continue as it stands stores both keys.
  panel->ShowPanel([&] { ++calls; });
  EXPECT_TRUE(panel->_adAgreeCheckBox->IsOn());
  h.StepSeconds(0.5);
  Tap(0, cont);
  h.Step();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(options->HaseAskedForPrivacy());
  EXPECT_TRUE(options->AdGDPR());
  EXPECT_EQ(ads->configures, 1);
  // Two keys are stored with a single write.
  EXPECT_EQ(writes, 1);

  // Opened again: the stored answer shows, and unticking it refuses personalised ads.
  panel->ShowPanel([&] { calls += 10; });
  h.StepSeconds(0.5);
  Tap(0, box);
  EXPECT_FALSE(panel->_adAgreeCheckBox->IsOn());
  Tap(0, cont);
  h.Step();
  // 1 from the first callback and 10 from the second. Had the first been kept and run again, this
  // would read 12.
  EXPECT_EQ(calls, 11);
  EXPECT_FALSE(options->AdGDPR());
  EXPECT_EQ(ads->configures, 2);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ConsentPanels, PrivacyPageOpensOnlyAWebAddressAndTouchesComeBack) {
  auto* panel = Load<VkPrivacySettingsPanel>("templates/services/privacy_panel.json");
  ASSERT_NE(panel, nullptr);
  panel->ShowPanel(nullptr);
  h.StepSeconds(0.5);
  struct Case {
    const char* settings;
    const char* opened;
  };
  // No address set, an address of another scheme, and a web address: only the last may be opened.
  for (Case c : {Case{R"({})", ""}, Case{R"({"privacyUrl": "file:///etc/passwd"})", ""},
                 Case{R"({"privacyUrl": "https://example.test/privacy"})", "https://example.test/privacy"}}) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // tap. It changes while the panel is open, so the address has to be read at the tap.
    std::ofstream(dir / "services.json") << c.settings;
    // The last opened address is never cleared, so an unchanged value counts as nothing opened.
    std::string before = Device::LastOpenedURL();
    Tap(0, Child(panel, "Box/PrivacyPage"));
    EXPECT_TRUE(panel->TakesTouches()) << c.settings;
    EXPECT_EQ(Device::LastOpenedURL() == before ? std::string() : Device::LastOpenedURL(), c.opened) << c.settings;
  }
}

TEST_F(ConsentPanels, UrlLabelsOpenTheirAuthoredWebAddresses) {
  auto* panel = Load<VkConsentPanel>("templates/services/consent_panel.json");
  ASSERT_NE(panel, nullptr);
  panel->ShowPanel(nullptr);
  h.StepSeconds(0.5);
  for (const char* path : {"Box/Terms", "Box/Policy"}) {
    GameObject* link = Child(panel, path);
    const std::string& url = link->GetComponent<VkUrlOpener>()->_url;
    // rfind from position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(url.rfind("https://", 0), 0u) << path;
    Tap(0, link);
    EXPECT_EQ(Device::LastOpenedURL(), url) << path;
  }
}

}  // namespace
