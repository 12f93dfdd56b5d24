/*
 * Plays clips through OpenAL while keeping its own clock, so playback state also advances without
 * a sound device. Play puts a source in the system's active list, and one-shots take a voice from
 * a fixed pool. AfterUpdate then steps the mixers, moves both kinds of sound on, ends the finished
 * ones and sends changed gains and filters to the device. Opening or closing a device raises the
 * generation number, and a stored source or filter handle is good only while its generation
 * matches.
 */
#include "AudioSource.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

VK_REGISTER_TYPE(AudioSource);
VK_REGISTER_TYPE(AudioListener);

// The device, the sources that play and the one-shot voices. Internal to platform/audio.
class AudioSystem final : public EngineSystem {
 public:
  static AudioSystem& Get() {
    static AudioSystem* instance = new AudioSystem();  // never freed: sources may leave at exit
    return *instance;
  }

  bool HasContext() const { return _context != nullptr; }
  unsigned generation = 1;
  float listenerVolume = 1;
  bool listenerPaused = false;

  // Opens the default device on first need, unless headless.
  bool Ensure() {
    if (_context) return true;
    // One failed attempt is enough: _tried stops later sounds from trying again until Close or a
    // world reset clears it.
    if (_tried || Engine::Options().headless) return false;
    _tried = true;
    ALCdevice* d = alcOpenDevice(nullptr);
    if (!d) {
      static bool said = false;
      if (!said) Log::Warning("Audio: no sound device; the game runs silent");
      said = true;
      return false;
    }
    return Adopt(d, nullptr);
  }

