#pragma once
// The options save: screen size, language, consent and privacy answers, volumes and the versus
// match options.
#include <memory>
#include <string>

#include "engine/game/MnGameSave.h"
#include "game/core/settings/VkAudioSettings.h"
#include "game/core/settings/VkGraphicSettings.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Event.h"

namespace MorvinEngine {
class MnLocalizationData;
}

class VkGameOptions : public MorvinEngine::Game::MnGameSave<VkGameOptions> {
 public:
  static constexpr float DEFAULT_SCREEN_SIZE = 1.0f;
  static constexpr const char* KEY_SCREEN_SIZE = "SNZ";
  static constexpr const char* KEY_LANG = "LNG";
  static constexpr const char* KEY_CONSENT = "CST";
  static constexpr const char* KEY_ASK_PRIVACY = "AKP";
  static constexpr const char* KEY_AD_GDPR = "GDAD";
  static constexpr int FRAME_RATE = 60;

  Event<> OnScreenSizeChanged;
  // Index of the system language in the localization's list, set by the boot step; default of LNG.
  static inline int DefaultLanguage = 0;
  VkGraphicSettings GraphicSettings;

  VkGameOptions() { _name = "options"; }

  template <typename F> static void Describe(F& f) {
    MnGameSave<VkGameOptions>::Describe(f);
    f.Field("MusicMixer", &VkGameOptions::_musicMixer);
    f.Field("SfxMixer", &VkGameOptions::_sfxMixer);
    f.Field("UIMixer", &VkGameOptions::_uiMixer);
  }

  // The mixer groups of music, effects and interface sounds; none writes into the game's mixer.
  const std::shared_ptr<AudioMixerGroup>& MusicMixer() const { return _musicMixer; }
  const std::shared_ptr<AudioMixerGroup>& SfxMixer() const { return _sfxMixer; }
  const std::shared_ptr<AudioMixerGroup>& UIMixer() const { return _uiMixer; }

  float ScreenSize() { return GetFloat(KEY_SCREEN_SIZE, DEFAULT_SCREEN_SIZE); }
  // Stores SNZ, then tells the layout.
  void SetScreenSize(float pValue);
  int Lang() { return GetInt(KEY_LANG, DefaultLanguage); }
  void SetLang(int pValue) { SetInt(KEY_LANG, pValue); }
  bool GaveConsent() { return GetBool(KEY_CONSENT, false); }
  void SetGaveConsent(bool pValue) { SetBool(KEY_CONSENT, pValue); }
  bool HaseAskedForPrivacy() { return GetBool(KEY_ASK_PRIVACY, false); }
  void SetHaseAskedForPrivacy(bool pValue) { SetBool(KEY_ASK_PRIVACY, pValue); }
  bool AdGDPR() { return GetBool(KEY_AD_GDPR, true); }
  void SetAdGDPR(bool pValue) { SetBool(KEY_AD_GDPR, pValue); }

  // The stored language as an index of a list of pCount languages: LNG when it is one, else the
  // default language when it is one, else 0; -1 for an empty list.
  int LangIndex(int pCount);
  // Makes the stored language current when it is not; false when there is no language to take.
  bool ApplyLanguage(const MorvinEngine::MnLocalizationData& pLocalization);

  const VkAudioSettings& AudioSettings() const { return _audioSettings; }
  void SetAudioSettings(const VkAudioSettings& pValue) { _audioSettings = pValue; }
  // Keeps and writes (notified) volumes that changed; applies the volumes in every case.
  void SaveAudioSettings(const VkAudioSettings& pAudioSettings);
  void ApplyAudioSettings() { _audioSettings.Apply(_musicMixer, _sfxMixer, _uiMixer); }
  void SaveGraphicsSettings(const VkGraphicSettings&) { VkGraphicSettings().Apply(); }
  // 60 frames per second, then the stored volumes read and applied.
  void ApplySettings();

  void CreateNewFile() override { ApplySettings(); }
  void EndLoad() override {
    ApplySettings();
    MnGameSave<VkGameOptions>::EndLoad();
  }

 private:
  std::shared_ptr<AudioMixerGroup> _musicMixer;
  std::shared_ptr<AudioMixerGroup> _sfxMixer;
  std::shared_ptr<AudioMixerGroup> _uiMixer;
  VkAudioSettings _audioSettings{0, 0};
};
