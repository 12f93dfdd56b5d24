#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Resources.h"

class AudioMixer;

// Decibels to a gain factor; -80 dB and below is silence.
float DecibelToLinear(float db);

struct MixerParameter {
  std::string Name;
  float Value = 0;
  bool Exposed = true;  // only exposed parameters can be set from code
  template <typename F> static void Describe(F& f) {
    f.Field("Name", &MixerParameter::Name);
    f.Field("Value", &MixerParameter::Value);
    f.Field("Exposed", &MixerParameter::Exposed);
  }
};

// A group: its level is the sum of its volume parameters (dB) and its parent's; a low-pass
// parameter gives the cut-off (Hz) of a filter on its sounds.
struct MixerGroupInfo {
  std::string Name;
  std::string Parent;
  std::vector<std::string> Volume;
  std::string Lowpass;
  template <typename F> static void Describe(F& f) {
    f.Field("Name", &MixerGroupInfo::Name);
    f.Field("Parent", &MixerGroupInfo::Parent);
    f.Field("Volume", &MixerGroupInfo::Volume);
    f.Field("Lowpass", &MixerGroupInfo::Lowpass);
  }
};

struct MixerSnapshotValue {
  std::string Parameter;
  float Value = 0;
  template <typename F> static void Describe(F& f) {
    f.Field("Parameter", &MixerSnapshotValue::Parameter);
    f.Field("Value", &MixerSnapshotValue::Value);
  }
};

struct MixerSnapshotInfo {
  std::string Name;
  std::vector<MixerSnapshotValue> Values;
  template <typename F> static void Describe(F& f) {
    f.Field("Name", &MixerSnapshotInfo::Name);
    f.Field("Values", &MixerSnapshotInfo::Values);
  }
};

class AudioMixerGroup {
 public:
  const std::string& Name() const { return _name; }
  AudioMixer* Mixer() const { return _mixer; }
  AudioMixerGroup* Parent() const { return _parent; }
  // Gain factor of the group and its parents.
  float Gain() const;
  // Lowest low-pass cut-off along the chain, in Hz (a large value when there is none).
  float LowpassCutoff() const;

 private:
  friend class AudioMixer;
  std::string _name;
  AudioMixer* _mixer = nullptr;
  AudioMixerGroup* _parent = nullptr;
  std::vector<int> _volume;  // parameter indices
  int _lowpass = -1;
};

class AudioMixerSnapshot {
 public:
  const std::string& Name() const { return _name; }
  AudioMixer* Mixer() const { return _mixer; }
  // Moves the mixer's parameters to this snapshot's values over the time (real seconds).
  void TransitionTo(float seconds);

 private:
  friend class AudioMixer;
  std::string _name;
  AudioMixer* _mixer = nullptr;
  std::vector<std::pair<int, float>> _values;
};

// A mixer asset: {"type": "AudioMixer", "Parameters": [...], "Groups": [...], "Snapshots": [...]}.
// A parameter set from code no longer follows snapshots until it is cleared.
class AudioMixer : public DataAsset {
 public:
  static constexpr float NoLowpass = 22000;
  std::vector<MixerParameter> Parameters;
  std::vector<MixerGroupInfo> Groups;
  std::vector<MixerSnapshotInfo> Snapshots;
  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("Parameters", &AudioMixer::Parameters);
    f.Field("Groups", &AudioMixer::Groups);
    f.Field("Snapshots", &AudioMixer::Snapshots);
  }
  AudioMixer();
  ~AudioMixer() override;
  // Builds the groups and snapshots from the fields (done on load; call it after filling them by code).
  void OnLoaded() override;

  bool SetFloat(const std::string& name, float value);
  bool GetFloat(const std::string& name, float& value) const;
  bool ClearFloat(const std::string& name);

  AudioMixerGroup* FindGroup(const std::string& name);
  // Groups whose path ("Master/Sfx") contains the text.
  std::vector<AudioMixerGroup*> FindMatchingGroups(const std::string& subPath);
  AudioMixerSnapshot* FindSnapshot(const std::string& name);
  void TransitionTo(AudioMixerSnapshot* snapshot, float seconds);

  // Advances a running snapshot transition.
  void Advance(float realSeconds);
  static void AdvanceAll(float realSeconds);
  // Counts every change of a value, so that sources update their gain only then.
  uint64_t Version() const { return _version; }

  // The game's mixer: content "audio/mixer.json", or a built-in one with the standard groups.
  static std::shared_ptr<AudioMixer> Main();
  static void ResetMain();

  float ValueAt(int index) const {
    return index >= 0 && index < static_cast<int>(_params.size()) ? _params[index].value : 0;
  }

 private:
  struct Param {
    std::string name;
    float value = 0;
    bool exposed = true;
    bool overridden = false;
    float from = 0, to = 0;
    bool moving = false;
  };
  int IndexOf(const std::string& name) const;
  std::vector<Param> _params;
  std::vector<std::unique_ptr<AudioMixerGroup>> _groups;
  std::vector<std::unique_ptr<AudioMixerSnapshot>> _snapshots;
  double _elapsed = 0;
  float _duration = 0;
  bool _transition = false;
  uint64_t _version = 1;
};

// Group and snapshot fields name them inside a mixer file: "audio/mixer.json#Sfx".
std::shared_ptr<AudioMixerGroup> LoadMixerGroup(const std::string& ref, LoadContext* ctx);
std::shared_ptr<AudioMixerSnapshot> LoadMixerSnapshot(const std::string& ref, LoadContext* ctx);

template <> struct FieldCodec<std::shared_ptr<AudioMixerGroup>> {
  static void Read(std::shared_ptr<AudioMixerGroup>& v, const Json& j, LoadContext& ctx) {
    v.reset();
    std::string path;
    if (ReadAssetPath(path, j, ctx, "\"mixer path#group\"")) v = LoadMixerGroup(path, &ctx);
  }
  static void Remap(std::shared_ptr<AudioMixerGroup>&, CloneContext&) {}
};
template <> struct FieldCodec<std::shared_ptr<AudioMixerSnapshot>> {
  static void Read(std::shared_ptr<AudioMixerSnapshot>& v, const Json& j, LoadContext& ctx) {
    v.reset();
    std::string path;
    if (ReadAssetPath(path, j, ctx, "\"mixer path#snapshot\"")) v = LoadMixerSnapshot(path, &ctx);
  }
  static void Remap(std::shared_ptr<AudioMixerSnapshot>&, CloneContext&) {}
};
