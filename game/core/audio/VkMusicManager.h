#pragma once
// The run-long music: the menu theme with its fades, one level song at a time, the four
// interface sounds, the mixer snapshots and the low-gravity filter of the effects group.
#include <memory>

#include "engine/audio/MnFadedSound.h"
#include "engine/design/MnSingleton.h"
#include "game/core/settings/VkEnums.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"

class VkMusicManager : public MorvinEngine::Design::MnSingletonPrefab<VkMusicManager> {
 public:
  static constexpr const char* MASTER_GRAVITY = "LowGravity";

  float MainThemeVolume = 1;
  Ref<MorvinEngine::Audio::MnFadedSound> MainTheme;
  float TimeToReachSnapshot = 2;
  // None stands for the game's mixer.
  std::shared_ptr<AudioMixerGroup> SfxMixerGroup;
  std::shared_ptr<AudioMixerSnapshot> NormalSnapshot;
  std::shared_ptr<AudioMixerSnapshot> PauseSnapshot;
  std::shared_ptr<AudioMixerSnapshot> EndRoundSnapShot;
  float MainThemeFadeDuration = 1;
  Ref<AudioSource> _uiButtonSfx;
  Ref<AudioSource> _uiButtonBackSfx;
  Ref<AudioSource> _uiButtonChooseSfx;
  Ref<AudioSource> _uiSpeechSfx;
  float TurnOffDuration = 1;
  float LowGravityCutOff = 800;
  float NormalGravityCutOff = AudioMixer::NoLowpass;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("MainThemeVolume", &VkMusicManager::MainThemeVolume, {0, 1});
    f.Field("MainTheme", &VkMusicManager::MainTheme);
    f.Field("TimeToReachSnapshot", &VkMusicManager::TimeToReachSnapshot, {0, 60});
    f.Field("SfxMixerGroup", &VkMusicManager::SfxMixerGroup);
    f.Field("NormalSnapshot", &VkMusicManager::NormalSnapshot);
    f.Field("PauseSnapshot", &VkMusicManager::PauseSnapshot);
    f.Field("EndRoundSnapShot", &VkMusicManager::EndRoundSnapShot);
    f.Field("MainThemeFadeDuration", &VkMusicManager::MainThemeFadeDuration, {0, 60});
    f.Field("UiButtonSfx", &VkMusicManager::_uiButtonSfx);
    f.Field("UiButtonBackSfx", &VkMusicManager::_uiButtonBackSfx);
    f.Field("UiButtonChooseSfx", &VkMusicManager::_uiButtonChooseSfx);
    f.Field("UiSpeechSfx", &VkMusicManager::_uiSpeechSfx);
    f.Field("TurnOffDuration", &VkMusicManager::TurnOffDuration, {0, 60});
    f.Field("LowGravityCutOff", &VkMusicManager::LowGravityCutOff, {10, 22000});
    f.Field("NormalGravityCutOff", &VkMusicManager::NormalGravityCutOff, {10, 22000});
  }

  // From a random time of the clip.
  void PlayMainTheme();
  void PlayMainThemeFrom(float pTime);
  void StopMainTheme();

  // The song is handed over: it is moved under the manager, or destroyed when this scene's
  // song already plays.
  void PlaySong(AudioSource* pSong) { PlaySongFrom(pSong, 0); }
  void PlaySongFrom(AudioSource* pSong, float pTime);
  void StopSong();
  // None once the song is destroyed (or being destroyed).
  AudioSource* CurrentSong() const;
  int CurrentSongIndex() const { return _currentSongIndex; }

  void Pause();
  void UnPause();
  void ForceUnPause();
  void EndRound();

  void SetLowGravity();
  void SetNormalGravity();

  void PlayUIButton();
  void PlayUICancelButton();
  void PlayUIChooseButton();
  void PlayUISpeech();
  void PlayUIButton(E_ButtonSound pButtonSound);

 private:
  Routine TurnOffAsync(Ref<AudioSource> pSong);
  void FadeThemeTo(float pVolume, std::function<void()> pDone);

  Ref<AudioSource> _currentSong;
  Ref<AudioSource> _turningOff;
  int _currentSongIndex = -1;
  bool _themeStopping = false;
};
