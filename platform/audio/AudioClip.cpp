#include "AudioClip.h"

#include <AL/al.h>
#include <SDL2/SDL.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

#include "AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace {
// Up to pCount bytes of a file from pAt, fewer at its end or on an error: how many were read.
size_t ReadAt(int pFd, uint8_t* pTo, size_t pCount, size_t pAt) {
  size_t have = 0;
  while (have < pCount) {
    ssize_t n = ::pread(pFd, pTo + have, pCount - have, static_cast<off_t>(pAt + have));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    have += static_cast<size_t>(n);
  }
  return have;
}

// What the checks below read of a WAV file: its size, and little-endian numbers and tags where asked.
class MemoryBytes {
 public:
  explicit MemoryBytes(const std::vector<uint8_t>& pBytes) : _bytes(pBytes) {}
  size_t size() const { return _bytes.size(); }
  const uint8_t* At(size_t pAt, size_t) const { return &_bytes[pAt]; }

 private:
  const std::vector<uint8_t>& _bytes;
};

// The same of an open file, read where asked: its head at once, anything past it a block at a time (the
// headers of chunks after the samples). A read that fails gives zeros and is remembered.
class FileBytes {
 public:
  FileBytes(int pFd, size_t pSize) : _fd(pFd), _size(pSize) { _headLength = Fill(_head, 0); }
  size_t size() const { return _size; }
  bool Failed() const { return _failed; }
  const uint8_t* At(size_t pAt, size_t pCount) const {
    if (pAt + pCount <= _headLength) return &_head[pAt];
    if (pAt < _blockAt || pAt + pCount > _blockAt + _blockLength) {
      _blockAt = pAt;
      _blockLength = Fill(_block, pAt);
    }
    if (pAt + pCount > _blockAt + _blockLength) {
      _failed = true;
      std::memset(_block.data(), 0, _block.size());
      return _block.data();
    }
    return &_block[pAt - _blockAt];
  }

 private:
  template <size_t N> size_t Fill(std::array<uint8_t, N>& pTo, size_t pAt) const {
    return ReadAt(_fd, pTo.data(), std::min(N, _size - std::min(pAt, _size)), pAt);
  }

  int _fd;
  size_t _size;
  std::array<uint8_t, 256> _head;
  size_t _headLength = 0;
  mutable std::array<uint8_t, 64> _block;
  mutable size_t _blockAt = 0, _blockLength = 0;
  mutable bool _failed = false;
};

// The little-endian number of pCount bytes at pAt.
template <typename Bytes> uint32_t Le(const Bytes& pBytes, size_t pAt, int pCount) {
  const uint8_t* b = pBytes.At(pAt, static_cast<size_t>(pCount));
  uint32_t v = 0;
  for (int i = pCount - 1; i >= 0; --i) v = v << 8 | b[i];
  return v;
}

template <typename Bytes> bool Is(const Bytes& pBytes, size_t pAt, const char* pTag) {
  return std::memcmp(pBytes.At(pAt, 4), pTag, 4) == 0;
}

// SDL takes a chunk's declared size at its word and allocates it before reading: a few bytes that
// claim gigabytes would take them. A sound is a RIFF WAVE file whose every chunk fits in it.
template <typename Bytes> bool ChunksFit(const Bytes& pBytes) {
  if (pBytes.size() < 12 || !Is(pBytes, 0, "RIFF") || !Is(pBytes, 8, "WAVE")) return false;
  for (size_t at = 12; at + 8 <= pBytes.size();) {
    uint32_t n = Le(pBytes, at + 4, 4);
    if (n > pBytes.size() - at - 8) return false;
    at += 8 + size_t{n} + (n & 1);
  }
  return true;
}

// Where the samples of plain 16-bit PCM, mono or stereo, start in a file whose chunks fit, and how many
// frames it holds: such samples are taken as they are. False for anything else, which SDL reads.
template <typename Bytes>
bool PlainPcm16(const Bytes& pBytes, int& opChannels, int& opFrequency, size_t& opAt, size_t& opFrames) {
  if constexpr (std::endian::native != std::endian::little) return false;
  if (Le(pBytes, 4, 4) != pBytes.size() - 8) return false;
  bool format = false;
  for (size_t at = 12; at + 8 <= pBytes.size();) {
    uint32_t n = Le(pBytes, at + 4, 4);
    if (Is(pBytes, at, "fmt ")) {
      if (format || (n != 16 && n != 18)) return false;
      uint32_t channels = Le(pBytes, at + 10, 2), rate = Le(pBytes, at + 12, 4);
      if (Le(pBytes, at + 8, 2) != 1 || (channels != 1 && channels != 2) || rate == 0 || rate > INT32_MAX ||
          Le(pBytes, at + 20, 2) != 2 * channels || Le(pBytes, at + 22, 2) != 16 || (n == 18 && Le(pBytes, at + 24, 2)))
        return false;
      format = true;
      opChannels = static_cast<int>(channels);
      opFrequency = static_cast<int>(rate);
    } else if (Is(pBytes, at, "data")) {
      if (!format) return false;
      opAt = at + 8;
      opFrames = n / (2 * static_cast<size_t>(opChannels));
      return opFrames > 0;
    } else if (Is(pBytes, at, "fact")) {
      return false;
    }
    at += 8 + size_t{n} + (n & 1);
  }
  return false;
}

