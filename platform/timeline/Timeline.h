#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"
#include "platform/timeline/Playable.h"

enum class TrackKind { Activation, Animation, Audio, Signal, Custom };
VK_ENUM_NAMES(TrackKind, {"Activation", TrackKind::Activation}, {"Animation", TrackKind::Animation},
              {"Audio", TrackKind::Audio}, {"Signal", TrackKind::Signal}, {"Custom", TrackKind::Custom})

// What an activation track leaves its object as when the timeline stops.
enum class PostPlaybackState { Revert, Active, Inactive, LeaveAsIs };
VK_ENUM_NAMES(PostPlaybackState, {"Revert", PostPlaybackState::Revert}, {"Active", PostPlaybackState::Active},
              {"Inactive", PostPlaybackState::Inactive}, {"LeaveAsIs", PostPlaybackState::LeaveAsIs})

enum class TimelineWrapMode { None, Hold, Loop };
VK_ENUM_NAMES(TimelineWrapMode, {"None", TimelineWrapMode::None}, {"Hold", TimelineWrapMode::Hold},
              {"Loop", TimelineWrapMode::Loop})

// A clip of any track; each kind reads the fields it needs. A signal is a clip of no duration.
struct TimelineClip {
  float Start = 0;
  float Duration = 0;
  float EaseIn = 0, EaseOut = 0;
  float ClipIn = 0;   // local time at the clip's start
  std::string State;  // animation: an animator state to play
  int Layer = 0;
  std::shared_ptr<AnimationClip> Clip;  // animation: a clip to sample
  std::string Sound;                    // audio: a sound of the content, played on the bound audio source
  float Volume = 1;
  bool Loop = false;
  std::string Method;  // signal: a method of the bound object's components
  int Int = 0;
  float Float = 0;
  std::string String;
  std::string Behaviour;  // custom: a registered behaviour type
  RawJson Fields;         // custom: the behaviour's designer fields
  RawJson References;     // custom: its scene references, by path
  std::shared_ptr<PlayableBehaviour> _prototype;
  std::shared_ptr<AudioClip> _sound;
  mutable bool _reported = false;

  template <typename F> static void Describe(F& f) {
    f.Field("Start", &TimelineClip::Start, {0, 3600});
    f.Field("Duration", &TimelineClip::Duration, {0, 3600});
    f.Field("EaseIn", &TimelineClip::EaseIn, {0, 3600});
    f.Field("EaseOut", &TimelineClip::EaseOut, {0, 3600});
    f.Field("ClipIn", &TimelineClip::ClipIn, {0, 3600});
    f.Field("State", &TimelineClip::State);
    f.Field("Layer", &TimelineClip::Layer);
    f.Field("Clip", &TimelineClip::Clip);
    f.Field("Sound", &TimelineClip::Sound);
    f.Field("Volume", &TimelineClip::Volume, {0, 1});
    f.Field("Loop", &TimelineClip::Loop);
    f.Field("Method", &TimelineClip::Method);
    f.Field("Int", &TimelineClip::Int);
    f.Field("Float", &TimelineClip::Float);
    f.Field("String", &TimelineClip::String);
    f.Field("Behaviour", &TimelineClip::Behaviour);
    f.Field("Fields", &TimelineClip::Fields);
    f.Field("References", &TimelineClip::References);
  }
  double End() const { return static_cast<double>(Start) + Duration; }
  bool Contains(double pTime) const { return pTime >= Start && pTime < End(); }
  float WeightAt(double pTime) const;
};

struct TimelineTrack {
  std::string Name;
  TrackKind Kind = TrackKind::Activation;
  std::string Binding;  // path of the bound object: under the player's object, else from the scene's roots
  PostPlaybackState PostPlayback = PostPlaybackState::Revert;
  std::string Mixer;  // custom: a registered mixer type (optional)
  bool Muted = false;
  std::vector<TimelineClip> Clips;
  mutable bool _reported = false;

  template <typename F> static void Describe(F& f) {
    f.Field("Name", &TimelineTrack::Name);
    f.Field("Kind", &TimelineTrack::Kind);
    f.Field("Binding", &TimelineTrack::Binding);
    f.Field("PostPlayback", &TimelineTrack::PostPlayback);
    f.Field("Mixer", &TimelineTrack::Mixer);
    f.Field("Muted", &TimelineTrack::Muted);
    f.Field("Clips", &TimelineTrack::Clips);
  }
};

