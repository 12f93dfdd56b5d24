#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

class TimelinePlayer;

// What a clip's behaviour is told at each evaluation of its timeline.
struct PlayableFrame {
  float weight = 0;               // the clip's mixer input weight: 1 inside it, ramping over its ease times
  double time = 0;                // the clip's local time in seconds (from its start, plus its clip-in)
  double duration = 0;            // the clip's duration in seconds
  float deltaTime = 0;            // how far the timeline moved in this evaluation
  bool seeking = false;           // the time was set rather than played
  GameObject* binding = nullptr;  // the track's bound object, or none
  TimelinePlayer* player = nullptr;
};

// The behaviour of a custom clip, made from a registered type when the timeline is built.
// A type lists its designer fields with Describe, as components do; its scene references
// ("References" of the clip) are resolved by the player through the track's scene.
class PlayableBehaviour {
 public:
  virtual ~PlayableBehaviour() = default;
  virtual void OnGraphStart() {}
  virtual void OnGraphStop() {}
  // The clip became active (the time entered it, or the timeline resumed inside it).
  virtual void OnBehaviourPlay(const PlayableFrame& pFrame) {}
  // The clip stopped being active (the time left it, or the timeline paused or stopped).
  virtual void OnBehaviourPause(const PlayableFrame& pFrame) {}
  // Every evaluation while the clip is active.
  virtual void ProcessFrame(const PlayableFrame& pFrame) {}
  template <typename F> static void Describe(F&) {}
};

// One clip as its track's mixer sees it.
struct MixerInput {
  PlayableBehaviour* behaviour = nullptr;
  float weight = 0;
  double time = 0;
  double duration = 0;
};

// A custom track's mixer: processed every evaluation with all its clips, in order, after the
// active clips' own ProcessFrame.
class PlayableMixerBehaviour : public PlayableBehaviour {
 public:
  virtual void ProcessMixer(std::span<const MixerInput> pInputs, const PlayableFrame& pFrame) {}
};

class Playables {
 public:
  struct Info {
    std::string name;
    bool isMixer = false;
    std::function<std::unique_ptr<PlayableBehaviour>()> create;
    const std::vector<FieldInfo>& (*fields)() = nullptr;
  };
  template <typename T> static void Register(const char* pName) {
    static_assert(std::is_base_of_v<PlayableBehaviour, T>);
    Info i;
    i.name = pName;
    i.isMixer = std::is_base_of_v<PlayableMixerBehaviour, T>;
    i.create = [] { return std::unique_ptr<PlayableBehaviour>(new T()); };
    i.fields = &FieldsOf<T>;
    Add(std::move(i));
  }
  static const Info* Find(const std::string& pName);

 private:
  static void Add(Info pInfo);
};

template <typename T> struct PlayableRegistrar {
  explicit PlayableRegistrar(const char* pName) { Playables::Register<T>(pName); }
};
// Registers a clip behaviour or a track mixer under its C++ name, for "Behaviour" and "Mixer" in timelines.
#define VK_REGISTER_PLAYABLE(T) static ::PlayableRegistrar<T> VK_CONCAT(vk_playable_registrar_, __COUNTER__)(#T)