template <typename Stamp> Stamp StampOf(const struct stat& pStat) {
  return {static_cast<uint64_t>(pStat.st_dev), static_cast<uint64_t>(pStat.st_ino),
          static_cast<uint64_t>(pStat.st_size), static_cast<int64_t>(pStat.st_mtim.tv_sec),
          static_cast<int64_t>(pStat.st_mtim.tv_nsec)};
}

}  // namespace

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
    c->_frames = data.size() / channels;
    c->_data = std::move(data);
  }
  return c;
}

const std::vector<int16_t>& AudioClip::Data() const {
  if (_unread) ReadSamples();
  return _data;
}

// The samples from the file as it was checked; a file that went or changed since gives none.
void AudioClip::ReadSamples() const {
  _unread = false;
  struct stat st {};
  int fd = Resources::OpenRegular(_file, kMaxWavBytes, st);
  bool ok = fd >= 0 && StampOf<FileStamp>(st) == _stamp;
  if (ok) {
    _data.resize(_frames * _channels);
    size_t want = _data.size() * sizeof(int16_t);
    ok = ReadAt(fd, reinterpret_cast<uint8_t*>(_data.data()), want, _at) == want;
  }
  if (fd >= 0) ::close(fd);
  if (ok) return;
  std::vector<int16_t>().swap(_data);
  Log::Error("Audio: cannot read " + _name + ": the file went or changed since it was loaded; it plays as silence");
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& name, const std::filesystem::path& file) {
  // A plain 16-bit file is checked where it lies; anything else, or a file that cannot be read so, is read whole.
  struct stat st {};
  if (int fd = Resources::OpenRegular(file, kMaxWavBytes, st); fd >= 0) {
    FileBytes head(fd, static_cast<size_t>(st.st_size));
    int channels = 0, frequency = 0;
    size_t at = 0, frames = 0;
    bool plain = ChunksFit(head) && PlainPcm16(head, channels, frequency, at, frames) && !head.Failed();
    ::close(fd);
    if (plain) {
      auto clip = std::make_shared<AudioClip>();
      clip->_name = name;
      clip->_channels = channels;
      clip->_frequency = frequency;
      clip->_frames = frames;
      clip->_unread = true;
      clip->_file = file;
      clip->_stamp = StampOf<FileStamp>(st);
      clip->_at = at;
      return clip;
    }
  }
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

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::string& name, const std::vector<uint8_t>& bytes) {
  auto clip = std::make_shared<AudioClip>();
  clip->_name = name;
  MemoryBytes view(bytes);
  if (!ChunksFit(view)) {
    Log::Error("Audio: cannot read " + name +
               ": not a RIFF WAVE file, or a chunk is longer than the file; it plays as silence");
    return clip;
  }
  int plainChannels = 0, plainFrequency = 0;
  size_t plainAt = 0, plainFrames = 0;
  if (PlainPcm16(view, plainChannels, plainFrequency, plainAt, plainFrames)) {
    clip->_frames = plainFrames;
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
  clip->_frames = frames;
  clip->_data.resize(frames * channels);
  std::memcpy(clip->_data.data(), samples, frames * channels * 2);
  clip->_channels = channels;
  clip->_frequency = wav.freq;
  return clip;
}

unsigned AudioClip::Buffer() {
  if (!IsValid() || !Audio::HasDevice()) return 0;
  if (_buffer && _generation == Audio::Generation()) return _buffer;
  _buffer = 0;
  const std::vector<int16_t>& data = Data();
  if (data.empty()) return 0;
  alGetError();
  ALuint b = 0;
  alGenBuffers(1, &b);
  if (alGetError() != AL_NO_ERROR) return 0;
  alBufferData(b, _channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data.data(),
               static_cast<ALsizei>(data.size() * sizeof(int16_t)), _frequency);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &b);
    return 0;
  }
  _buffer = b;
  _generation = Audio::Generation();
  return _buffer;
}