  // Replaces the current device with one that renders only when RenderLoopback asks. Both entry
  // points belong to an extension, so they are looked up at run time. The attribute list ends with
  // 0.
  bool OpenLoopback(int rate) {
    Close();
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    _render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !_render) return false;
    ALCdevice* d = open(nullptr);
    if (!d) return false;
    ALCint attrs[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, rate, 0};
    return Adopt(d, attrs);
  }

  void RenderLoopback(float* out, int frames) {
    if (_render && _device && _context) _render(_device, out, frames);
    else std::fill(out, out + frames * 2, 0.0f);
  }

  // Voices are released while the context still exists, since Release calls OpenAL. Active sources
  // lose their handles but stay listed, so they run on silently until played again; others notice
  // the new generation in Play.
  void Close() {
    StopVoices(nullptr);
    for (auto* s : _active) {
      s->_source = 0;
      s->_filter = 0;
    }
    if (_context) {
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(_context);
    }
    if (_device) alcCloseDevice(_device);
    _context = nullptr;
    _device = nullptr;
    _render = nullptr;
    _tried = false;
    ++generation;
  }

  // Sources that play or are paused.
  void List(AudioSource* s) {
    if (s->_listed) return;
    s->_listed = true;
    s->_index = _active.size();
    _active.push_back(s);
  }
  // Removal takes constant time by moving the last entry into the gap: taking A out of A, B, C
  // leaves C, B, with C's index now 0. The order of the list therefore carries no meaning.
  void Unlist(AudioSource* s) {
    if (!s->_listed) return;
    s->_listed = false;
    size_t i = s->_index;
    _active[i] = _active.back();
    _active[i]->_index = i;
    _active.pop_back();
  }

  // An OpenAL source of the current device, or 0 when silent.
  unsigned NewSource() {
    if (!Ensure()) return 0;
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) {
      static bool said = false;
      if (!said) Log::Warning("Audio: out of sound sources; some sounds stay silent");
      said = true;
      return 0;
    }
    // Relative to the listener, at its position and with no rolloff, the source plays at the same
    // level wherever the listener is.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0, 0, 0);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0);
    return s;
  }

  // A low-pass filter for a source, when the device has filters.
  void SetLowpass(unsigned source, unsigned& filter, float cutoff) {
    if (!_efx || !source) return;
    if (cutoff >= AudioMixer::NoLowpass) {
      alSourcei(source, AL_DIRECT_FILTER, AL_FILTER_NULL);
      return;
    }
    if (!filter) {
      _genFilters(1, &filter);
      _filteri(filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
    }
    // Gain above the filter's 5 kHz reference for a one-pole cut-off.
    float hf = std::clamp(cutoff / 5000.0f, 0.0f, 1.0f);
    _filterf(filter, AL_LOWPASS_GAIN, 1.0f);
    _filterf(filter, AL_LOWPASS_GAINHF, hf);
    // OpenAL copies the filter's settings when it is attached, so it must be attached again after
    // a change.
    alSourcei(source, AL_DIRECT_FILTER, static_cast<ALint>(filter));
  }

  // A voice is in use while it has a clip. Its source and filter outlive the sound and serve the
  // next one. An applied value of -1 forces the first write.
  struct Voice {
    AudioSource* owner = nullptr;
    std::shared_ptr<AudioClip> clip;
    float time = 0, scale = 1;
    unsigned source = 0, filter = 0, generation = 0;
    float appliedGain = -1, appliedCutoff = -1;
  };
  static constexpr int kVoices = 24;

  void PlayOneShot(AudioSource* owner, std::shared_ptr<AudioClip> clip, float scale) {
    // A free voice, else the one nearest its end.
    Voice* v = nullptr;
    for (auto& k : _voices)
      if (!k.clip) {
        v = &k;
        break;
      }
    if (!v) {
      // No voice was free, so each of them has a clip. Between voices with 0.3 s and 1.2 s left,
      // the one with 0.3 s is cut off; pitch is not counted.
      v = &_voices[0];
      for (auto& k : _voices)
        if (k.clip->Length() - k.time < v->clip->Length() - v->time) v = &k;
      Release(*v);
    }
    v->owner = owner;
    v->clip = std::move(clip);
    if (v->clip) _busy |= 1u << (v - _voices);
    v->time = 0;
    v->scale = scale;
    v->appliedGain = v->appliedCutoff = -1;
    owner->_oneShots++;
    if (v->generation != generation) {
      v->source = 0;
      v->filter = 0;
    }
    if (!v->source && HasContext()) {
      v->source = NewSource();
      v->generation = generation;
    }
    if (v->source) {
      // OpenAL lets a source change its buffer only while it is not playing or paused.
      alSourceStop(v->source);
      alSourcei(v->source, AL_BUFFER, static_cast<ALint>(v->clip->Buffer()));
      alSourcef(v->source, AL_PITCH, std::max(owner->_pitch, 0.01f));
      owner->ApplyToVoice(v->source, v->filter, v->scale, v->appliedGain, v->appliedCutoff);
      if (!listenerPaused) alSourcePlay(v->source);
    }
  }

  void StopVoices(AudioSource* owner) {
    for (auto& v : _voices)
      if (v.clip && (!owner || v.owner == owner)) Release(v);
  }

  // A source paused on its own is passed over, so lifting the listener's pause does not start it.
  void SetPaused(bool paused) {
    if (!HasContext()) return;
    for (auto* s : _active)
      if (s->_source && !s->_paused) paused ? alSourcePause(s->_source) : alSourcePlay(s->_source);
    for (auto& v : _voices)
      if (v.clip && v.source) paused ? alSourcePause(v.source) : alSourcePlay(v.source);
  }

  void AfterUpdate() override {
    // Sound runs on real time, long frames included.
    double now = ::Time::RealTime();
    float dt = _lastReal < 0 ? ::Time::UnscaledDeltaTime() : static_cast<float>(std::max(now - _lastReal, 0.0));
    _lastReal = now;
    AudioMixer::AdvanceAll(dt);
    if (HasContext()) alListenerf(AL_GAIN, listenerVolume);
    // Comes after AdvanceAll: mixer transitions go on during a listener pause while the clocks of
    // the sounds stand still.
    if (listenerPaused) dt = 0;
    // Runs backwards because Unlist moves the last entry to i; that entry has been handled
    // already, so none is skipped.
    for (size_t i = _active.size(); i-- > 0;) {
      AudioSource* s = _active[i];
      if (!s->_paused && s->_playing) {
        float len = s->_clip ? s->_clip->Length() : 0;
        s->_time += dt * s->_pitch;
        if (s->_time >= len) {
          if (s->_loop && len > 0) {
            // Keeps the overshoot: a 2 s clip that reaches 2.1 s goes on from 0.1 s.
            s->_time = std::fmod(s->_time, len);
          } else {
            // The device finishes the last samples by itself.
            s->_playing = false;
            s->_time = 0;
            Unlist(s);
            continue;
          }
        }
      }
      if (s->_source) s->ApplyToVoice(s->_source, s->_filter, 1, s->_appliedGain, s->_appliedCutoff);
    }
    // Only the voices in use: the others' lines are not read.
    for (uint32_t busy = _busy; busy; busy &= busy - 1) {
      Voice& v = _voices[std::countr_zero(busy)];
      v.time += dt * v.owner->_pitch;
      if (v.time >= v.clip->Length()) {
        Release(v);
        continue;
      }
      if (v.source) v.owner->ApplyToVoice(v.source, v.filter, v.scale, v.appliedGain, v.appliedCutoff);
    }
  }

  void OnWorldReset() override {
    // Sources are gone with their objects; voices and listener settings go too.
    StopVoices(nullptr);
    for (auto* s : _active) s->_listed = false;
    _active.clear();
    listenerVolume = 1;
    listenerPaused = false;
    AudioMixer::ResetMain();
    if (!_context) _tried = false;
    _lastReal = -1;
  }

 private:
  AudioSystem() {
    _active.reserve(64);
    Engine::AddSystem(this);
    AudioClip::RegisterLoader();
  }

  // Takes over the device and closes it on failure. The generation is raised before new handles
  // are made, so those from an earlier device no longer match.
  bool Adopt(ALCdevice* d, const ALCint* attrs) {
    ALCcontext* c = alcCreateContext(d, attrs);
    if (!c || !alcMakeContextCurrent(c)) {
      if (c) alcDestroyContext(c);
      alcCloseDevice(d);
      Log::Warning("Audio: the sound device cannot be used; the game runs silent");
      return false;
    }
    _device = d;
    _context = c;
    _tried = true;
    ++generation;
    _efx = alcIsExtensionPresent(d, "ALC_EXT_EFX");
    if (_efx) {
      _genFilters = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
      _filteri = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
      _filterf = reinterpret_cast<LPALFILTERF>(alGetProcAddress("alFilterf"));
      _efx = _genFilters && _filteri && _filterf;
    }
    return true;
  }

  // Detaches the buffer, since OpenAL refuses to delete one that a source still uses, and lowers
  // the owner's one-shot count. Under an old generation the device calls are left out.
  void Release(Voice& v) {
    if (v.source && v.generation == generation && HasContext()) {
      alSourceStop(v.source);
      alSourcei(v.source, AL_BUFFER, 0);
    }
    if (v.owner) v.owner->_oneShots--;
    v.owner = nullptr;
    v.clip.reset();
    _busy &= ~(1u << (&v - _voices));
  }

  ALCdevice* _device = nullptr;
  ALCcontext* _context = nullptr;
  bool _tried = false;
  bool _efx = false;
  double _lastReal = -1;
  LPALCRENDERSAMPLESSOFT _render = nullptr;
  LPALGENFILTERS _genFilters = nullptr;
  LPALFILTERI _filteri = nullptr;
  LPALFILTERF _filterf = nullptr;
  std::vector<AudioSource*> _active;
  Voice _voices[kVoices];
  uint32_t _busy = 0;  // a bit for each voice with a clip
  static_assert(kVoices <= 32);
};

