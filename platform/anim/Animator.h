#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"

enum class AnimatorParameterType { Trigger, Bool, Float, Int };
VK_ENUM_NAMES(AnimatorParameterType, {"Trigger", AnimatorParameterType::Trigger}, {"Bool", AnimatorParameterType::Bool},
              {"Float", AnimatorParameterType::Float}, {"Int", AnimatorParameterType::Int})

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
VK_ENUM_NAMES(AnimatorConditionMode, {"If", AnimatorConditionMode::If}, {"IfNot", AnimatorConditionMode::IfNot},
              {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
              {"Equals", AnimatorConditionMode::Equals}, {"NotEqual", AnimatorConditionMode::NotEqual})

enum class AnimatorUpdateMode { Normal, UnscaledTime };
VK_ENUM_NAMES(AnimatorUpdateMode, {"Normal", AnimatorUpdateMode::Normal},
              {"UnscaledTime", AnimatorUpdateMode::UnscaledTime})

struct AnimatorParameter {
  std::string Name;
  AnimatorParameterType Type = AnimatorParameterType::Trigger;
  bool Bool = false;
  float Float = 0;
  int Int = 0;
  int _hash = 0;
  template <typename F> static void Describe(F& f) {
    f.Field("Name", &AnimatorParameter::Name);
    f.Field("Type", &AnimatorParameter::Type);
    f.Field("Bool", &AnimatorParameter::Bool);
    f.Field("Float", &AnimatorParameter::Float);
    f.Field("Int", &AnimatorParameter::Int);
  }
};

struct AnimatorCondition {
  std::string Parameter;
  AnimatorConditionMode Mode = AnimatorConditionMode::If;
  float Threshold = 0;
  int _parameter = -1;
  template <typename F> static void Describe(F& f) {
    f.Field("Parameter", &AnimatorCondition::Parameter);
    f.Field("Mode", &AnimatorCondition::Mode);
    f.Field("Threshold", &AnimatorCondition::Threshold);
  }
};

// A switch to another state when every condition holds (and, with an exit time, once the
// state's normalised time has reached it). Switches are immediate.
struct AnimatorTransition {
  std::string To;
  std::vector<AnimatorCondition> Conditions;
  bool HasExitTime = false;
  float ExitTime = 1;                // normalised time of the source state
  float Offset = 0;                  // normalised time the target starts at
  bool CanTransitionToSelf = false;  // any-state transitions only
  int _to = -1;
  bool _valid = true;
  template <typename F> static void Describe(F& f) {
    f.Field("To", &AnimatorTransition::To);
    f.Field("Conditions", &AnimatorTransition::Conditions);
    f.Field("HasExitTime", &AnimatorTransition::HasExitTime);
    f.Field("ExitTime", &AnimatorTransition::ExitTime, {0, 100});
    f.Field("Offset", &AnimatorTransition::Offset, {0, 1});
    f.Field("CanTransitionToSelf", &AnimatorTransition::CanTransitionToSelf);
  }
};

struct AnimatorState {
  std::string Name;
  std::shared_ptr<AnimationClip> Clip;  // none: an empty state one second long
  float Speed = 1;
  bool Loop = false;  // the state loops when it or its clip says so
  std::vector<AnimatorTransition> Transitions;
  int _hash = 0;
  template <typename F> static void Describe(F& f) {
    f.Field("Name", &AnimatorState::Name);
    f.Field("Clip", &AnimatorState::Clip);
    f.Field("Speed", &AnimatorState::Speed);
    f.Field("Loop", &AnimatorState::Loop);
    f.Field("Transitions", &AnimatorState::Transitions);
  }
  float Length() const { return Clip ? Clip->Length : 1.0f; }
  bool Loops() const { return Loop || (Clip && Clip->Loop); }
};

// A layer's state machine; later layers write over the properties earlier ones key.
struct AnimatorLayer {
  std::string Name;
  std::string DefaultState;  // empty: the first state
  std::vector<AnimatorState> States;
  std::vector<AnimatorTransition> AnyStateTransitions;
  int _default = 0;
  template <typename F> static void Describe(F& f) {
    f.Field("Name", &AnimatorLayer::Name);
    f.Field("DefaultState", &AnimatorLayer::DefaultState);
    f.Field("States", &AnimatorLayer::States);
    f.Field("AnyStateTransitions", &AnimatorLayer::AnyStateTransitions);
  }
  int FindState(int pHash) const;
};

// {"type": "AnimatorController",
//  "Parameters": [{"Name": "Show", "Type": "Trigger"}, {"Name": "isJumping", "Type": "Bool", "Bool": false}],
//  "Layers": [{"Name": "Base", "DefaultState": "Idle", "States": [
//    {"Name": "Idle", "Clip": "anim/idle.json", "Speed": 1, "Loop": true, "Transitions": [
//      {"To": "Jump", "Conditions": [{"Parameter": "isJumping", "Mode": "If"}]}]},
//    {"Name": "Jump", "Clip": "anim/jump.json", "Transitions": [{"To": "Idle", "HasExitTime": true, "ExitTime": 1}]}],
//    "AnyStateTransitions": [{"To": "Show", "Conditions": [{"Parameter": "Show", "Mode": "If"}]}]}]}
// Condition modes: If, IfNot (bools, triggers), Greater, Less (floats, ints), Equals, NotEqual (ints).
// A trigger is used up by the transition it fires.
class AnimatorController : public DataAsset {
 public:
  std::vector<AnimatorParameter> Parameters;
  std::vector<AnimatorLayer> Layers;
  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("Parameters", &AnimatorController::Parameters);
    f.Field("Layers", &AnimatorController::Layers);
  }
  void OnLoaded() override;
  // Resolves names to indices and reports faults; also for controllers made in code.
  void Prepare();
  int FindParameter(int pHash) const;
  // Reports a missing name once per controller; false when it was reported before.
  bool ReportOnce(const std::string& pWhat) const;

 private:
  mutable std::vector<std::string> _reported;
};

