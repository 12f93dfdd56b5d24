/*
 * Plays the main theme, one song at a time and the interface sounds, and switches mixer snapshots
 * for pause and round end. Starting the theme fades out and destroys the current song, while
 * PlaySongFrom takes over a song and remembers the scene it belongs to. _themeStopping,
 * _turningOff and _currentSongIndex tie these paths together, so that a fade in progress can be
 * reversed, is not started twice and does not block the next song.
 */
#include "game/core/audio/VkMusicManager.h"

#include "platform/core/Methods.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

using MorvinEngine::Animation::MnAnimatedFloat;

namespace {
void TransitionTo(const std::shared_ptr<AudioMixerSnapshot>& pSnapshot, float pSeconds) {
  if (pSnapshot) pSnapshot->TransitionTo(pSeconds);
}
void PlaySource(const Ref<AudioSource>& pSource) {
  if (AudioSource* s = pSource.Get()) s->Play();
}
// A source whose destruction has begun counts as gone even while its pointer still resolves.
bool IsGone(const AudioSource* pSource) {
  return !pSource || pSource->IsDestroying() || pSource->GetGameObject()->IsDestroying();
}
}  // namespace

// Starts at a random point of the clip, anywhere from 0 to 120 for one of 120 s; without a clip
// the range shrinks to 0.
void VkMusicManager::PlayMainTheme() {
  AudioSource* audio = MainTheme ? MainTheme->Audio() : nullptr;
  float length = audio && audio->Clip() ? audio->Clip()->Length() : 0.0f;
  PlayMainThemeFrom(Random::Range(0.0f, length));
}

void VkMusicManager::PlayMainThemeFrom(float pTime) {
  AudioSource* audio = MainTheme ? MainTheme->Audio() : nullptr;
  if (!audio) {
    Log::Warning("VkMusicManager: no main theme to play");
    return;
  }
  if (audio->IsPlaying()) {
    // A theme playing normally is left alone, and so is the current song.
    if (!_themeStopping) return;
    // Asked again while it fades out: it comes back up where it is.
  } else {
    audio->Play();
    audio->SetTime(pTime);
  }
  TransitionTo(NormalSnapshot, 0);
  FadeThemeTo(MainThemeVolume, nullptr);
  // Forgets the song's scene. The song stays current while it fades, and with its index kept,
  // PlaySongFrom would drop a new song of that scene in favour of the fading one.
  _currentSongIndex = -1;
  // The _turningOff test stops a second fade from starting on the same song.
  if (AudioSource* song = CurrentSong(); song && _turningOff != song) {
    _turningOff = _currentSong;
    StartRoutine(TurnOffAsync(_currentSong));
  }
}

void VkMusicManager::StopMainTheme() {
  if (!MainTheme || !MainTheme->Audio()) return;
  _themeStopping = true;
  // The fade may end after the manager is gone, so the callback holds a Ref and checks it.
  Ref<VkMusicManager> self(this);
  FadeThemeTo(0, [self] {
    if (!self) return;
    self->_themeStopping = false;
    if (AudioSource* a = self->MainTheme ? self->MainTheme->Audio() : nullptr) a->Stop();
  });
}

void VkMusicManager::FadeThemeTo(float pVolume, std::function<void()> pDone) {
  // Any fade to an audible volume cancels the stopping state, so PlayMainThemeFrom treats the
  // theme as playing again.
  if (pVolume > 0) _themeStopping = false;
  MnAnimatedFloat* faded = MainTheme ? MainTheme->Faded() : nullptr;
  if (!faded) {
    // No tween on the theme: the volume is set at once.
    MainTheme->SetVolume(pVolume);
    if (pDone) pDone();
    return;
  }
  faded->Animate(pVolume, MainThemeFadeDuration, true, std::move(pDone));
}

// Fades in a straight line, then destroys the song's whole object. From volume 0.8 over 2 s, it is
// at 0.4 with 1 s left. Unscaled time keeps the fade going while the game's time is halted.
Routine VkMusicManager::TurnOffAsync(Ref<AudioSource> pSong) {
  float from = pSong ? pSong->Volume() : 0.0f;
  float t = TurnOffDuration;
  while (t > 0) {
    // The song may be destroyed during the wait, for instance when PlaySongFrom replaces it.
    if (!pSong) co_return;
    pSong->SetVolume(from * t / TurnOffDuration);
    t -= Time::UnscaledDeltaTime();
    co_await NextFrame();
  }
  if (AudioSource* song = pSong.Get()) {
    song->SetVolume(0);
    song->Stop();
    Destroy(song->GetGameObject());
  }
}

