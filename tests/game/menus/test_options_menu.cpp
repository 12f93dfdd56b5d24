/*
 * Drives the options menu by injected taps and checks three places for each change: the panel, the
 * running game, and the "options" save file. The tests write their saves first, then boot through
 * OpenOptions, because stored values are read on the way up. Changes apply at once but reach the
 * file on Back, so the file is read again after leaving. The volume arithmetic is tested apart,
 * with no scene.
 */
#include <string>

#include "MenuScene.h"
#include "game/core/saves/VkGameOptions.h"
#include "game/menus/VkCreditsPanel.h"

namespace {

class OptionsMenuTest : public MenuSceneTest {
 protected:
  // From the main menu up to the options.
  void OpenOptions() {
    // The options button is on the main menu, so the boot goes on past the title. HasInput is
    // asserted because the taps that follow need the panel in front.
    BootToMenu(E_MenuState::Main);
    TapAndSettle(Main()->_optionButton.Get());
    ASSERT_TRUE(Options()->HasInput());
  }
};

}  // namespace

TEST(OptionsVolumeSteps, TenthsLandExactlyOnTheBounds) {
  float v = 1;
  for (int i = 0; i < 10; ++i) v = VkOptionsMenu::StepVolume(v, -1);
  // The comparison is exact on purpose: ten float steps of 0.1 can leave a residue near 1e-7,
  // which would show a bar that is nearly empty and keep its arrow live.
  EXPECT_EQ(v, 0.0f);
  for (int i = 0; i < 10; ++i) v = VkOptionsMenu::StepVolume(v, 1);
  EXPECT_EQ(v, 1.0f);
  EXPECT_EQ(VkOptionsMenu::StepVolume(1, 1), 1.0f);
  EXPECT_EQ(VkOptionsMenu::StepVolume(0, -1), 0.0f);
  EXPECT_EQ(VkOptionsMenu::StepVolume(0.3f, -1), 0.2f);
  // A value a hair off a tenth comes back onto the tenths: 0.7000001 up one step gives exactly
  // 0.8f.
  EXPECT_EQ(VkOptionsMenu::StepVolume(0.7000001f, 1), 0.8f);
  EXPECT_NEAR(VkOptionsMenu::StepVolume(0.55f, 1), 0.65f, 1e-6f) << "a whole tenth from a volume off the tenths";
}

// Opening and leaving the options keeps stored volumes that are not tenths as they are.
TEST_F(OptionsMenuTest, StoredVolumesOffTheTenthsAreShownAndKeptAsTheyAre) {
  WriteLaterStart();
  Tables t;
  t.bools.Set("CST", true);
  t.bools.Set("AKP", true);
  t.ints.Set("LNG", 0);
  t.floats.Set("MVOL", 0.55f);
  t.floats.Set("SVOL", 0.33f);
  // Written after WriteLaterStart, so that these are the options the boot finds.
  WriteSave("options", t);
  OpenOptions();
  // 0.55 must not turn into 0.5 or 0.6 by being shown; only a tap on an arrow may change it.
  EXPECT_EQ(Options()->MusicFill(), 0.55f);
  EXPECT_EQ(Options()->SfxFill(), 0.33f);
  Back();
  SaveFile saved(File("options"));
  ASSERT_TRUE(saved.read);
  EXPECT_EQ(*saved.floats.Find("MVOL"), 0.55f);
  EXPECT_EQ(*saved.floats.Find("SVOL"), 0.33f);
}

// Both volumes and the language change at once, are written when leaving and come back on the
// next start.
TEST_F(OptionsMenuTest, VolumesAndLanguageChangeAndSurviveARestart) {
  WriteLaterStart();
  OpenOptions();
  VkOptionsMenu* o = Options();
  EXPECT_EQ(o->MusicFill(), 1);
  EXPECT_FALSE(o->_musicVolumeMore->Interactable) << "no more than full";
  // Three steps down from 1 give 0.7. Ten steps bring the effects to 0, the bound where their own
  // arrow goes dead.
  for (int i = 0; i < 3; ++i) Tap(o->_musicVolumeLess->GetGameObject());
  for (int i = 0; i < 10; ++i) Tap(o->_sfxVolumeLess->GetGameObject());
  EXPECT_EQ(o->MusicFill(), 0.7f);
  EXPECT_EQ(o->SfxFill(), 0.0f);
  EXPECT_TRUE(o->_musicVolumeMore->Interactable);
  EXPECT_FALSE(o->_sfxVolumeLess->Interactable) << "nothing below silence";
  // The effects may have no mixer group of their own; the level is then looked up on the main
  // mixer.
  AudioMixerGroup* group = VkGameOptions::Instance()->SfxMixer().get();
  AudioMixer* mixer = group ? group->Mixer() : AudioMixer::Main().get();
  ASSERT_NE(mixer, nullptr);
  float level = 0;
  ASSERT_TRUE(mixer->GetFloat(VkAudioSettings::FLOAT_SFX_VOLUME, level));
  EXPECT_EQ(level, VkAudioSettings::MUTE_VOLUME) << "heard at once";

  Tap(o->_nextLanguage->GetGameObject());
  EXPECT_EQ(o->CurrentLang(), 1);
  EXPECT_EQ(Translate("MENU_TITLE"), "Menu principal") << "the interface switches before anything is written";
  EXPECT_EQ(o->LanguageName->Text, "Français");
  // Holds when the file or the key is not there yet as well as when another language is stored;
  // Find gives null for a missing key, so it is tested before it is read.
  EXPECT_FALSE(SaveFile(File("options")).ints.Find("LNG") && *SaveFile(File("options")).ints.Find("LNG") == 1);

  Back();
  SaveFile saved(File("options"));
  ASSERT_TRUE(saved.read);
  EXPECT_EQ(*saved.floats.Find("MVOL"), 0.7f);
  EXPECT_EQ(*saved.floats.Find("SVOL"), 0.0f);
  EXPECT_EQ(*saved.ints.Find("LNG"), 1);
  EXPECT_TRUE(Main()->HasInput()) << "back on the main menu";

  Restart();
  // The panel is fetched again through Options() from here on; o was taken before the restart and
  // must not be used after it.
  OpenOptions();
  EXPECT_EQ(Options()->MusicFill(), 0.7f);
  EXPECT_EQ(Options()->SfxFill(), 0.0f);
  EXPECT_EQ(Options()->CurrentLang(), 1);
  EXPECT_EQ(Translate("MENU_TITLE"), "Menu principal");
}