struct AnimatorStateInfo {
  std::string name;
  int nameHash = 0;
  float normalizedTime = 0;  // loops count: 1.5 is half-way through the second loop
  float length = 0;          // seconds
  float speed = 1;
  bool loop = false;
  bool IsName(std::string_view pName) const;
};

// Plays an animator controller (or one clip directly) on its object.
class Animator : public Component {
 public:
  std::shared_ptr<AnimatorController> Controller;
  AnimatorUpdateMode UpdateMode = AnimatorUpdateMode::Normal;
  bool KeepStateOnDisable = false;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Controller", &Animator::Controller);
    f.Field("UpdateMode", &Animator::UpdateMode);
    f.Field("KeepStateOnDisable", &Animator::KeepStateOnDisable);
    f.Field("Speed", &Animator::_speed, {0, 100});
  }

  static int StringToHash(std::string_view pName);

  float Speed() const { return _speed; }
  void SetSpeed(float pSpeed) { _speed = pSpeed; }

  void SetTrigger(std::string_view pName) { SetTrigger(StringToHash(pName), pName); }
  void SetTrigger(int pHash) { SetTrigger(pHash, {}); }
  void ResetTrigger(std::string_view pName) { ResetTrigger(StringToHash(pName), pName); }
  void ResetTrigger(int pHash) { ResetTrigger(pHash, {}); }
  void SetBool(std::string_view pName, bool pValue) { SetBool(StringToHash(pName), pValue, pName); }
  void SetBool(int pHash, bool pValue) { SetBool(pHash, pValue, {}); }
  void SetFloat(std::string_view pName, float pValue) { SetFloat(StringToHash(pName), pValue, pName); }
  void SetFloat(int pHash, float pValue) { SetFloat(pHash, pValue, {}); }
  void SetInteger(std::string_view pName, int pValue) { SetInteger(StringToHash(pName), pValue, pName); }
  void SetInteger(int pHash, int pValue) { SetInteger(pHash, pValue, {}); }
  bool GetBool(std::string_view pName) const { return GetBool(StringToHash(pName)); }
  bool GetBool(int pHash) const;
  float GetFloat(std::string_view pName) const { return GetFloat(StringToHash(pName)); }
  float GetFloat(int pHash) const;
  int GetInteger(std::string_view pName) const { return GetInteger(StringToHash(pName)); }
  int GetInteger(int pHash) const;
  bool HasParameter(std::string_view pName) const;

  // Switches a layer to a state at a normalised time; the state is sampled in the next
  // animation step, and its events from that time on are met.
  void Play(std::string_view pState, int pLayer = 0, float pNormalizedTime = 0);
  void Play(int pStateHash, int pLayer = 0, float pNormalizedTime = 0);
  bool HasState(int pLayer, int pStateHash) const;
  AnimatorStateInfo GetCurrentStateInfo(int pLayer = 0) const;
  int LayerCount() const;

  // Plays one clip in place of the state machine (until Play or StopClip).
  void PlayClip(std::shared_ptr<AnimationClip> pClip, float pTime = 0);
  void StopClip();
  const AnimationClip* PlayingClip() const { return _direct.clip.get(); }

  // Moves the animation on by this many seconds (before the animator's speed) and writes it.
  void Advance(float pDeltaTime);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct LayerRun {
    int state = -1;
    double time = 0;  // seconds into the state, unwrapped
    bool entering = true;
    ClipBinder* binder = nullptr;
  };
  struct Direct {
    std::shared_ptr<AnimationClip> clip;
    double time = 0;
    bool entering = false;
  };
  void SetTrigger(int pHash, std::string_view pName);
  void ResetTrigger(int pHash, std::string_view pName);
  void SetBool(int pHash, bool pValue, std::string_view pName);
  void SetFloat(int pHash, float pValue, std::string_view pName);
  void SetInteger(int pHash, int pValue, std::string_view pName);
  Value* Param(int pHash, AnimatorParameterType pType, std::string_view pName, bool pReport);
  void ResetState();
  void Enter(int pLayer, int pState, float pNormalizedTime);
  bool Passes(const AnimatorTransition& pT, const AnimatorState& pFrom, double pNormalized) const;
  void Consume(const AnimatorTransition& pT);
  void StepLayer(int pLayer, float pDelta);
  ClipBinder* BinderFor(const std::shared_ptr<AnimationClip>& pClip);
  void Report(const std::string& pWhat) const;

  float _speed = 1;
  unsigned _generation = 0;                    // bumped by every Play, to notice a Play from inside an event
  std::shared_ptr<AnimatorController> _bound;  // the controller the runs were made for
  std::vector<Value> _values;
  std::vector<LayerRun> _runs;
  std::vector<std::unique_ptr<ClipBinder>> _binders;
  Direct _direct;
  ClipBinder _directBinder;
};

// Steps every enabled animator of active objects after the routines (AfterUpdate); the timeline
// players that registered as drivers run first, so what they set is drawn in the same frame.
class AnimationSystem : public EngineSystem {
 public:
  static AnimationSystem& Get();
  static void Install();
  void Add(Animator* pAnimator);
  void Remove(Animator* pAnimator);
  struct Driver {
    virtual ~Driver() = default;
    virtual void Drive() = 0;
    virtual void OnWorldReset() {}
  };
  void AddDriver(Driver* pDriver);

  void AfterUpdate() override;
  void OnWorldReset() override;

 private:
  std::vector<Animator*> _animators;
  std::vector<Driver*> _drivers;
  bool _iterating = false;
  bool _dirty = false;
};
