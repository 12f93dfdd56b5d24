#include "AudioClip.h"

#include <AL/al.h>
#include <SDL2/SDL.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

AudioClip::~AudioClip() {
  if (_buffer && _generation == Audio::Generation() && Audio::HasDevice()) alDeleteBuffers(1, &_buffer);
}

void AudioClip::RegisterLoader() {
  static bool done = false;
  if (done) return;
  done = true;
  Resources::RegisterLoader<AudioClip>(
      [](const std::string& path, const std::filesystem::path& file) { return AudioClip::LoadWav(path, file); });
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  RegisterLoader();
  return Resources::Load<AudioClip>(path);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> data, int channels,
                                                  int frequency) {
  auto c = std::make_shared<AudioClip>();
  c->_name = std::move(name);
  if (channels >= 1 && channels <= 2 && frequency > 0 && data.size() % channels == 0) {
    c->_channels = channels;
    c->_frequency = frequency;
    c->_data = std::move(data);
  }
  return c;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& name, const std::filesystem::path& file) {
  std::vector<uint8_t> bytes;
  if (!Resources::ReadFile(file, kMaxWavBytes, bytes)) {
    Log::Error("Audio: cannot read " + name + " (missing, or over " + std::to_string(kMaxWavBytes >> 20) +
               " MiB); it plays as silence");
    auto clip = std::make_shared<AudioClip>();
    clip->_name = name;
    return clip;
  }
  return FromWav(name, bytes);
}

namespace {
// The little-endian number of pCount bytes at pAt.
uint32_t Le(const std::vector<uint8_t>& pBytes, size_t pAt, int pCount) {
  uint32_t v = 0;
  for (int i = pCount - 1; i >= 0; --i) v = v << 8 | pBytes[pAt + i];
  return v;
}

// SDL takes a chunk's declared size at its word and allocates it before reading: a few bytes that
// claim gigabytes would take them. A sound is a RIFF WAVE file whose every chunk fits in it.
bool ChunksFit(const std::vector<uint8_t>& pBytes) {
  if (pBytes.size() < 12 || std::memcmp(pBytes.data(), "RIFF", 4) != 0 || std::memcmp(&pBytes[8], "WAVE", 4) != 0)
    return false;
  for (size_t at = 12; at + 8 <= pBytes.size();) {
    uint32_t n = Le(pBytes, at + 4, 4);
    if (n > pBytes.size() - at - 8) return false;
    at += 8 + size_t{n} + (n & 1);
  }
  return true;
}

// Where the samples of plain 16-bit PCM, mono or stereo, start in a file whose chunks fit, and how many
// frames it holds: such samples are taken as they are. False for anything else, which SDL reads.
bool PlainPcm16(const std::vector<uint8_t>& pBytes, int& opChannels, int& opFrequency, size_t& opAt,
                size_t& opFrames) {
  if constexpr (std::endian::native != std::endian::little) return false;
  if (Le(pBytes, 4, 4) != pBytes.size() - 8) return false;
  bool format = false;
  for (size_t at = 12; at + 8 <= pBytes.size();) {
    uint32_t n = Le(pBytes, at + 4, 4);
    const uint8_t* id = &pBytes[at];
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (format || (n != 16 && n != 18)) return false;
      uint32_t channels = Le(pBytes, at + 10, 2), rate = Le(pBytes, at + 12, 4);
      if (Le(pBytes, at + 8, 2) != 1 || (channels != 1 && channels != 2) || rate == 0 || rate > INT32_MAX ||
          Le(pBytes, at + 20, 2) != 2 * channels || Le(pBytes, at + 22, 2) != 16 || (n == 18 && Le(pBytes, at + 24, 2)))
        return false;
      format = true;
      opChannels = static_cast<int>(channels);
      opFrequency = static_cast<int>(rate);
    } else if (std::memcmp(id, "data", 4) == 0) {
      if (!format) return false;
      opAt = at + 8;
      opFrames = n / (2 * static_cast<size_t>(opChannels));
      return opFrames > 0;
    } else if (std::memcmp(id, "fact", 4) == 0) {
      return false;
    }
    at += 8 + size_t{n} + (n & 1);
  }
  return false;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::string& name, const std::vector<uint8_t>& bytes) {
  auto clip = std::make_shared<AudioClip>();
  clip->_name = name;
  if (!ChunksFit(bytes)) {
    Log::Error("Audio: cannot read " + name +
               ": not a RIFF WAVE file, or a chunk is longer than the file; it plays as silence");
    return clip;
  }
  int plainChannels = 0, plainFrequency = 0;
  size_t plainAt = 0, plainFrames = 0;
  if (PlainPcm16(bytes, plainChannels, plainFrequency, plainAt, plainFrames)) {
    clip->_data.resize(plainFrames * plainChannels);
    std::memcpy(clip->_data.data(), &bytes[plainAt], clip->_data.size() * sizeof(int16_t));
    clip->_channels = plainChannels;
    clip->_frequency = plainFrequency;
    return clip;
  }
  SDL_AudioSpec wav;
  Uint8* raw = nullptr;
  Uint32 len = 0;
  SDL_RWops* rw = bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &wav, &raw, &len)) {
    Log::Error("Audio: cannot read " + name + ": " + SDL_GetError() + "; it plays as silence");
    return clip;
  }
  std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(raw, SDL_FreeWAV);
  int channels = wav.channels >= 2 ? 2 : 1;
  SDL_AudioCVT cvt;
  int built = SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, channels, wav.freq);
  if (built < 0) {
    Log::Error("Audio: cannot convert " + name + ": " + SDL_GetError() + "; it plays as silence");
    return clip;
  }
  // Samples already 16-bit at the file's channels are taken as SDL read them; others are converted.
  std::vector<Uint8> work;
  const Uint8* samples = raw;
  size_t outBytes = len;
  if (built > 0) {
    work.resize(static_cast<size_t>(len) * (cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(work.data(), raw, len);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(len);
    if (SDL_ConvertAudio(&cvt) != 0) {
      Log::Error("Audio: cannot convert " + name + ": " + SDL_GetError() + "; it plays as silence");
      return clip;
    }
    samples = work.data();
    outBytes = static_cast<size_t>(cvt.len_cvt);
  }
  size_t frames = outBytes / (2 * channels);
  if (frames == 0) {
    Log::Error("Audio: " + name + " holds no samples; it plays as silence");
    return clip;
  }
  clip->_data.resize(frames * channels);
  std::memcpy(clip->_data.data(), samples, frames * channels * 2);
  clip->_channels = channels;
  clip->_frequency = wav.freq;
  return clip;
}

unsigned AudioClip::Buffer() {
  if (_data.empty() || !Audio::HasDevice()) return 0;
  if (_buffer && _generation == Audio::Generation()) return _buffer;
  _buffer = 0;
  alGetError();
  ALuint b = 0;
  alGenBuffers(1, &b);
  if (alGetError() != AL_NO_ERROR) return 0;
  alBufferData(b, _channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, _data.data(),
               static_cast<ALsizei>(_data.size() * sizeof(int16_t)), _frequency);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &b);
    return 0;
  }
  _buffer = b;
  _generation = Audio::Generation();
  return _buffer;
}
