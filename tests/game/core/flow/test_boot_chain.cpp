#include <string>

#include "../BootFixture.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/saves/VkGameSaveNotification.h"
#include "game/core/flow/VkLoader.h"
#include "game/core/audio/VkMusicManager.h"
#include "game/services/VkConsentPanel.h"
#include "game/services/VkPrivacySettingsPanel.h"
#include "game/menus/widgets/VkNotificationPanel.h"
#include "platform/ui/Canvas.h"

namespace {

class BootChainTest : public BootTest {
 protected:
  template <typename TPanel> TPanel* WaitForPanel() {
    TPanel* panel = nullptr;
    StepUntil([&] { return (panel = Find<TPanel>()) && panel->TakesTouches(); });
    return panel;
  }
  // The loader's notification panel that is showing, if any.
  VkNotificationPanel* ShownNotification() { return Find<VkNotificationPanel>(); }
  VkNotificationPanel* WaitForNotification() {
    StepUntil([&] { return ShownNotification() != nullptr; });
    h.Step(20);  // its appearing animation
    return ShownNotification();
  }
  void AnswerConsentAndPrivacy() {
    auto* consent = WaitForPanel<VkConsentPanel>();
    ASSERT_NE(consent, nullptr) << "the consent panel shows";
    EXPECT_GE(consent->GetComponent<Canvas>()->SortOrder, 100) << "over the loading screen";
    Tap(consent->_agreeCheckBox->GetGameObject());
    Tap(consent->_continueButton->GetGameObject());
    auto* privacy = WaitForPanel<VkPrivacySettingsPanel>();
    ASSERT_NE(privacy, nullptr) << "the privacy panel follows";
    Tap(privacy->_continueButton->GetGameObject());
  }
  static std::string Label(const Ref<::Label>& pLabel) { return pLabel ? pLabel->Text : "<none>"; }
};

}  // namespace

// A first install: no file, so no notification; consent, then privacy, then the intro.
TEST_F(BootChainTest, FirstInstallAsksConsentAndPrivacyWritesBothFilesAndPlaysTheIntro) {
  LogCapture log;
  Boot();
  AnswerConsentAndPrivacy();
  ASSERT_TRUE(StepUntil([] { return SceneIs("Intro"); })) << "the intro cinematic loads";
  EXPECT_EQ(ShownNotification(), nullptr);

  SaveFile options(File("options"));
  ASSERT_TRUE(options.read);
  EXPECT_TRUE(*options.bools.Find("CST"));
  EXPECT_TRUE(*options.bools.Find("AKP"));
  SaveFile progress(File("progress"));
  EXPECT_TRUE(progress.read);

  // The run can be followed from its log: each scene and each panel.
  for (const char* line :
       {"Scene loaded: Boot", "Scene loaded: Loader", "consent panel", "privacy panel", "Scene loaded: Intro"})
    EXPECT_TRUE(log.Contains(line)) << line;
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Both files valid and answered: no panel at all, and the menu opens with the theme from its start.
TEST_F(BootChainTest, LaterStartShowsNoPanelAndOpensTheMenuWithTheThemeFromTheStart) {
  WriteAnsweredOptions();
  WriteProgress(Device::UniqueIdentifier());
  LogCapture log;
  Boot();
  float themeStart = -1;
  bool sawPanel = false;
  ASSERT_TRUE(StepUntil([&] {
    AudioSource* theme = VkMusicManager::Instance()->MainTheme->Audio();
    if (themeStart < 0 && theme->IsPlaying()) themeStart = theme->Time();
    sawPanel |= Find<VkConsentPanelBase>() != nullptr || ShownNotification() != nullptr;
    return SceneIs("Menu");
  }));
  EXPECT_FALSE(sawPanel);
  EXPECT_GE(themeStart, 0) << "the loader starts the main theme";
  EXPECT_LT(themeStart, 0.1f);
  EXPECT_EQ(VkGameSave::Instance()->Coins(), 42);
  // The notifications outlive the loader and now show the writes.
  VkGameManager* manager = VkGameManager::Instance();
  ASSERT_NE(manager->GameSaveNotification.Get(), nullptr);
  EXPECT_TRUE(manager->GameSaveNotification->DisplayNotifications());
  EXPECT_TRUE(manager->GameSettingsNotification->DisplayNotifications());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// An unreadable options file: its notification with the loader's texts, then defaults, so the
// consent and privacy panels follow once it is closed.
TEST_F(BootChainTest, UnreadableOptionsShowTheirNotificationThenGoOnWithDefaults) {
  WriteBytes("options", "not a save file at all");
  WriteProgress(Device::UniqueIdentifier());
  Boot();
  VkNotificationPanel* panel = WaitForNotification();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetGameObject()->name, "SettingsNotificationPanel");
  EXPECT_EQ(Label(panel->_titleLabel), "Options could not be read");
  EXPECT_EQ(Label(panel->_messageLabel), "Your options were reset to their defaults.");
  EXPECT_GE(panel->GetComponent<Canvas>()->SortOrder, 100);
  h.Step(20);
  EXPECT_EQ(Find<VkConsentPanelBase>(), nullptr) << "the chain waits for the panel";

  Tap(panel->_continueButton->GetGameObject());
  AnswerConsentAndPrivacy();
  ASSERT_TRUE(StepUntil([] { return SceneIs("Menu"); }));
  EXPECT_EQ(VkGameOptions::Instance()->AudioSettings().MusicVolume, 1);
  SaveFile options(File("options"));
  EXPECT_TRUE(options.read) << "the options were written anew";
}

// Progress written on another device is set aside, never destroyed: its notification, a rewrite
// for this device, and the intro again since the first-launch flag went with it. Each such start
// keeps its own copy.
TEST_F(BootChainTest, ProgressFromAnotherDeviceIsKeptAsideReportedAndRewritten) {
  WriteAnsweredOptions();
  std::filesystem::create_directory(File("progress").string() + ".other-device");  // a name already taken
  WriteProgress("another-device");
  Boot();
  VkNotificationPanel* panel = WaitForNotification();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetGameObject()->name, "ProgressionNotificationPanel");
  EXPECT_EQ(Label(panel->_titleLabel), "Progress could not be read");
  EXPECT_EQ(Label(panel->_messageLabel), "Your progress was reset and starts anew.");

  SaveFile progress(File("progress"));
  ASSERT_TRUE(progress.read);
  const auto* owner = progress.strings.Find("DID");
  EXPECT_TRUE(!owner || *owner == Device::UniqueIdentifier()) << "no longer another device's";
  EXPECT_EQ(progress.ints.Find("CNS"), nullptr) << "the old progress is not this device's";
  SaveFile kept(File("progress").string() + ".other-device.1");
  ASSERT_TRUE(kept.read) << "the old progress is kept aside";
  ASSERT_TRUE(kept.ints.Find("CNS") && kept.strings.Find("DID"));
  EXPECT_EQ(*kept.ints.Find("CNS"), 420);
  EXPECT_EQ(kept.strings.Find("DID")->value_or(""), "another-device");

  Tap(panel->_continueButton->GetGameObject());
  EXPECT_TRUE(StepUntil([] { return SceneIs("Intro"); }));
}