// ---------------------------------------------------------------- Audio

void Audio::Install() { AudioSystem::Get(); }
bool Audio::HasDevice() { return AudioSystem::Get().HasContext(); }
bool Audio::OpenLoopback(int rate) { return AudioSystem::Get().OpenLoopback(rate); }
void Audio::RenderLoopback(float* out, int frames) { AudioSystem::Get().RenderLoopback(out, frames); }
void Audio::CloseDevice() { AudioSystem::Get().Close(); }
unsigned Audio::Generation() { return AudioSystem::Get().generation; }

float AudioListener::Volume() { return AudioSystem::Get().listenerVolume; }
void AudioListener::SetVolume(float v) { AudioSystem::Get().listenerVolume = std::clamp(v, 0.0f, 1.0f); }
bool AudioListener::Pause() { return AudioSystem::Get().listenerPaused; }
void AudioListener::SetPause(bool p) {
  auto& a = AudioSystem::Get();
  // Playing a source that already plays restarts it, so a repeated unpause must not get through to
  // SetPaused.
  if (a.listenerPaused == p) return;
  a.listenerPaused = p;
  a.SetPaused(p);
}

// ---------------------------------------------------------------- AudioSource

AudioSource::~AudioSource() {
  auto& a = AudioSystem::Get();
  a.StopVoices(this);
  a.Unlist(this);
  if (_source && _generation == a.generation && a.HasContext()) {
    alSourceStop(_source);
    alDeleteSources(1, &_source);
  }
}

