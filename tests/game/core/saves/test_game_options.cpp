/*
 * Runs VkGameOptions against a real file in the test's data directory and checks what is stored,
 * what is applied and which events are raised. A test starts the options, changes values by setter
 * or raw key, and then reads the file, the mixer or the screen. Ending the run and starting again
 * shows what survives. Frame rate, default language, mixer and current language are shared by the
 * whole process, so they are reset between tests.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../SaveFixture.h"
#include "engine/MnLocalizationData.h"
#include "engine/ui/MnLocalization.h"
#include "engine/ui/MnScreenManager.h"
#include "game/core/saves/VkGameOptions.h"
#include "platform/device/Screen.h"

namespace {

// A level of the game's mixer, where the options write when no groups are authored.
float Level(const char* pParameter) {
  float v = 1;
  EXPECT_TRUE(AudioMixer::Main()->GetFloat(pParameter, v)) << pParameter;
  return v;
}

class GameOptionsTest : public DataDirTest {
 protected:
  // The values put back here outlive a single test. The frame rate is set to -1 so that a later 60
  // shows that Init applied it.
  void SetUp() override {
    DataDirTest::SetUp();
    Screen::SetTargetFrameRate(-1);
    VkGameOptions::DefaultLanguage = 0;
    AudioMixer::ResetMain();
  }
  // The listeners are added before Init because Init itself loads or writes the file and raises
  // events while doing so; added later, they would miss the first entries of the list.
  VkGameOptions* Start() {
    auto* o = Spawn<VkGameOptions>("GameOptions");
    o->OnLoaded.Add([this](MorvinEngine::Game::E_LoadResult r) {
      events.push_back(r == MorvinEngine::Game::E_LoadResult::Ok ? "Loaded(Ok)" : "Loaded(Error)");
    });
    o->OnBeginSave.Add([this] { events.push_back("Begin"); });
    o->OnSaveSucceed.Add([this] { events.push_back("Succeed"); });
    o->OnSaveFailed.Add([this] { events.push_back("Failed"); });
    o->Init();
    return o;
  }
  std::vector<std::string> events;
};

}  // namespace

TEST_F(GameOptionsTest, FirstStartWritesTheDefaultVolumesAndEveryKeyReadsItsDefault) {
  VkGameOptions::DefaultLanguage = 1;
  VkGameOptions* o = Start();
  EXPECT_EQ(events, (std::vector<std::string>{"Succeed"}));
  EXPECT_EQ(Screen::TargetFrameRate(), 60);
  {
    // Read before any getter is called, while the file holds just the two volumes that the first
    // start wrote.
    SaveFile f(File("options"));
    ASSERT_TRUE(f.read);
    ASSERT_EQ(f.floats.Count(), 2u);
    EXPECT_EQ(*f.floats.Find("MVOL"), 1.0f);
    EXPECT_EQ(*f.floats.Find("SVOL"), 1.0f);
    EXPECT_EQ(f.ints.Count() + f.bools.Count() + f.strings.Count(), 0u);
  }
  // A getter stores its default when the key is missing, so these reads are what put SNZ, LNG, AKP
  // and GDAD into the file saved below. LNG becomes 1 because DefaultLanguage was set to 1 before
  // the start.
  EXPECT_EQ(o->ScreenSize(), 1.0f);
  EXPECT_EQ(o->Lang(), 1);
  EXPECT_FALSE(o->GaveConsent());
  EXPECT_FALSE(o->HaseAskedForPrivacy());
  EXPECT_TRUE(o->AdGDPR());
  EXPECT_FALSE(o->GraphicSettings.PostFxs());
  o->SetGaveConsent(true);
  o->Save(true);

  SaveFile f(File("options"));
  ASSERT_TRUE(f.read);
  EXPECT_EQ(*f.floats.Find("SNZ"), 1.0f);
  EXPECT_EQ(*f.ints.Find("LNG"), 1);
  EXPECT_EQ(*f.bools.Find("CST"), true);
  EXPECT_EQ(*f.bools.Find("AKP"), false);
  EXPECT_EQ(*f.bools.Find("GDAD"), true);
  EndRun(o);

  events.clear();
  VkGameOptions* again = Start();
  EXPECT_EQ(events, (std::vector<std::string>{"Loaded(Ok)"}));
  EXPECT_TRUE(again->GaveConsent());
  EXPECT_EQ(again->AudioSettings(), VkAudioSettings(1, 1));
}

TEST_F(GameOptionsTest, StoredVolumesAreAppliedAsMixerLevels) {
  VkGameOptions* o = Start();
  // Raw keys change the stored values without going through SaveAudioSettings, so the levels
  // checked after the restart come from what Init applies.
  o->SetFloat("MVOL", 0);
  o->SetFloat("SVOL", 0.5f);
  o->Save(false);
  EndRun(o);
  Screen::SetTargetFrameRate(-1);

  VkGameOptions* again = Start();
  EXPECT_EQ(Screen::TargetFrameRate(), 60);
  EXPECT_EQ(again->AudioSettings(), VkAudioSettings(0, 0.5f));
  EXPECT_EQ(Level("MusicVolume"), -80.0f);
  EXPECT_FLOAT_EQ(Level("SfxVolume"), -33.0f);
  EXPECT_FLOAT_EQ(Level("UIVolume"), -33.0f);
}

TEST(AudioSettingsLevels, MuteAtZeroElseLinearInDecibels) {
  struct Case {
    float volume, music, sfx;
  };
  // Exactly 0 mutes to -80. Other volumes are clamped to 0..1 and run from -56 up to -5 for music
  // or -10 for effects: 0.5 gives -56 + 51 * 0.5 = -30.5 and -56 + 46 * 0.5 = -33. So -1 ends at
  // -56, not at the mute level, and 2 reads like 1.
  const Case cases[] = {{0, -80, -80}, {1, -5, -10},   {0.5f, -30.5f, -33},
                        {2, -5, -10},  {-1, -56, -56}, {0.001f, -55.949f, -55.954f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(VkAudioSettings::MusicLevel(c.volume), c.music, 1e-3) << c.volume;
    EXPECT_NEAR(VkAudioSettings::SfxLevel(c.volume), c.sfx, 1e-3) << c.volume;
  }
}

TEST_F(GameOptionsTest, SaveAudioSettingsWritesOnlyChangesButAlwaysApplies) {
  VkGameOptions* o = Start();
  events.clear();
  // The first start already stored 1 and 1, so nothing is written and no event is raised, yet the
  // mixer still gets its levels.
  o->SaveAudioSettings(VkAudioSettings(1, 1));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Level("MusicVolume"), -5.0f);

  o->SaveAudioSettings(VkAudioSettings(0.5f, 0));
  EXPECT_EQ(events, (std::vector<std::string>{"Begin", "Succeed"}));
  EXPECT_FLOAT_EQ(Level("MusicVolume"), -30.5f);
  EXPECT_EQ(Level("SfxVolume"), -80.0f);
  EXPECT_EQ(Level("UIVolume"), -80.0f);
  SaveFile f(File("options"));
  EXPECT_EQ(*f.floats.Find("MVOL"), 0.5f);
  EXPECT_EQ(*f.floats.Find("SVOL"), 0.0f);
}

TEST_F(GameOptionsTest, UnreadableFileStartsWithDefaultsApplied) {
  { std::ofstream(File("options"), std::ios::binary) << "not a save file"; }
  VkGameOptions* o = Start();
  EXPECT_EQ(events, (std::vector<std::string>{"Loaded(Error)"}));
  // The error is told to the OnLoaded listeners during Init; once the defaults are in place,
  // LoadResult reads Ok.
  EXPECT_EQ(o->LoadResult(), MorvinEngine::Game::E_LoadResult::Ok);
  EXPECT_EQ(Screen::TargetFrameRate(), 60);
  EXPECT_EQ(o->AudioSettings(), VkAudioSettings(1, 1));
  EXPECT_FALSE(o->GaveConsent());
}

TEST_F(GameOptionsTest, StoredLanguageIsCheckedAgainstTheList) {
  VkGameOptions* o = Start();
  struct Case {
    int stored, defaultLanguage, count, expected;
  };
  // The stored index wins if it lies inside the list, then the default, then 0: 5 of 2 with
  // default 1 gives 1, but with default 7 gives 0. An empty list has no valid index and gives -1.
  const Case cases[] = {{1, 0, 2, 1}, {5, 1, 2, 1}, {-1, 1, 2, 1}, {5, 7, 2, 0}, {0, 0, 0, -1}, {3, 0, 4, 3}};
  for (const auto& c : cases) {
    o->SetLang(c.stored);
    VkGameOptions::DefaultLanguage = c.defaultLanguage;
    EXPECT_EQ(o->LangIndex(c.count), c.expected) << "LNG " << c.stored << " of " << c.count;
  }
}

TEST_F(GameOptionsTest, ScreenSizeTellsTheLayout) {
  VkGameOptions* o = Start();
  std::vector<std::string> order;
  o->OnScreenSizeChanged.Add([&] { order.push_back("options"); });
  MorvinEngine::UI::MnScreenManager::Instance()->OnScreenChanged().Add([&] { order.push_back("screen"); });
  o->SetScreenSize(0.9f);
  EXPECT_EQ(o->ScreenSize(), 0.9f);
  EXPECT_EQ(order, (std::vector<std::string>{"options", "screen"}));
}

TEST_F(GameOptionsTest, GraphicsOptionNeverTurnsPostEffectsOn) {
  VkGameOptions* o = Start();
  o->SetBool("PFX", true);
  EXPECT_FALSE(VkGraphicSettings::Load(*o).PostFxs());
  VkGraphicSettings g(true);
  g.SetPostFxs(true);
  EXPECT_FALSE(g.PostFxs());
  g.Save(*o);
  // The fallback is the opposite of the expected value, so false can only come from a stored key.
  EXPECT_FALSE(o->GetBool("PFX", true));
  std::vector<bool> told;
  // The event is static and the listener refers to a local vector, so it has to be removed before
  // the test ends.
  auto id = VkGraphicSettings::OnEnablePostFxs.Add([&](bool on) { told.push_back(on); });
  o->SaveGraphicsSettings(g);
  VkGraphicSettings::OnEnablePostFxs.Remove(id);
  EXPECT_EQ(told, (std::vector<bool>{false}));
  // Reading PFX when it is missing stores true.
  VkGameOptions* fresh = o;
  fresh->Reset();
  VkGraphicSettings::Load(*fresh);
  EXPECT_TRUE(fresh->GetBool("PFX", false));
}

TEST_F(GameOptionsTest, StoredLanguageBecomesCurrentOnlyWhenItIsAnIndexOfTheList) {
  using MorvinEngine::MnLanguageData;
  using MorvinEngine::UI::MnLocalization;
  VkGameOptions* o = Start();
  MorvinEngine::MnLocalizationData data;
  auto english = std::make_shared<MnLanguageData>();
  auto french = std::make_shared<MnLanguageData>();
  data.MutableAllLangs() = {english, french};
  // The current language is shared by all tests, so it is cleared here and again at the end.
  MnLocalization::Instance()->Reset();

  o->SetLang(1);
  EXPECT_TRUE(o->ApplyLanguage(data));
  EXPECT_EQ(MnLocalization::Instance()->CurrentLang(), french);
  // An index from the file outside the list falls back to the default language.
  o->SetLang(9);
  VkGameOptions::DefaultLanguage = 0;
  EXPECT_TRUE(o->ApplyLanguage(data));
  EXPECT_EQ(MnLocalization::Instance()->CurrentLang(), english);
  MorvinEngine::MnLocalizationData none;
  // With an empty list there is nothing to load, so the call returns false and the language chosen
  // before stays current.
  EXPECT_FALSE(o->ApplyLanguage(none));
  EXPECT_EQ(MnLocalization::Instance()->CurrentLang(), english);
  MnLocalization::Instance()->Reset();
}
