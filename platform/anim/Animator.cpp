/*
 * Steps layered state machines that choose animation clips and apply them to a game object.
 * Prepare turns a controller's names into hashes and indices; each Animator then keeps its own
 * parameter values and layer runs, indexed like the controller's Parameters and Layers.
 * AnimationSystem calls Advance, which plays a direct clip if there is one and otherwise steps the
 * layers in order. The stored indices are used without another check, so Prepare has to run again
 * after the controller's lists change. Clip events can run other code in mid-step, so the stepping
 * code checks afterwards that the animator, its controller and its state are still the same.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

VK_REGISTER_TYPE(AnimatorController);
VK_REGISTER_TYPE(Animator);

// 32-bit FNV-1a over the bytes, wrapping modulo 2^32. Bytes are taken as unsigned so the result
// does not depend on the platform's char. The cast often gives a negative number: "a" hashes to
// 0xE40C292C, which is -468965076, so the sign carries no meaning.
int Animator::StringToHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return static_cast<int>(h);
}

// Compares hashes, not text. For a directly played clip GetCurrentStateInfo leaves nameHash at 0.
bool AnimatorStateInfo::IsName(std::string_view n) const { return Animator::StringToHash(n) == nameHash; }

// The first match wins, so of two states with one name the later cannot be reached by name or
// hash.
int AnimatorLayer::FindState(int hash) const {
  for (size_t i = 0; i < States.size(); ++i)
    if (States[i]._hash == hash) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------- controller

void AnimatorController::OnLoaded() { Prepare(); }

// Can be run repeatedly: the results of an earlier run are overwritten. Faulty transitions stay in
// their lists with _valid cleared, and Passes turns them down.
void AnimatorController::Prepare() {
  const std::string where = AssetPath().empty() ? std::string("(animator controller)") : AssetPath();
  for (auto& p : Parameters) p._hash = Animator::StringToHash(p.Name);
  // Goes on after a fault, so one run logs everything wrong with a transition. Parameter hashes,
  // and the hashes of all states in the layer, must be set before it is called.
  auto check = [&](AnimatorTransition& t, const AnimatorLayer& layer, const std::string& from) {
    t._to = layer.FindState(Animator::StringToHash(t.To));
    t._valid = true;
    std::string what = "transition " + from + " -> \"" + t.To + "\"";
    if (t._to < 0) {
      LogContentError(where, what + " goes to a missing state; it is skipped");
      t._valid = false;
    }
    if (t.Conditions.empty() && !t.HasExitTime) {
      LogContentError(where, what + " has neither conditions nor an exit time; it is skipped");
      t._valid = false;
    }
    for (auto& c : t.Conditions) {
      c._parameter = FindParameter(Animator::StringToHash(c.Parameter));
      if (c._parameter < 0) {
        LogContentError(where, what + " tests a missing parameter \"" + c.Parameter + "\"; it is skipped");
        t._valid = false;
        // The index is -1 here and must not reach the Parameters lookup below.
        continue;
      }
      auto type = Parameters[c._parameter].Type;
      bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
      // If and IfNot need a Bool or Trigger, Greater and Less a Float or Int, Equals and NotEqual
      // an Int. Equals on a Float is therefore refused, while Greater on an Int is accepted.
      bool ok = (c.Mode == AnimatorConditionMode::If || c.Mode == AnimatorConditionMode::IfNot) ? flag
                : (c.Mode == AnimatorConditionMode::Greater || c.Mode == AnimatorConditionMode::Less)
                    ? !flag
                    : type == AnimatorParameterType::Int;
      if (!ok) {
        LogContentError(where, what + " tests \"" + c.Parameter + "\" in a way its type does not allow; it is skipped");
        t._valid = false;
      }
    }
  };
  for (auto& layer : Layers) {
    // All states are hashed before any transition is checked, since a transition may name a state
    // further down the list.
    for (auto& s : layer.States) s._hash = Animator::StringToHash(s.Name);
    // Also 0 for a layer without states, so users of _default must check that the state exists.
    layer._default = 0;
    if (!layer.DefaultState.empty()) {
      int d = layer.FindState(Animator::StringToHash(layer.DefaultState));
      if (d < 0)
        LogContentError(where, "layer \"" + layer.Name + "\": missing default state \"" + layer.DefaultState +
                                   "\"; the first state is used");
      else layer._default = d;
    }
    for (auto& s : layer.States)
      for (auto& t : s.Transitions) check(t, layer, "\"" + s.Name + "\"");
    for (auto& t : layer.AnyStateTransitions) check(t, layer, "any state");
  }
}

// The index returned also addresses an Animator's _values, which ResetState fills in the same
// order.
int AnimatorController::FindParameter(int hash) const {
  for (size_t i = 0; i < Parameters.size(); ++i)
    if (Parameters[i]._hash == hash) return static_cast<int>(i);
  return -1;
}

// The list belongs to the controller, so animators sharing it silence each other: a message logged
// for one object is not repeated for the next.
bool AnimatorController::ReportOnce(const std::string& what) const {
  if (std::find(_reported.begin(), _reported.end(), what) != _reported.end()) return false;
  _reported.push_back(what);
  return true;
}

// ---------------------------------------------------------------- animator

void Animator::Report(const std::string& what) const {
  // Without a controller there is nowhere to remember messages, and each call logs again.
  if (Controller && !Controller->ReportOnce(what)) return;
  Log::Error("Animator on " + GetGameObject()->Path() + ": " + what + "; ignored");
}

void Animator::Awake() {
  AnimationSystem::Install();
  ResetState();
}

void Animator::OnEnable() {
  // Unless state is kept, enabling starts again from the controller's initial parameter values and
  // default states.
  if (!KeepStateOnDisable || _bound != Controller) ResetState();
  AnimationSystem::Get().Add(this);
}

void Animator::OnDisable() { AnimationSystem::Get().Remove(this); }
// The system holds raw pointers, so an animator must be off its list before it is freed. Removing
// one that has already left does nothing.
void Animator::OnDestroy() { AnimationSystem::Get().Remove(this); }

// Rebuilds _values and _runs for the current controller. A new run has state -1, which StepLayer
// takes as "enter the default state". A directly played clip and the cached binders are left
// alone.
void Animator::ResetState() {
  _bound = Controller;
  _values.clear();
  _runs.clear();
  if (!_bound) return;
  for (auto& p : _bound->Parameters) {
    Value v;
    // Only a Bool takes its starting value from the asset; a trigger starts unset even if its Bool
    // field is true.
    v.b = p.Type == AnimatorParameterType::Bool && p.Bool;
    v.f = p.Float;
    v.i = p.Int;
    _values.push_back(v);
  }
  _runs.resize(_bound->Layers.size());
}

// Finds the value slot for a parameter, or null if it is missing or of the wrong type. The pointer
// goes into _values and holds only until the next ResetState.
Animator::Value* Animator::Param(int hash, AnimatorParameterType type, std::string_view name, bool report) {
  if (_bound != Controller) ResetState();
  // Names are only spelt out for the log.
  auto shown = [&] { return name.empty() ? "#" + std::to_string(hash) : "\"" + std::string(name) + "\""; };
  if (!_bound) {
    if (report) Report("no controller for the parameter " + shown());
    return nullptr;
  }
  int i = _bound->FindParameter(hash);
  if (i < 0) {
    if (report) Report("no parameter " + shown());
    return nullptr;
  }
  const auto& p = _bound->Parameters[i];
  // Float and Int may stand in for each other; Bool and Trigger must match exactly. Asking for a
  // Float on an Int parameter works, asking for a Bool on a Trigger does not.
  bool compatible =
      p.Type == type || (type != AnimatorParameterType::Trigger && p.Type != AnimatorParameterType::Trigger &&
                         (type == AnimatorParameterType::Bool) == (p.Type == AnimatorParameterType::Bool));
  if (!compatible) {
    if (report) Report("the parameter " + shown() + " is of another type");
    return nullptr;
  }
  return &_values[i];
}

// The trigger stays set over any number of steps until a transition consumes it, ResetTrigger
// clears it or the state is reset.
void Animator::SetTrigger(int h, std::string_view n) {
  if (auto* v = Param(h, AnimatorParameterType::Trigger, n, true)) v->b = true;
}
void Animator::ResetTrigger(int h, std::string_view n) {
  if (auto* v = Param(h, AnimatorParameterType::Trigger, n, true)) v->b = false;
}
void Animator::SetBool(int h, bool b, std::string_view n) {
  if (auto* v = Param(h, AnimatorParameterType::Bool, n, true)) v->b = b;
}
void Animator::SetFloat(int h, float f, std::string_view n) {
  if (auto* v = Param(h, AnimatorParameterType::Float, n, true)) {
    v->f = f;
    // Both forms are written because Greater and Less read f while Equals, NotEqual and GetInteger
    // read i. The cast drops the fraction: 2.7 gives 2 and -2.7 gives -2.
    v->i = static_cast<int>(f);
  }
}
void Animator::SetInteger(int h, int i, std::string_view n) {
  if (auto* v = Param(h, AnimatorParameterType::Int, n, true)) {
    v->i = i;
    v->f = static_cast<float>(i);
  }
}
bool Animator::GetBool(int h) const {
  auto* self = const_cast<Animator*>(this);
  // Tried as a trigger without reporting, then as a bool with it, so a wrong name is reported once
  // and a pending trigger reads as true.
  auto* v = self->Param(h, AnimatorParameterType::Trigger, {}, false);
  if (!v) v = self->Param(h, AnimatorParameterType::Bool, {}, true);
  return v && v->b;
}
float Animator::GetFloat(int h) const {
  auto* v = const_cast<Animator*>(this)->Param(h, AnimatorParameterType::Float, {}, true);
  return v ? v->f : 0.0f;
}
int Animator::GetInteger(int h) const {
  auto* v = const_cast<Animator*>(this)->Param(h, AnimatorParameterType::Int, {}, true);
  return v ? v->i : 0;
}
bool Animator::HasParameter(std::string_view n) const {
  // Looks at Controller rather than _bound, so the answer is right even before a new controller
  // has been bound.
  return Controller && Controller->FindParameter(StringToHash(n)) >= 0;
}

int Animator::LayerCount() const { return Controller ? static_cast<int>(Controller->Layers.size()) : 0; }

bool Animator::HasState(int layer, int hash) const {
  return Controller && layer >= 0 && layer < LayerCount() && Controller->Layers[layer].FindState(hash) >= 0;
}

void Animator::Play(std::string_view state, int layer, float t) {
  if (_bound != Controller) ResetState();
  if (!_bound) {
    Report("no controller to play \"" + std::string(state) + "\"");
    return;
  }
  if (layer < 0 || layer >= static_cast<int>(_runs.size())) {
    Report("no layer " + std::to_string(layer));
    return;
  }
  int s = _bound->Layers[layer].FindState(StringToHash(state));
  if (s < 0) {
    Report("no state \"" + std::string(state) + "\" in layer " + std::to_string(layer));
    return;
  }
  // Reached only after the lookups succeed: a failed Play leaves the current clip or state
  // running.
  StopClip();
  Enter(layer, s, t);
}

void Animator::Play(int hash, int layer, float t) {
  if (_bound != Controller) ResetState();
  if (!_bound) {
    Report("no controller to play a state");
    return;
  }
  if (layer < 0 || layer >= static_cast<int>(_runs.size())) {
    Report("no layer " + std::to_string(layer));
    return;
  }
  int s = _bound->Layers[layer].FindState(hash);
  if (s < 0) {
    Report("no state #" + std::to_string(hash) + " in layer " + std::to_string(layer));
    return;
  }
  StopClip();
  Enter(layer, s, t);
}

// The time is in seconds, unlike Play's normalised time. The layer runs are kept but not stepped
// meanwhile. A null clip just ends direct play.
void Animator::PlayClip(std::shared_ptr<AnimationClip> clip, float time) {
  _direct.clip = std::move(clip);
  _direct.time = time;
  _direct.entering = true;
  ++_generation;
  if (_direct.clip && _directBinder.Clip() != _direct.clip.get()) _directBinder.Bind(_direct.clip, GetGameObject());
}

// Layers resume from where they stood. The generation is not bumped; Advance notices the stop by
// comparing clips.
void Animator::StopClip() { _direct.clip.reset(); }

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  AnimatorStateInfo info;
  // A direct clip is shown on layer 0 only, without a name; other layers report their paused runs.
  if (_direct.clip && layer == 0) {
    info.length = _direct.clip->Length;
    info.loop = _direct.clip->Loop;
    info.normalizedTime = info.length > 0 ? static_cast<float>(_direct.time / info.length) : 1.0f;
    info.speed = 1;
    return info;
  }
  // A controller set since the last step starts at its default states.
  const bool fresh = _bound != Controller;
  const auto& ctrl = fresh ? Controller : _bound;
  if (!ctrl || layer < 0 || layer >= static_cast<int>(ctrl->Layers.size())) return info;
  const auto& L = ctrl->Layers[layer];
  // With a fresh controller _runs still has the old one's layout, so it must not be indexed; the
  // test order sees to that.
  int s = fresh || _runs[layer].state < 0 ? L._default : _runs[layer].state;
  if (s < 0 || s >= static_cast<int>(L.States.size())) return info;
  const auto& st = L.States[s];
  info.name = st.Name;
  info.nameHash = st._hash;
  info.length = st.Length();
  info.loop = st.Loops();
  info.speed = st.Speed;
  double time = fresh || _runs[layer].state < 0 ? 0.0 : _runs[layer].time;
  // Not wrapped: 3 seconds into a 2-second loop gives 1.5. A length of zero counts as finished.
  info.normalizedTime = info.length > 0 ? static_cast<float>(time / info.length) : 1.0f;
  return info;
}

// Keeps one binder per clip, shared by the states and layers that use it. Binders are held by
// unique_ptr so the raw pointers in _runs survive growth of the vector. A state without a clip
// gets null and writes nothing.
ClipBinder* Animator::BinderFor(const std::shared_ptr<AnimationClip>& clip) {
  if (!clip) return nullptr;
  for (auto& b : _binders)
    if (b->Clip() == clip.get()) return b.get();
  _binders.push_back(std::make_unique<ClipBinder>());
  _binders.back()->Bind(clip, GetGameObject());
  return _binders.back().get();
}

// Both indices must already be checked. The start is converted to seconds: 0.25 of a 2-second clip
// gives 0.5. Nothing is sampled here; the entering flag makes the next pass fire events at that
// start instead of moving time on.
void Animator::Enter(int layer, int state, float normalized) {
  auto& r = _runs[layer];
  const auto& st = _bound->Layers[layer].States[state];
  r.state = state;
  r.time = static_cast<double>(normalized) * st.Length();
  r.entering = true;
  r.binder = BinderFor(st.Clip);
  ++_generation;
}

bool Animator::Passes(const AnimatorTransition& t, const AnimatorState& from, double normalized) const {
  // Must come first: an invalid transition can hold a condition whose parameter index is -1.
  if (!t._valid) return false;
  // The time counts loops, so with ExitTime 1 a looping state may leave at any moment after its
  // first loop, not only at a loop's end.
  if (t.HasExitTime && normalized < t.ExitTime) return false;
  for (auto& c : t.Conditions) {
    const Value& v = _values[c._parameter];
    switch (c.Mode) {
      case AnimatorConditionMode::If:
        if (!v.b) return false;
        break;
      case AnimatorConditionMode::IfNot:
        if (v.b) return false;
        break;
      case AnimatorConditionMode::Greater:
        // Written as a negation so that a NaN value fails the condition; Less does the same.
        if (!(v.f > c.Threshold)) return false;
        break;
      case AnimatorConditionMode::Less:
        if (!(v.f < c.Threshold)) return false;
        break;
      case AnimatorConditionMode::Equals:
        // The threshold loses its fraction, so 2.9 is compared as 2.
        if (v.i != static_cast<int>(c.Threshold)) return false;
        break;
      case AnimatorConditionMode::NotEqual:
        if (v.i == static_cast<int>(c.Threshold)) return false;
        break;
    }
  }
  return true;
}

// Clears only triggers the fired transition names; others stay pending. Layers share the values
// and step in order, so a trigger used by layer 0 is already gone when layer 1 looks.
void Animator::Consume(const AnimatorTransition& t) {
  for (auto& c : t.Conditions)
    if (_bound->Parameters[c._parameter].Type == AnimatorParameterType::Trigger) _values[c._parameter].b = false;
}

// The first pass moves time, fires events and looks for a transition; if one fires, the second
// pass enters and samples the new state without testing transitions. Overshoot is not carried
// over: a 1-second state going from 0.98 to 1.03 leaves at 1.03, and the next starts exactly at
// its Offset.
void Animator::StepLayer(int layer, float dt) {
  const AnimatorLayer& L = _bound->Layers[layer];
  if (L.States.empty()) return;
  LayerRun& r = _runs[layer];
  if (r.state < 0) Enter(layer, L._default, 0);
  // Read after the default state is entered, because Enter bumps the counter too.
  unsigned gen = _generation;
  // Held from the first event on: only events run other code before the checks below.
  Ref<Animator> self;
  // One transition at most per step; the state entered is sampled at its start.
  for (int pass = 0; pass < 2; ++pass) {
    const AnimatorState& st = L.States[r.state];
    double length = st.Length();
    bool loops = st.Loops() && length > 0;
    ClipBinder* events = r.binder && r.binder->HasEvents() ? r.binder : nullptr;
    if (events && !self) self = Ref<Animator>(this);
    if (r.entering) {
      r.entering = false;
      if (events) events->FireEvents(r.time, r.time, true, loops);
    } else {
      double prev = r.time;
      r.time += static_cast<double>(dt) * st.Speed;
      // Events fire only when time moves forward; a paused or backward step fires none.
      if (events && r.time > prev) events->FireEvents(prev, r.time, false, loops);
    }
    // An event may have played another state, stopped or destroyed the animator.
    if ((events && (!self || gen != _generation)) || !IsActiveAndEnabled() || _bound != Controller) return;
    if (pass == 0) {
      // A state of no length counts as finished, so an exit time of up to 1 passes at once.
      double normalized = length > 0 ? r.time / length : 1.0;
      const AnimatorTransition* fired = nullptr;
      // Any-state transitions take precedence over the state's own, and earlier entries over later
      // ones. Without the self check, a Bool that stays true would restart the same state on every
      // step.
      for (auto& t : L.AnyStateTransitions)
        if ((t._to != r.state || t.CanTransitionToSelf) && Passes(t, st, normalized)) {
          fired = &t;
          break;
        }
      if (!fired)
        for (auto& t : st.Transitions)
          if (Passes(t, st, normalized)) {
            fired = &t;
            break;
          }
      if (fired) {
        Consume(*fired);
        // The state left still shows where it got to: a clip that ran out ends on its last keys.
        if (r.binder) r.binder->Apply(WrapClipTime(r.time, static_cast<float>(length), loops));
        Enter(layer, fired->_to, fired->Offset);
        // Takes in Enter's own bump, which the second pass would otherwise mistake for a Play made
        // by an event.
        gen = _generation;
        continue;
      }
    }
    if (r.binder) r.binder->Apply(WrapClipTime(r.time, static_cast<float>(length), loops));
    return;
  }
}

void Animator::Advance(float dt) {
  if (_bound != Controller) ResetState();
  // The state's own Speed multiplies this again in StepLayer: 0.1 s at animator speed 2 and state
  // speed 0.5 moves the state by 0.1 s. A direct clip uses the animator's speed alone.
  float delta = dt * _speed;
  if (_direct.clip) {
    Ref<Animator> self(this);
    // This copy keeps the clip alive if an event stops or replaces it.
    auto clip = _direct.clip;
    unsigned gen = _generation;
    bool loop = clip->Loop && clip->Length > 0;
    if (_direct.entering) {
      _direct.entering = false;
      _directBinder.FireEvents(_direct.time, _direct.time, true, loop);
    } else {
      double prev = _direct.time;
      _direct.time += delta;
      if (_direct.time > prev) _directBinder.FireEvents(prev, _direct.time, false, loop);
    }
    // self is tested first, since no member may be read once the animator is gone. The generation
    // catches the same clip being played again; the clip comparison catches StopClip.
    if (!self || gen != _generation || _direct.clip != clip) return;
    _directBinder.Apply(WrapClipTime(_direct.time, clip->Length, loop));
    return;
  }
  if (!_bound) return;
  for (int l = 0; l < static_cast<int>(_runs.size()) && l < static_cast<int>(_bound->Layers.size()); ++l) {
    StepLayer(l, delta);
    if (!IsActiveAndEnabled() || _bound != Controller) return;
  }
}

// ---------------------------------------------------------------- system

AnimationSystem& AnimationSystem::Get() {
  static AnimationSystem system;
  return system;
}

void AnimationSystem::Install() { Engine::AddSystem(&Get()); }

void AnimationSystem::Add(Animator* a) {
  // An animator added while AfterUpdate is looping lands at the end and is still stepped in that
  // pass.
  if (std::find(_animators.begin(), _animators.end(), a) == _animators.end()) _animators.push_back(a);
}

void AnimationSystem::Remove(Animator* a) {
  // The slot is emptied rather than erased so that indices do not shift under the loop in
  // AfterUpdate, which sweeps the nulls when it is done.
  for (auto& p : _animators)
    if (p == a) p = nullptr;
  _dirty = true;
  if (!_iterating) {
    std::erase(_animators, nullptr);
    _dirty = false;
  }
}

// Drivers are held by raw pointer and never taken off the list, so each must outlive its use here.
void AnimationSystem::AddDriver(Driver* d) {
  if (std::find(_drivers.begin(), _drivers.end(), d) == _drivers.end()) _drivers.push_back(d);
}

void AnimationSystem::AfterUpdate() {
  for (size_t i = 0; i < _drivers.size(); ++i) _drivers[i]->Drive();
  _iterating = true;
  float scaled = Time::DeltaTime(), unscaled = Time::UnscaledDeltaTime();
  // Goes by index and reads the size each time, because a step may add animators and reallocate
  // the vector.
  for (size_t i = 0; i < _animators.size(); ++i) {
    Animator* a = _animators[i];
    if (!a || !a->IsActiveAndEnabled() || a->IsDestroying()) continue;
    a->Advance(a->UpdateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
  }
  _iterating = false;
  if (_dirty) {
    std::erase(_animators, nullptr);
    _dirty = false;
  }
}

void AnimationSystem::OnWorldReset() {
  // Animators go with the world; drivers stay registered and are only told of the reset.
  _animators.clear();
  for (auto* d : _drivers) d->OnWorldReset();
}
