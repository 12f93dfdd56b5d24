/*
 * Turns the descriptions in a mixer asset into a working tree of gains and low-pass cut-offs.
 * OnLoaded copies the parameters into a table, and groups and snapshots hold indices into it, so a
 * value changed by SetFloat or a transition counts the next time a group's gain is asked for.
 * AdvanceAll steps the transitions of the mixers in the live list. OnLoaded must have run before
 * names can be found.
 */
#include "AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "AudioSource.h"
#include "platform/core/Log.h"

VK_REGISTER_TYPE(AudioMixer);

namespace {
std::vector<AudioMixer*>& LiveMixers() {
  static std::vector<AudioMixer*> list;
  return list;
}
std::shared_ptr<AudioMixer>& MainSlot() {
  static std::shared_ptr<AudioMixer> main;
  return main;
}
}  // namespace

// A step of 20 dB is a factor of ten: -20 gives 0.1 and -6 about 0.5. At -80 the formula would
// still give 0.0001, so the cut makes it true silence.
float DecibelToLinear(float db) { return db <= -80 ? 0.0f : std::pow(10.0f, db / 20); }

// Adding decibels equals multiplying factors, so the group sums its own parameters and then
// multiplies by the parent's gain. With -20 here and -6 in the parent the result is about 0.1 *
// 0.5 = 0.05.
float AudioMixerGroup::Gain() const {
  float db = 0;
  for (int i : _volume) db += _mixer->ValueAt(i);
  float g = DecibelToLinear(db);
  return _parent ? g * _parent->Gain() : g;
}

float AudioMixerGroup::LowpassCutoff() const {
  float c = _lowpass >= 0 ? _mixer->ValueAt(_lowpass) : AudioMixer::NoLowpass;
  return _parent ? std::min(c, _parent->LowpassCutoff()) : c;
}

void AudioMixerSnapshot::TransitionTo(float seconds) { _mixer->TransitionTo(this, seconds); }

AudioMixer::AudioMixer() { LiveMixers().push_back(this); }
AudioMixer::~AudioMixer() { std::erase(LiveMixers(), this); }

int AudioMixer::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < _params.size(); ++i)
    if (_params[i].name == name) return static_cast<int>(i);
  return -1;
}

// Rebuilds everything, so group and snapshot pointers taken before a second call dangle.
// Parameters go first because the later steps look up their indices. A bad entry is logged and
// left out while the rest still loads.
void AudioMixer::OnLoaded() {
  Audio::Install();  // transitions advance with the audio service
  _params.clear();
  _groups.clear();
  _snapshots.clear();
  _transition = false;
  std::string where = AssetPath().empty() ? "mixer" : AssetPath();
  for (auto& p : Parameters) {
    if (p.Name.empty() || IndexOf(p.Name) >= 0) {
      Log::Error(where + ": parameter names must be given once");
      continue;
    }
    _params.push_back(Param{p.Name, p.Value, p.Exposed});
  }
  auto param = [&](const std::string& n) {
    int i = IndexOf(n);
    if (i < 0) Log::Error(where + ": unknown parameter \"" + n + "\"");
    return i;
  };
  for (auto& g : Groups) {
    auto group = std::make_unique<AudioMixerGroup>();
    group->_name = g.Name;
    group->_mixer = this;
    for (auto& v : g.Volume)
      if (int i = param(v); i >= 0) group->_volume.push_back(i);
    // An unknown name leaves -1 here, which LowpassCutoff reads as no filter.
    if (!g.Lowpass.empty()) group->_lowpass = param(g.Lowpass);
    _groups.push_back(std::move(group));
  }
  // Parents are linked in a second pass, once FindGroup can see all groups. A group whose parent
  // is refused stays a root.
  for (size_t k = 0; k < Groups.size(); ++k) {
    if (Groups[k].Parent.empty()) continue;
    AudioMixerGroup* parent = FindGroup(Groups[k].Parent);
    // A parent must come first, which also rules out loops.
    bool earlier = false;
    for (size_t i = 0; i < k; ++i) earlier |= _groups[i].get() == parent;
    if (!parent || !earlier) Log::Error(where + ": group \"" + Groups[k].Name + "\" needs a parent listed before it");
    else _groups[k]->_parent = parent;
  }
  for (auto& s : Snapshots) {
    auto snap = std::make_unique<AudioMixerSnapshot>();
    snap->_name = s.Name;
    snap->_mixer = this;
    for (auto& v : s.Values)
      if (int i = param(v.Parameter); i >= 0) snap->_values.emplace_back(i, v.Value);
    _snapshots.push_back(std::move(snap));
  }
  ++_version;
}

// Clearing moving keeps a running transition from writing over the new value at its next step. An
// unknown or unexposed name changes nothing.
bool AudioMixer::SetFloat(const std::string& name, float value) {
  int i = IndexOf(name);
  if (i < 0 || !_params[i].exposed) return false;
  Param& p = _params[i];
  p.value = value;
  p.overridden = true;
  p.moving = false;
  ++_version;
  return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) const {
  int i = IndexOf(name);
  if (i < 0) return false;
  value = _params[i].value;
  return true;
}

// The value stays where code put it. A running transition does not pick the parameter up, since
// moving is false; the next TransitionTo that names it does.
bool AudioMixer::ClearFloat(const std::string& name) {
  int i = IndexOf(name);
  if (i < 0 || !_params[i].exposed) return false;
  _params[i].overridden = false;
  return true;
}

