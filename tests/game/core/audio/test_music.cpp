/*
 * Checks the music manager's theme, songs, interface sounds and mixer snapshots, then the small
 * players for sound effects. Sources, clips and the mixer are built in code, so no content is
 * loaded. Each music test creates a harness, then a MusicFixture that wires a manager to them, and
 * steps the virtual clock to watch fades and snapshot changes. Most results are read back from the
 * mixer's MusicFader value or from a source's volume, position and playing state.
 */
#include <utility>

#include "Harness.h"
#include "engine/animation/MnAnimatedFloat.h"
#include "engine/design/MnPool.h"
#include "game/core/audio/VkMusicManager.h"
#include "game/core/audio/VkSfxManager.h"
#include "game/core/audio/VkSfxPlayers.h"

using MorvinEngine::Animation::MnAnimatedFloat;
using MorvinEngine::Audio::MnFadedSound;

namespace {

// Each snapshot gives MusicFader its own value (0, -12 or -6), so reading that one parameter tells
// which snapshot is in force. OnLoaded runs after the three tables are filled.
std::shared_ptr<AudioMixer> MakeMixer() {
  auto m = std::make_shared<AudioMixer>();
  m->Parameters = {{"MusicFader", 0, false}, {"LowGravity", AudioMixer::NoLowpass, true}};
  m->Groups = {{"Master", "", {}, ""}, {"Sfx", "Master", {}, "LowGravity"}};
  m->Snapshots = {
      {"Normal", {{"MusicFader", 0}}}, {"Pause", {{"MusicFader", -12}}}, {"EndRound", {{"MusicFader", -6}}}};
  m->OnLoaded();
  return m;
}

// The clip is silence at 100 samples a second: the default 10 seconds make 1000 zero samples. Play
// on awake is off, so a source that plays was started by the code under test.
AudioSource* MakeSource(const std::string& name, float seconds = 10) {
  auto* g = GameObject::Create(name);
  auto* s = g->AddComponent<AudioSource>();
  s->SetPlayOnAwake(false);
  s->SetClip(AudioClip::FromSamples(name, std::vector<int16_t>(static_cast<size_t>(seconds * 100), 0), 1, 100));
  return s;
}

struct MusicFixture {
  std::shared_ptr<AudioMixer> mixer = MakeMixer();
  VkMusicManager* music = nullptr;
  AudioSource* theme = nullptr;
  AudioSource* ui[4] = {};

  MusicFixture() {
    auto* g = GameObject::Create("Music");
    music = g->AddComponent<VkMusicManager>();
    theme = MakeSource("Theme");
    // Starts silent, so that a volume of 0.8 later can only come from the fade in.
    theme->SetVolume(0);
    theme->GetGameObject()->AddComponent<MnAnimatedFloat>();
    music->MainTheme = Ref<MnFadedSound>(theme->GetGameObject()->AddComponent<MnFadedSound>());
    music->MainThemeVolume = 0.8f;
    // These pointers share ownership of the whole mixer while pointing at a part inside it, so the
    // mixer lives as long as any of them.
    music->SfxMixerGroup = std::shared_ptr<AudioMixerGroup>(mixer, mixer->FindGroup("Sfx"));
    music->NormalSnapshot = std::shared_ptr<AudioMixerSnapshot>(mixer, mixer->FindSnapshot("Normal"));
    music->PauseSnapshot = std::shared_ptr<AudioMixerSnapshot>(mixer, mixer->FindSnapshot("Pause"));
    music->EndRoundSnapShot = std::shared_ptr<AudioMixerSnapshot>(mixer, mixer->FindSnapshot("EndRound"));
    Ref<AudioSource>* fields[] = {&music->_uiButtonSfx, &music->_uiButtonBackSfx, &music->_uiButtonChooseSfx,
                                  &music->_uiSpeechSfx};
    for (int i = 0; i < 4; ++i) *fields[i] = Ref<AudioSource>(ui[i] = MakeSource("Ui" + std::to_string(i), 1));
  }
  float Fader() const {
    float v = 0;
    mixer->GetFloat("MusicFader", v);
    return v;
  }
};

}  // namespace