// {"type": "Timeline", "Duration": 3, "UnscaledTime": false, "Tracks": [
//   {"Name": "Door", "Kind": "Activation", "Binding": "Level/Door", "PostPlayback": "Revert", "Clips": [{"Start": 0,
//   "Duration": 1}]},
//   {"Kind": "Animation", "Binding": "Hero", "Clips": [{"Start": 1, "Duration": 1, "State": "Wave"},
//                                                      {"Start": 2, "Duration": 1, "Clip": "anim/bow.json"}]},
//   {"Kind": "Audio", "Binding": "Speaker", "Clips": [{"Start": 0, "Duration": 2, "Sound": "audio/x.wav", "Volume":
//   1}]},
//   {"Kind": "Signal", "Binding": "Director", "Clips": [{"Start": 2.5, "Method": "End", "Int": 1}]},
//   {"Kind": "Custom", "Mixer": "VkDialoguePlayableMixerBehaviour", "Clips": [{"Start": 1, "Duration": 2,
//     "Behaviour": "VkDialoguePlayableBehaviour", "Fields": {"DialogueIndex": 0},
//     "References": {"DialogueDirector": "Cinematic/Dialogues"}}]}]}
// A clip is active from its start up to, not including, its end.
class Timeline : public DataAsset {
 public:
  float Duration = 0;  // 0: the end of the last clip
  bool UnscaledTime = false;
  std::vector<TimelineTrack> Tracks;

  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("Duration", &Timeline::Duration, {0, 3600});
    f.Field("UnscaledTime", &Timeline::UnscaledTime);
    f.Field("Tracks", &Timeline::Tracks);
  }
  void OnLoaded() override;
  // Checks names and builds the custom clips' prototypes; also for timelines made in code.
  void Prepare();
};

struct TimelineBinding {
  std::string Track;
  Ref<GameObject> Object;
  template <typename F> static void Describe(F& f) {
    f.Field("Track", &TimelineBinding::Track);
    f.Field("Object", &TimelineBinding::Object);
  }
};

enum class PlayState { Stopped, Playing, Paused };

// Plays a timeline over the objects its tracks are bound to.
class TimelinePlayer : public Component {
 public:
  std::shared_ptr<::Timeline> Timeline;
  bool PlayOnAwake = true;
  TimelineWrapMode WrapMode = TimelineWrapMode::None;
  std::vector<TimelineBinding> Bindings;  // overrides of the tracks' paths, by track name

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Required("Timeline", &TimelinePlayer::Timeline);
    f.Field("PlayOnAwake", &TimelinePlayer::PlayOnAwake);
    f.Field("WrapMode", &TimelinePlayer::WrapMode);
    f.Field("Bindings", &TimelinePlayer::Bindings);
  }

  Event<TimelinePlayer*> OnStopped;

  // From the start when stopped; a paused timeline resumes.
  void Play();
  // Back to the start: clips are left, activation tracks apply their post-playback, OnStopped is raised.
  void Stop();
  void Pause();
  void Resume();
  bool IsPlaying() const { return _state == PlayState::Playing; }
  PlayState State() const { return _state; }
  double Time() const { return _time; }
  // Moves the playhead; a built timeline is evaluated there at once (signals are not sent).
  void SetTime(double pTime);
  double Duration() const;
  void SetBinding(const std::string& pTrack, GameObject* pObject);
  GameObject* GetBinding(const std::string& pTrack) const;

  // Moves the timeline on by this frame's time (the timeline system calls it).
  void Tick(float pScaledDelta, float pUnscaledDelta);

  void Awake() override;
  void OnDestroy() override;

 private:
  struct ClipRun {
    std::unique_ptr<PlayableBehaviour> behaviour;
    std::unique_ptr<ClipBinder> binder;
    bool active = false;
  };
  struct TrackRun {
    const TimelineTrack* track = nullptr;
    Ref<GameObject> binding;
    bool skip = false;
    bool wasActive = false;  // the bound object's own flag when the timeline was built
    std::unique_ptr<PlayableMixerBehaviour> mixer;
    std::vector<ClipRun> clips;
    std::vector<MixerInput> inputs;
    int animClip = -1;  // the animation or audio clip playing
  };
  void Build();
  void Teardown(bool pApplyPostPlayback);
  GameObject* Resolve(const std::string& pPath) const;
  void Evaluate(double pFrom, double pTo, bool pIncludeFrom, bool pSeeking, float pDelta);
  void EvaluateTrack(TrackRun& pRun, double pFrom, double pTo, bool pIncludeFrom, bool pSeeking, float pDelta);
  void SetClipsInactive();
  void PauseSounds(bool pPause);
  void Report(const TimelineTrack* pTrack, const TimelineClip* pClip, const std::string& pWhat) const;

  std::shared_ptr<::Timeline> _built;
  std::vector<TrackRun> _runs;
  PlayState _state = PlayState::Stopped;
  double _time = 0;
  bool _first = false;  // the next tick evaluates the start without moving
  unsigned _generation = 0;
};
