#pragma once
// The player's two volumes (0..1) and the mixer levels in decibels they give.
#include <memory>

class AudioMixerGroup;
class VkGameOptions;

class VkAudioSettings {
 public:
  static constexpr const char* KEY_MUSIC_VOLUME = "MVOL";
  static constexpr const char* KEY_SFX_VOLUME = "SVOL";
  static constexpr const char* FLOAT_MUSIC_VOLUME = "MusicVolume";
  static constexpr const char* FLOAT_SFX_VOLUME = "SfxVolume";
  static constexpr const char* FLOAT_UI_VOLUME = "UIVolume";
  static constexpr float MAX_MUSIC_VOLUME = -5.0f;
  static constexpr float MAX_SFX_VOLUME = -10.0f;
  static constexpr float MIN_VOLUME = -56.0f;
  static constexpr float MUTE_VOLUME = -80.0f;

  float MusicVolume = 0;
  float SfxVolume = 0;

  VkAudioSettings() = default;
  VkAudioSettings(float pMusicVolume, float pSfxVolume) : MusicVolume(pMusicVolume), SfxVolume(pSfxVolume) {}
  VkAudioSettings(const VkAudioSettings&) = default;
  VkAudioSettings& operator=(const VkAudioSettings&) = default;

  // Reads MVOL and SVOL (1 each when missing, and then stored).
  static VkAudioSettings Load(VkGameOptions& pGameOptions);
  // Stores both volumes; the file is not written.
  void Save(VkGameOptions& pGameOptions) const;
  static VkAudioSettings ResetToDefault() { return {1, 1}; }

  // Levels in decibels: mute at exactly 0, else linear from MIN_VOLUME to the maximum.
  static float MusicLevel(float pVolume);
  static float SfxLevel(float pVolume);

  // Writes the music level into the music group's mixer, the effects level into the effects and
  // interface groups' mixers; a group that is none stands for the game's mixer.
  void Apply(const std::shared_ptr<AudioMixerGroup>& pMusicMixer, const std::shared_ptr<AudioMixerGroup>& pSfxMixer,
             const std::shared_ptr<AudioMixerGroup>& pUIMixer) const;

  bool operator==(const VkAudioSettings& o) const { return MusicVolume == o.MusicVolume && SfxVolume == o.SfxVolume; }
  bool operator!=(const VkAudioSettings& o) const { return !(*this == o); }
};