AudioMixerGroup* AudioMixer::FindGroup(const std::string& name) {
  for (auto& g : _groups)
    if (g->_name == name) return g.get();
  return nullptr;
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(const std::string& subPath) {
  std::vector<AudioMixerGroup*> out;
  for (auto& g : _groups) {
    std::string path = g->_name;
    for (auto* p = g->_parent; p; p = p->_parent) path = p->_name + "/" + path;
    if (path.find(subPath) != std::string::npos) out.push_back(g.get());
  }
  return out;
}

AudioMixerSnapshot* AudioMixer::FindSnapshot(const std::string& name) {
  for (auto& s : _snapshots)
    if (s->_name == name) return s.get();
  return nullptr;
}

// Starts from the present values, so a transition cut short by another goes on without a jump.
// Parameters the new snapshot lacks stop where they are. A snapshot of another mixer is ignored.
void AudioMixer::TransitionTo(AudioMixerSnapshot* snapshot, float seconds) {
  if (!snapshot || snapshot->_mixer != this) return;
  for (auto& p : _params) p.moving = false;
  for (auto [i, v] : snapshot->_values) {
    Param& p = _params[i];
    if (p.overridden) continue;
    p.from = p.value;
    p.to = v;
    p.moving = true;
  }
  _elapsed = 0;
  _duration = std::max(seconds, 0.0f);
  _transition = true;
  Advance(0);
}

// Values move in a straight line in their own unit: going from 0 to -20 dB over 2 s, after 0.5 s t
// is 0.25 and the value is -5.
void AudioMixer::Advance(float dt) {
  if (!_transition) return;
  _elapsed += dt;
  // Frame times add up with rounding: a transition within 10 µs of its end is done.
  float t = _duration > 0 && _elapsed < _duration - 1e-5 ? static_cast<float>(_elapsed / _duration) : 1.0f;
  for (auto& p : _params)
    if (p.moving && !p.overridden) p.value = p.from + (p.to - p.from) * t;
  ++_version;
  if (t >= 1) {
    _transition = false;
    for (auto& p : _params) p.moving = false;
  }
}

void AudioMixer::AdvanceAll(float dt) {
  for (AudioMixer* m : LiveMixers()) m->Advance(dt);
}

// Keeps the mixer in the slot until ResetMain. A file that is absent or does not load leads to the
// built-in mixer, whose fields are filled by code and so need OnLoaded called here.
std::shared_ptr<AudioMixer> AudioMixer::Main() {
  auto& slot = MainSlot();
  if (slot) return slot;
  std::error_code ec;
  if (std::filesystem::exists(Resources::ContentRoot() / "audio/mixer.json", ec))
    slot = Resources::LoadData<AudioMixer>("audio/mixer.json");
  if (!slot) {
    slot = std::make_shared<AudioMixer>();
    slot->Parameters = {{"MasterVolume", 0, true},
                        {"MusicVolume", 0, true},
                        {"SfxVolume", 0, true},
                        {"UIVolume", 0, true},
                        {"LowGravity", NoLowpass, true}};
    slot->Groups = {{"Master", "", {"MasterVolume"}, ""},
                    {"Music", "Master", {"MusicVolume"}, ""},
                    {"Sfx", "Master", {"SfxVolume"}, "LowGravity"},
                    {"UI", "Master", {"UIVolume"}, ""}};
    slot->Snapshots = {{"Normal", {}}};
    slot->OnLoaded();
  }
  return slot;
}

void AudioMixer::ResetMain() { MainSlot().reset(); }

namespace {
template <typename T, typename Find>
std::shared_ptr<T> LoadPart(const std::string& ref, LoadContext* ctx, const char* what, Find find) {
  auto hash = ref.find('#');
  auto fail = [&](const std::string& m) {
    if (ctx) ctx->Error(m);
    else Log::Error("Audio: " + m);
    return std::shared_ptr<T>();
  };
  if (hash == std::string::npos) return fail(std::string("expected \"mixer path#") + what + "\", got \"" + ref + "\"");
  auto mixer = Resources::LoadData<AudioMixer>(ref.substr(0, hash), ctx);
  if (!mixer) return fail("missing mixer \"" + ref.substr(0, hash) + "\"");
  T* part = find(*mixer, ref.substr(hash + 1));
  if (!part) return fail(std::string("no ") + what + " \"" + ref.substr(hash + 1) + "\" in " + ref.substr(0, hash));
  // The aliasing constructor points at the part but counts references on the mixer, which owns it;
  // a separate count would delete the part a second time.
  return std::shared_ptr<T>(mixer, part);  // keeps the mixer alive
}
}  // namespace

std::shared_ptr<AudioMixerGroup> LoadMixerGroup(const std::string& ref, LoadContext* ctx) {
  return LoadPart<AudioMixerGroup>(ref, ctx, "group",
                                   [](AudioMixer& m, const std::string& n) { return m.FindGroup(n); });
}
std::shared_ptr<AudioMixerSnapshot> LoadMixerSnapshot(const std::string& ref, LoadContext* ctx) {
  return LoadPart<AudioMixerSnapshot>(ref, ctx, "snapshot",
                                      [](AudioMixer& m, const std::string& n) { return m.FindSnapshot(n); });
}