// The stored language applies; one outside the list takes the system's language instead.
TEST_F(BootChainTest, StoredLanguageAppliesAndOneOutsideTheListFallsBackToTheSystemLanguage) {
  struct Case {
    int stored;
    const char* title;
  };
  for (Case c :
       {Case{0, "Main menu"}, Case{1, "Menu principal"}, Case{7, "Menu principal"}, Case{-1, "Menu principal"}}) {
    SCOPED_TRACE(c.stored);
    NewRun();
    Device::SetSystemLanguageCode("fr");
    WriteAnsweredOptions(c.stored);
    WriteProgress(Device::UniqueIdentifier());
    Boot();
    ASSERT_TRUE(StepUntil([] { return SceneIs("Menu"); }));
    EXPECT_EQ(MorvinEngine::UI::MnLocalization::Instance()->Translate("MENU_TITLE"), c.title);
  }
}

// The save handler never reports Corrupted, so the test turns the first Ok into one before the
// loader hears it: the corrupted line goes before the message, under the corrupted title.
TEST_F(BootChainTest, CorruptedOptionsPutTheCorruptedLineBeforeTheMessage) {
  using MorvinEngine::Game::E_LoadResult;
  WriteAnsweredOptions();
  WriteProgress(Device::UniqueIdentifier());
  Boot();
  VkGameOptions* options = VkGameOptions::Instance();
  bool turned = false;
  options->OnLoaded.Add([&](E_LoadResult pResult) {
    if (turned || pResult != E_LoadResult::Ok) return;
    turned = true;
    options->OnLoaded(E_LoadResult::Corrupted);
  });
  VkNotificationPanel* panel = WaitForNotification();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Label(panel->_titleLabel), "Options damaged");
  EXPECT_EQ(Label(panel->_messageLabel), "The save file was damaged.\nYour options were reset to their defaults.");
}

// New files that cannot be written do not stop the chain: each notification keeps the failure.
TEST_F(BootChainTest, NewFilesThatCannotBeWrittenLetTheChainGoOn) {
  for (const char* name : {"options", "progress"})
    std::filesystem::create_directories(dir / (name + std::string(".sav.temp")));
  Boot();
  AnswerConsentAndPrivacy();
  ASSERT_TRUE(StepUntil([] { return SceneIs("Intro"); }));
  EXPECT_FALSE(std::filesystem::exists(File("options")));
  VkGameManager* manager = VkGameManager::Instance();
  EXPECT_TRUE(manager->GameSettingsNotification->LastSaveFailed());
  EXPECT_TRUE(manager->GameSaveNotification->LastSaveFailed());
}