// Going back writes the options even when nothing changed; the previous arrow wraps round.
TEST_F(OptionsMenuTest, LeavingWritesTheOptionsAndTheLanguageArrowsWrap) {
  WriteLaterStart();
  OpenOptions();
  // With the file gone, finding it again after Back proves that leaving wrote it. The two arrows
  // cancel out, 0 to 1 and back to 0, so the options end as they began.
  std::filesystem::remove(File("options"));
  Tap(Options()->_previousLanguage->GetGameObject());
  EXPECT_EQ(Options()->CurrentLang(), 1) << "from the first to the last";
  Tap(Options()->_nextLanguage->GetGameObject());
  EXPECT_EQ(Options()->CurrentLang(), 0) << "from the last to the first";
  Back();
  EXPECT_TRUE(SaveFile(File("options")).read);
}

// A stored language outside the list shows the start-up language, with a warning.
TEST_F(OptionsMenuTest, AStoredLanguageOutsideTheListFallsBack) {
  // One index past the end of the list and one below its start.
  for (int stored : {7, -1}) {
    SCOPED_TRACE(stored);
    NewRun();
    WriteLaterStart(stored);
    // Has to exist before OpenOptions, since the warning is logged during the boot or the opening.
    LogCapture log;
    OpenOptions();
    EXPECT_EQ(Options()->CurrentLang(), 0);
    EXPECT_EQ(Options()->LanguageName->Text, "English");
    EXPECT_TRUE(log.Contains("stored language " + std::to_string(stored)));
  }
}

// Defaults give full volumes and the start-up language, written on leaving.
TEST_F(OptionsMenuTest, DefaultsRestoreFullVolumesAndTheStartUpLanguage) {
  WriteLaterStart(1);
  OpenOptions();
  // Moves the music off full first, as the language is already off its default; otherwise the
  // button would have no volume to restore.
  Tap(Options()->_musicVolumeLess->GetGameObject());
  TapAndSettle(Options()->_defaultButton.Get());
  EXPECT_EQ(Options()->MusicFill(), 1);
  EXPECT_EQ(Options()->CurrentLang(), 0);
  Back();
  SaveFile saved(File("options"));
  EXPECT_EQ(*saved.floats.Find("MVOL"), 1.0f);
  EXPECT_EQ(*saved.ints.Find("LNG"), 0);
}

// The credits scroll through to their end on real time, faster while held, then give the focus
// back to the options.
TEST_F(OptionsMenuTest, CreditsScrollToTheirEndThenTheOptionsTakeInputAgain) {
  WriteLaterStart();
  OpenOptions();
  VkCreditsPanel* credits = Options()->_creditsPanel.Get();
  ASSERT_NE(credits, nullptr);
  Tap(Options()->_creditsButtons->GetGameObject());
  ASSERT_TRUE(credits->IsShown());
  EXPECT_FALSE(Options()->HasInput());
  EXPECT_EQ(Top()->BackHandlerCount(), 0u) << "no back while the credits roll";
  EXPECT_NE(credits->_text->Text.find("VK ARENA"), std::string::npos);

  RectTransform* text = credits->_textTransform.Get();
  float height = credits->ScrollHeight();
  // The distance is more than the text's own height because the text also has to cross the screen.
  EXPECT_GT(height, text->Size().y) << "from below the screen to above it";
  float y0 = text->AnchoredPosition.y;
  h.StepSeconds(1);
  float normal = text->AnchoredPosition.y - y0;
  EXPECT_NEAR(normal, credits->_textSpeed, credits->_textSpeed * 0.1f);
  Vec2 centre = RectTransform::Of(credits->GetGameObject())->WorldRect().Center();
  Input::InjectTouchBegan(0, centre);
  h.Step();
  EXPECT_EQ(credits->CurrentSpeedFactor(), credits->_speedFactor);
  // Read after the step that registers the touch, so the second that follows runs wholly at the
  // held speed.
  float y1 = text->AnchoredPosition.y;
  h.StepSeconds(1);
  // The tolerance is one second of unhurried scrolling: at a factor of 4, for instance, between 3
  // and 5 times the normal distance passes.
  EXPECT_NEAR(text->AnchoredPosition.y - y1, normal * credits->_speedFactor, normal);
  Input::InjectTouchEnded(0, centre);
  h.Step();
  EXPECT_EQ(credits->CurrentSpeedFactor(), 1);

  ASSERT_TRUE(StepUntil([&] { return !credits->IsShown(); }, 60)) << "the credits end by themselves";
  // Exact, so the last step has to stop at the end and not run past it by part of a frame.
  EXPECT_EQ(text->AnchoredPosition.y, height) << "scrolled right through";
  EXPECT_TRUE(Options()->HasInput());
  EXPECT_EQ(Top()->BackHandlerCount(), 1u);
}