TEST(Music, ThemeFadesInOnUnscaledTimeAndIgnoresASecondStart) {
  Harness h(0.1);
  MusicFixture f;
  ASSERT_EQ(VkMusicManager::Instance(), f.music);
  // Pausing first takes the fader to -12, so its return to 0 below shows that starting the theme
  // also brings back the normal snapshot.
  f.music->Pause();
  h.Step();
  EXPECT_FLOAT_EQ(f.Fader(), -12);

  // With game time frozen, the fade can only finish if it runs on unscaled time. The scale is
  // global and is put back to 1 below.
  Time::SetTimeScale(0);
  f.music->PlayMainThemeFrom(3);
  EXPECT_TRUE(f.theme->IsPlaying());
  EXPECT_NEAR(f.theme->Time(), 3, 1e-3);
  h.Step();
  EXPECT_FLOAT_EQ(f.Fader(), 0);
  h.StepSeconds(1.2);
  EXPECT_FLOAT_EQ(f.theme->Volume(), 0.8f);
  Time::SetTimeScale(1);

  // Already playing: not even the snapshot changes.
  f.music->Pause();
  h.Step();
  f.music->PlayMainThemeFrom(7);
  h.Step();
  EXPECT_FLOAT_EQ(f.Fader(), -12);
  // A second start that took effect would have moved the position to 7 or beyond.
  EXPECT_LT(f.theme->Time(), 7);
}

TEST(Music, StoppedThemeFadesOutThenStopsUnlessStartedAgain) {
  Harness h(0.1);
  MusicFixture f;
  f.music->PlayMainTheme();
  EXPECT_LE(f.theme->Time(), 10);
  h.StepSeconds(1.2);
  f.music->StopMainTheme();
  // Half a second is partway through the fade: still playing, but quieter. After 1.2 seconds in
  // all, the source has stopped at volume 0.
  h.StepSeconds(0.5);
  EXPECT_TRUE(f.theme->IsPlaying());
  EXPECT_LT(f.theme->Volume(), 0.8f);
  h.StepSeconds(0.7);
  EXPECT_FALSE(f.theme->IsPlaying());
  EXPECT_FLOAT_EQ(f.theme->Volume(), 0);

  // Started again while it fades out: it comes back up and keeps playing.
  f.music->PlayMainThemeFrom(0);
  h.StepSeconds(1.2);
  f.music->StopMainTheme();
  h.StepSeconds(0.5);
  f.music->PlayMainThemeFrom(0);
  // Long enough for the earlier fade out to have ended, so a stop left over from it would show
  // here.
  h.StepSeconds(2);
  EXPECT_TRUE(f.theme->IsPlaying());
  EXPECT_FLOAT_EQ(f.theme->Volume(), 0.8f);
}

TEST(Music, SongsKeepToTheirSceneAndReadAsNoneOnceDestroyed) {
  Harness h(0.1);
  MusicFixture f;
  AudioSource* first = MakeSource("Song1");
  // An odd pitch, so that the reset to 1 can be seen.
  first->SetPitch(1.3f);
  f.music->PlaySongFrom(first, 2);
  EXPECT_EQ(f.music->CurrentSong(), first);
  EXPECT_TRUE(first->IsPlaying());
  EXPECT_NEAR(first->Time(), 2, 1e-3);
  EXPECT_FLOAT_EQ(first->Pitch(), 1);
  EXPECT_EQ(first->GetGameObject()->Parent(), f.music->GetGameObject());

  // The same scene's song already plays: the new source goes, the first one stays.
  AudioSource* second = MakeSource("Song2");
  // A Ref reads as empty once its object is destroyed, where the raw pointer would dangle.
  Ref<AudioSource> secondRef(second);
  f.music->PlaySong(second);
  h.Step();
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(f.music->CurrentSong(), first);
  EXPECT_TRUE(first->IsPlaying());

  f.music->StopSong();
  EXPECT_FALSE(first->IsPlaying());
  // Sets the song playing again, so the theme has something to turn off.
  first->Play();

  // The theme turns the song off over TurnOffDuration and destroys it.
  Ref<AudioSource> firstRef(first);
  f.music->PlayMainThemeFrom(0);
  // The index is cleared at once, while the source lives on until its fade ends: about half volume
  // after 0.5 seconds, gone after 1.2.
  EXPECT_EQ(f.music->CurrentSongIndex(), -1);
  h.StepSeconds(0.5);
  ASSERT_TRUE(firstRef);
  EXPECT_NEAR(first->Volume(), 0.5f, 0.15f);
  h.StepSeconds(0.7);
  EXPECT_FALSE(firstRef);
  EXPECT_EQ(f.music->CurrentSong(), nullptr);

  // A song handed over afterwards plays.
  AudioSource* third = MakeSource("Song3");
  f.music->PlaySong(third);
  EXPECT_EQ(f.music->CurrentSong(), third);
  EXPECT_TRUE(third->IsPlaying());
  // Null is ignored and leaves the current song in place.
  f.music->PlaySong(nullptr);
  EXPECT_EQ(f.music->CurrentSong(), third);
}