void AudioSource::Awake() { AudioSystem::Get(); }

void AudioSource::OnEnable() {
  if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

float AudioSource::EffectiveGain() const {
  if (_mute) return 0;
  float g = std::max(_volume, 0.0f);
  if (_output) g *= _output->Gain();
  return g;
}

// Sends only values that differ from those last applied. A volume of 0.5 in a group at -20 dB with
// scale 1 gives 0.5 * 0.1 = 0.05.
void AudioSource::ApplyToVoice(unsigned source, unsigned& filter, float scale, float& appliedGain,
                               float& appliedCutoff) {
  float gain = EffectiveGain() * scale;
  if (gain != appliedGain) {
    alSourcef(source, AL_GAIN, gain);
    appliedGain = gain;
  }
  float cutoff = _output ? _output->LowpassCutoff() : AudioMixer::NoLowpass;
  if (cutoff != appliedCutoff) {
    AudioSystem::Get().SetLowpass(source, filter, cutoff);
    appliedCutoff = cutoff;
  }
}

// A paused source is stopped too, as _playing stays true while paused. Stop also ends its
// one-shots.
void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == _clip) return;
  if (_playing) Stop();
  _clip = std::move(clip);
}

void AudioSource::SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> g) { _output = std::move(g); }

void AudioSource::SetVolume(float v) { _volume = std::clamp(v, 0.0f, 1.0f); }

void AudioSource::SetPitch(float p) {
  _pitch = p;
  if (_source) alSourcef(_source, AL_PITCH, std::max(p, 0.01f));
}

void AudioSource::SetLoop(bool loop) {
  _loop = loop;
  if (_source) alSourcei(_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::SetMute(bool m) { _mute = m; }

// Starts from 0, or from a position SetTime chose while stopped, which counts once. A clip with no
// length stops the source instead.
void AudioSource::Play() {
  auto& a = AudioSystem::Get();
  if (!_clip || _clip->Length() <= 0) {
    Stop();
    return;
  }
  float start = _timeSet ? _time : 0;
  _timeSet = false;
  _playing = true;
  _paused = false;
  _time = start;
  a.List(this);
  if (_generation != a.generation) {
    _source = 0;
    _filter = 0;
  }
  if (!_source) {
    _source = a.NewSource();
    _generation = a.generation;
  }
  if (!_source) return;
  alSourceStop(_source);
  alSourcei(_source, AL_BUFFER, static_cast<ALint>(_clip->Buffer()));
  alSourcei(_source, AL_LOOPING, _loop ? AL_TRUE : AL_FALSE);
  alSourcef(_source, AL_PITCH, std::max(_pitch, 0.01f));
  _appliedGain = _appliedCutoff = -1;
  ApplyToVoice(_source, _filter, 1, _appliedGain, _appliedCutoff);
  alSourcef(_source, AL_SEC_OFFSET, start);
  // While the listener is paused the source is left ready, and SetPaused(false) starts it later
  // through the active list.
  if (!a.listenerPaused) alSourcePlay(_source);
}

void AudioSource::Pause() {
  if (!_playing || _paused) return;
  _paused = true;
  if (_source) alSourcePause(_source);
}

void AudioSource::UnPause() {
  if (!_playing || !_paused) return;
  _paused = false;
  if (_source && !AudioSystem::Get().listenerPaused) alSourcePlay(_source);
}

void AudioSource::Stop() {
  auto& a = AudioSystem::Get();
  a.StopVoices(this);
  _playing = _paused = false;
  _time = 0;
  _timeSet = false;
  a.Unlist(this);
  if (_source && _generation == a.generation && a.HasContext()) alSourceStop(_source);
}

// One-shots keep this true even while the main clip is paused or has ended.
bool AudioSource::IsPlaying() const { return (_playing && !_paused) || _oneShots > 0; }

// Clamped to the clip, so without one the time is 0. While stopped the position is only kept for
// Play, which writes it to the device.
void AudioSource::SetTime(float t) {
  float len = _clip ? _clip->Length() : 0;
  _time = std::clamp(t, 0.0f, len);
  if (!_playing) _timeSet = true;
  if (_source && _playing) alSourcef(_source, AL_SEC_OFFSET, _time);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip || clip->Length() <= 0) return;
  AudioSystem::Get().PlayOneShot(this, std::move(clip), volumeScale);
}
