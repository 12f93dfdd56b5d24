/*
 * Turns stored options into effects on the layout, the language choice and the audio mixers.
 * Loading or creating the save runs ApplySettings, which fills the volume pair that later
 * applications use. Volumes are kept as 0 to 1 and become mixer levels only when written.
 */
#include "game/core/saves/VkGameOptions.h"

#include "engine/ui/MnScreenManager.h"
#include "platform/core/Log.h"
#include "platform/device/Screen.h"
#include "platform/core/Engine.h"

namespace {
// DefaultLanguage is static and outlives any one options object, so a world reset has to put it
// back to 0.
const WorldReset::On kReset([] { VkGameOptions::DefaultLanguage = 0; });
}  // namespace

using MorvinEngine::UI::MnScreenManager;

void VkGameOptions::SetScreenSize(float pValue) {
  // The value is stored before either event is raised, because listeners such as the title-safe
  // panel read it back through ScreenSize.
  SetFloat(KEY_SCREEN_SIZE, pValue);
  if (OnScreenSizeChanged) OnScreenSizeChanged();
  if (MnScreenManager* screens = MnScreenManager::Instance(); screens && screens->OnScreenChanged())
    screens->OnScreenChanged()();
}

int VkGameOptions::LangIndex(int pCount) {
  if (pCount <= 0) return -1;
  int stored = Lang();
  if (stored >= 0 && stored < pCount) return stored;
  // With 5 languages, a stored 7 and a default of 2 give 2; a default of 9 gives 0.
  return DefaultLanguage >= 0 && DefaultLanguage < pCount ? DefaultLanguage : 0;
}

void VkGameOptions::SaveAudioSettings(const VkAudioSettings& pAudioSettings) {
  if (pAudioSettings != _audioSettings) {
    // The member is replaced before the write and the apply, since ApplyAudioSettings reads it and
    // not the argument.
    _audioSettings = pAudioSettings;
    _audioSettings.Save(*this);
    Save(true);
  }
  ApplyAudioSettings();
}

void VkGameOptions::ApplySettings() {
  Screen::SetTargetFrameRate(FRAME_RATE);
  _audioSettings = VkAudioSettings::Load(*this);
  ApplyAudioSettings();
}

namespace {
void WriteLevel(const std::shared_ptr<AudioMixerGroup>& pGroup, const char* pParameter, float pDb) {
  // Without a group the level goes to the main mixer; with no mixer at all nothing is written or
  // logged.
  AudioMixer* mixer = pGroup ? pGroup->Mixer() : AudioMixer::Main().get();
  if (mixer && !mixer->SetFloat(pParameter, pDb)) Log::Warning(std::string("mixer has no parameter ") + pParameter);
}
}  // namespace

// The volume pair.

VkAudioSettings VkAudioSettings::Load(VkGameOptions& pGameOptions) {
  return {pGameOptions.GetFloat(KEY_MUSIC_VOLUME, 1), pGameOptions.GetFloat(KEY_SFX_VOLUME, 1)};
}

void VkAudioSettings::Save(VkGameOptions& pGameOptions) const {
  pGameOptions.SetFloat(KEY_MUSIC_VOLUME, MusicVolume);
  pGameOptions.SetFloat(KEY_SFX_VOLUME, SfxVolume);
}

float VkAudioSettings::MusicLevel(float pVolume) {
  // Exactly 0 leaves the ramp for the mute level. Otherwise the volume is clamped to 0..1 and 0.5
  // lands midway between MIN_VOLUME and MAX_MUSIC_VOLUME.
  if (pVolume == 0) return MUTE_VOLUME;
  float t = pVolume < 0 ? 0 : (pVolume > 1 ? 1 : pVolume);
  return MIN_VOLUME + (MAX_MUSIC_VOLUME - MIN_VOLUME) * t;
}

float VkAudioSettings::SfxLevel(float pVolume) {
  if (pVolume == 0) return MUTE_VOLUME;
  float t = pVolume < 0 ? 0 : (pVolume > 1 ? 1 : pVolume);
  return MIN_VOLUME + (MAX_SFX_VOLUME - MIN_VOLUME) * t;
}

void VkAudioSettings::Apply(const std::shared_ptr<AudioMixerGroup>& pMusicMixer,
                            const std::shared_ptr<AudioMixerGroup>& pSfxMixer,
                            const std::shared_ptr<AudioMixerGroup>& pUIMixer) const {
  // Interface sounds have no volume of their own: they take the effects level, written under their
  // own parameter.
  float sfx = SfxLevel(SfxVolume);
  WriteLevel(pMusicMixer, FLOAT_MUSIC_VOLUME, MusicLevel(MusicVolume));
  WriteLevel(pSfxMixer, FLOAT_SFX_VOLUME, sfx);
  WriteLevel(pUIMixer, FLOAT_UI_VOLUME, sfx);
}

// The graphics option.

VkGraphicSettings VkGraphicSettings::Load(VkGameOptions& pGameOptions) {
  pGameOptions.GetBool(KEY_POST_FXS, true);
  return {};
}

void VkGraphicSettings::Save(VkGameOptions& pGameOptions) const { pGameOptions.SetBool(KEY_POST_FXS, false); }

VK_REGISTER_TYPE(VkGameOptions);
