#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Reflect.h"

// Sound data in 16-bit samples (mono or stereo), read from a WAV file. A clip that could not be
// read is empty and plays as silence. A plain 16-bit file is checked whole when it loads, but its
// samples are read when first asked for (Data, or a device's buffer): a headless run never reads them.
class AudioClip {
 public:
  ~AudioClip();
  // By content path, cached ("audio/shot.wav").
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  // Reads a WAV file of any format SDL reads; a failure is logged and gives an empty clip.
  static std::shared_ptr<AudioClip> LoadWav(const std::string& name, const std::filesystem::path& file);
  // The same from the file's bytes.
  static std::shared_ptr<AudioClip> FromWav(const std::string& name, const std::vector<uint8_t>& bytes);
  // Sound files are short: one larger than this is not read.
  static constexpr uintmax_t kMaxWavBytes = 64u << 20;
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<int16_t> interleaved, int channels,
                                                int frequency);
  // Lets Resources::Load<AudioClip> read WAV files; done by every entry point of the audio layer.
  static void RegisterLoader();

  const std::string& Name() const { return _name; }
  int Frequency() const { return _frequency; }
  int Channels() const { return _channels; }
  int Samples() const { return static_cast<int>(_frames); }  // per channel
  float Length() const { return _frequency ? static_cast<float>(Samples()) / _frequency : 0.0f; }
  bool IsValid() const { return _frames > 0; }
  // The samples, interleaved; empty when the file went or changed before they were read (logged).
  const std::vector<int16_t>& Data() const;

  // The OpenAL buffer of the current device, made on first use; 0 when silent.
  unsigned Buffer();

 private:
  struct FileStamp {
    uint64_t dev = 0, ino = 0, size = 0;
    int64_t mtime = 0, mtimeNs = 0;
    bool operator==(const FileStamp&) const = default;
  };
  void ReadSamples() const;

  std::string _name;
  int _frequency = 0;
  int _channels = 0;
  size_t _frames = 0;
  mutable std::vector<int16_t> _data;
  // Where the samples not read yet are: the file as it was checked, and their offset in it.
  mutable bool _unread = false;
  std::filesystem::path _file;
  FileStamp _stamp;
  size_t _at = 0;
  unsigned _buffer = 0;
  unsigned _generation = 0;  // device generation of _buffer
};

// Clip fields read a content path through the audio layer's loader.
template <> struct FieldCodec<std::shared_ptr<AudioClip>> {
  static void Read(std::shared_ptr<AudioClip>& v, const Json& j, LoadContext& ctx) {
    v.reset();
    std::string path;
    if (!ReadAssetPath(path, j, ctx, "a sound path")) return;
    v = AudioClip::Load(path);
    if (!v) ctx.Error("missing sound \"" + path + "\"");
    else if (!v->IsValid()) ctx.Error("the sound \"" + path + "\" cannot be read");
  }
  static void Remap(std::shared_ptr<AudioClip>&, CloneContext&) {}
};