TEST(Music, InterfaceSoundsSnapshotsAndGravity) {
  Harness h;
  MusicFixture f;
  // Pairs each button sound with the index of the one source that may play. None has -1, which
  // matches no index, so all four must stay silent.
  const std::pair<E_ButtonSound, int> cases[] = {
      {E_ButtonSound::Validate, 0}, {E_ButtonSound::Cancel, 1}, {E_ButtonSound::Choose, 2}, {E_ButtonSound::None, -1}};
  for (auto [kind, playing] : cases) {
    for (auto* s : f.ui) s->Stop();
    f.music->PlayUIButton(kind);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f.ui[i]->IsPlaying(), i == playing) << static_cast<int>(kind) << " " << i;
  }
  f.music->PlayUISpeech();
  EXPECT_TRUE(f.ui[3]->IsPlaying());

  f.music->EndRound();
  h.Step();
  EXPECT_FLOAT_EQ(f.Fader(), -6);
  // The forced return reaches 0 within one step, whereas UnPause below glides: after 1 second the
  // fader is still between -12 and 0, and after 2.1 seconds it has arrived.
  f.music->ForceUnPause();
  h.Step();
  EXPECT_FLOAT_EQ(f.Fader(), 0);
  f.music->Pause();
  h.Step();
  f.music->UnPause();
  h.StepSeconds(1);
  EXPECT_GT(f.Fader(), -12);
  EXPECT_LT(f.Fader(), 0);
  h.StepSeconds(1.1);
  EXPECT_FLOAT_EQ(f.Fader(), 0);

  f.music->LowGravityCutOff = 500;
  float cut = 0;
  f.music->SetLowGravity();
  f.mixer->GetFloat("LowGravity", cut);
  EXPECT_FLOAT_EQ(cut, 500);
  f.music->SetNormalGravity();
  f.mixer->GetFloat("LowGravity", cut);
  EXPECT_FLOAT_EQ(cut, AudioMixer::NoLowpass);
}

TEST(Music, SecondManagerIsLoggedAndLeftAlive) {
  Harness h;
  LogCapture log;
  MusicFixture f;
  auto* other = GameObject::Create("Music2")->AddComponent<VkMusicManager>();
  EXPECT_TRUE(log.Contains("already exists"));
  EXPECT_EQ(VkMusicManager::Instance(), f.music);
  EXPECT_NE(other, nullptr);
}

TEST(SoundPlayers, EveryNthCallPlaysAtARandomPitch) {
  Harness h;
  auto* s = MakeSource("Sound", 1);
  // In each pattern x is a call that plays and - one that is skipped. Modulo is the number of
  // calls skipped between two plays: 2 gives x--x, 0 plays every time. An initial counter equal to
  // Modulo makes the first call play.
  const struct {
    int modulo, initial;
    const char* pattern;
  } cases[] = {{1, 0, "-x-x"}, {0, 0, "xxxx"}, {2, 2, "x--x"}};
  for (auto c : cases) {
    auto* g = GameObject::Create("Player");
    auto* p = g->AddComponent<VkSoundPlayer>();
    p->Sound = Ref<AudioSource>(s);
    p->Modulo = c.modulo;
    p->InitialCounter = c.initial;
    // Called by hand once the fields are set, so that it sees this case's InitialCounter.
    p->Awake();
    for (const char* k = c.pattern; *k; ++k) {
      s->Stop();
      // 5 lies well outside 0.9 to 1.1, so a pitch in that range must have been set by this call.
      s->SetPitch(5);
      p->PlaySound();
      bool plays = *k == 'x';
      EXPECT_EQ(s->IsPlaying(), plays) << c.pattern << " at " << (k - c.pattern);
      if (plays) { EXPECT_TRUE(s->Pitch() >= 0.9f && s->Pitch() <= 1.1f); }
    }
  }

  auto* g = GameObject::Create("Pitched");
  auto* src = g->AddComponent<AudioSource>();
  g->AddComponent<VkRandomPitch>();
  // No step runs in between, so the pitch is already changed when the component is added.
  EXPECT_TRUE(src->Pitch() >= 0.9f && src->Pitch() <= 1.1f);
  EXPECT_NE(src->Pitch(), 1);
}

TEST(SoundPlayers, PoolThatGivesNothingPlaysNothing) {
  Harness h;
  LogCapture log;
  using MorvinEngine::Design::MnPool;
  EXPECT_EQ(VkSfxManager::PlayFrom(Ref<MnPool>(), Vec3(1, 2)), nullptr);
  auto* pool = GameObject::Create("Pool")->AddComponent<MnPool>();
  // An empty pool that may not grow has nothing to hand out, so the call returns null and logs it,
  // as opposed to the missing pool above.
  pool->Grow = false;
  EXPECT_EQ(VkSfxManager::PlayFrom(Ref<MnPool>(pool), Vec3(1, 2)), nullptr);
  EXPECT_TRUE(log.Contains("no free sound"));
}
