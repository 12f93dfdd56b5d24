#pragma once
#include <memory>

#include "AudioClip.h"
#include "AudioMixer.h"
#include "platform/core/GameObject.h"

// Plays a clip (and one-shot clips) through an optional mixer group. Without a sound device it
// stays silent but keeps its play state and time, so game logic runs the same.
class AudioSource : public Component {
 public:
  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Clip", &AudioSource::_clip);
    f.Field("Output", &AudioSource::_output);
    f.Field("Volume", &AudioSource::_volume, {0, 1});
    f.Field("Pitch", &AudioSource::_pitch, {0.01, 4});
    f.Field("Loop", &AudioSource::_loop);
    f.Field("PlayOnAwake", &AudioSource::_playOnAwake);
    f.Field("Mute", &AudioSource::_mute);
  }
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
  void SetClip(std::shared_ptr<AudioClip> clip);  // stops what plays
  const std::shared_ptr<AudioMixerGroup>& OutputAudioMixerGroup() const { return _output; }
  void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group);
  float Volume() const { return _volume; }
  void SetVolume(float v);
  float Pitch() const { return _pitch; }
  void SetPitch(float p);
  bool Loop() const { return _loop; }
  void SetLoop(bool loop);
  bool Mute() const { return _mute; }
  void SetMute(bool mute);
  bool PlayOnAwake() const { return _playOnAwake; }
  void SetPlayOnAwake(bool p) { _playOnAwake = p; }

  void Play();
  void Pause();
  void UnPause();
  void Stop();
  // Playing and not paused, or a one-shot still sounding.
  bool IsPlaying() const;
  bool IsPaused() const { return _playing && _paused; }
  // Seconds into the clip.
  float Time() const { return _time; }
  void SetTime(float seconds);
  // Plays a clip over whatever plays, with this source's pitch, group and volume times the scale.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  float EffectiveGain() const;
  void ApplyToVoice(unsigned source, unsigned& filter, float gainScale, float& appliedGain, float& appliedCutoff);

  // What the sound system reads of a playing source each frame, together in one line.
  std::shared_ptr<AudioClip> _clip;
  float _pitch = 1;
  float _time = 0;
  unsigned _source = 0;
  bool _playing = false, _paused = false, _listed = false;
  bool _loop = false;

  std::shared_ptr<AudioMixerGroup> _output;
  float _volume = 1;
  bool _playOnAwake = true;
  bool _mute = false;
  bool _timeSet = false;  // a time set while stopped is where Play starts
  size_t _index = 0;
  int _oneShots = 0;
  unsigned _filter = 0, _generation = 0;
  float _appliedGain = -1, _appliedCutoff = -1;
};

// The ear of the scene: the global volume and pause of every sound.
class AudioListener : public Component {
 public:
  static float Volume();
  static void SetVolume(float v);
  static bool Pause();
  static void SetPause(bool paused);
};

// The sound device. Headless runs open none; a machine without sound runs silent (said once).
class Audio {
 public:
  static void Install();
  static bool HasDevice();
  // Tests: an offline device that mixes on demand (float stereo), replacing any other.
  static bool OpenLoopback(int sampleRate);
  static void RenderLoopback(float* interleavedStereo, int frames);
  static void CloseDevice();
  // Counts devices opened, so that buffers and sources of an older one are made again.
  static unsigned Generation();
};