void VkMusicManager::PlaySongFrom(AudioSource* pSong, float pTime) {
  if (!pSong) {
    Log::Warning("VkMusicManager: no song handed over");
    return;
  }
  AudioSource* current = CurrentSong();
  if (pSong == current) return;
  Scene* active = SceneManager::GetActiveScene();
  int index = active ? active->BuildIndex() : -1;
  // Same scene as the running song, such as a reload of scene 3 with index 3 remembered: the old
  // song plays on and the new one is dropped.
  if (current && index == _currentSongIndex) {
    Destroy(pSong);
    return;
  }
  if (current) {
    // Stopped first, so the old song falls silent whenever its destruction takes effect.
    current->Stop();
    Destroy(current->GetGameObject());
  }
  // From here the song lives under the manager's object rather than where it came from.
  pSong->GetGameObject()->SetParent(GetGameObject());
  pSong->SetTime(pTime);
  pSong->Play();
  _currentSong = Ref<AudioSource>(pSong);
  pSong->SetPitch(1);
  _currentSongIndex = index;
}

void VkMusicManager::StopSong() {
  if (AudioSource* song = CurrentSong()) song->Stop();
}

AudioSource* VkMusicManager::CurrentSong() const {
  AudioSource* song = _currentSong.Get();
  return IsGone(song) ? nullptr : song;
}

// Pausing is immediate, while UnPause eases back over TimeToReachSnapshot; ForceUnPause returns
// without the easing.
void VkMusicManager::Pause() { TransitionTo(PauseSnapshot, 0); }
void VkMusicManager::UnPause() { TransitionTo(NormalSnapshot, TimeToReachSnapshot); }
void VkMusicManager::ForceUnPause() { TransitionTo(NormalSnapshot, 0); }
void VkMusicManager::EndRound() { TransitionTo(EndRoundSnapShot, 0); }

// Without an SFX group the main mixer is used. The value stays until SetNormalGravity writes the
// same parameter.
void VkMusicManager::SetLowGravity() {
  AudioMixer* mixer = SfxMixerGroup ? SfxMixerGroup->Mixer() : AudioMixer::Main().get();
  if (mixer) mixer->SetFloat(MASTER_GRAVITY, LowGravityCutOff);
}

void VkMusicManager::SetNormalGravity() {
  AudioMixer* mixer = SfxMixerGroup ? SfxMixerGroup->Mixer() : AudioMixer::Main().get();
  if (mixer) mixer->SetFloat(MASTER_GRAVITY, NormalGravityCutOff);
}

void VkMusicManager::PlayUIButton() { PlaySource(_uiButtonSfx); }
void VkMusicManager::PlayUICancelButton() { PlaySource(_uiButtonBackSfx); }
void VkMusicManager::PlayUIChooseButton() { PlaySource(_uiButtonChooseSfx); }
void VkMusicManager::PlayUISpeech() { PlaySource(_uiSpeechSfx); }

void VkMusicManager::PlayUIButton(E_ButtonSound pButtonSound) {
  switch (pButtonSound) {
    case E_ButtonSound::Validate: PlayUIButton(); break;
    case E_ButtonSound::Cancel: PlayUICancelButton(); break;
    case E_ButtonSound::Choose: PlayUIChooseButton(); break;
    // Any other value plays no sound.
    default: break;
  }
}

VK_REGISTER_TYPE(VkMusicManager);
// Methods are registered by name, so renaming one means changing its line here too.
VK_REGISTER_METHOD(VkMusicManager, PlayMainTheme);
VK_REGISTER_METHOD(VkMusicManager, StopMainTheme);
VK_REGISTER_METHOD(VkMusicManager, PlayUICancelButton);
VK_REGISTER_METHOD(VkMusicManager, PlayUIChooseButton);
VK_REGISTER_METHOD(VkMusicManager, PlayUISpeech);
