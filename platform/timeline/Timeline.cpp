/*
 * Checks timeline assets and plays them on game objects. Prepare validates an asset and loads its
 * sounds and behaviour prototypes; Play builds one run per track with its bound object and
 * per-clip state. TimelineSystem then ticks the playing players in the animation step, and Tick
 * turns each time step into Evaluate calls that go track by track. Signals, events and behaviours
 * called on the way may stop, restart or destroy the player, so the loops compare _generation and
 * a Ref to themselves after such calls. Teardown undoes the build.
 */
#include "platform/timeline/Timeline.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/Methods.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

VK_REGISTER_TYPE(Timeline);
VK_REGISTER_TYPE(TimelinePlayer);
// Signals and animation events can start and stop timelines.
VK_REGISTER_METHOD(TimelinePlayer, Play);
VK_REGISTER_METHOD(TimelinePlayer, Stop);
VK_REGISTER_METHOD(TimelinePlayer, Pause);
VK_REGISTER_METHOD(TimelinePlayer, Resume);

// ---------------------------------------------------------------- registry

namespace {
// A function static, because registrars in other source files run during static initialization, in
// no fixed order between files.
std::map<std::string, Playables::Info>& PlayableTable() {
  static std::map<std::string, Playables::Info> t;
  return t;
}

// Steps the playing timelines first in the animation step.
class TimelineSystem : public AnimationSystem::Driver {
 public:
  static TimelineSystem& Get() {
    static TimelineSystem s;
    return s;
  }
  static void Install() {
    AnimationSystem::Install();
    AnimationSystem::Get().AddDriver(&Get());
  }
  void Add(TimelinePlayer* p) {
    // Play and Resume both add the player; a second entry would tick it twice in one frame. Stop
    // leaves the entry in place, and Drive passes over it while the player is not playing.
    if (std::find(_players.begin(), _players.end(), p) == _players.end()) _players.push_back(p);
  }
  void Remove(TimelinePlayer* p) {
    // During Drive the slot is only emptied, so the indices of the running loop stay right; Drive
    // erases the empty slots at its end.
    for (auto& x : _players)
      if (x == p) x = nullptr;
    if (!_iterating) std::erase(_players, nullptr);
  }
  void Drive() override {
    _iterating = true;
    float scaled = Time::DeltaTime(), unscaled = Time::UnscaledDeltaTime();
    // Goes by index and reads the size again on each round: a tick can start another player, which
    // may reallocate the list. That player is then ticked in the same pass.
    for (size_t i = 0; i < _players.size(); ++i) {
      TimelinePlayer* p = _players[i];
      if (p && p->IsPlaying() && p->IsActiveAndEnabled() && !p->IsDestroying()) p->Tick(scaled, unscaled);
    }
    _iterating = false;
    std::erase(_players, nullptr);
  }
  void OnWorldReset() override { _players.clear(); }

 private:
  std::vector<TimelinePlayer*> _players;
  bool _iterating = false;
};
}  // namespace

void Playables::Add(Info info) {
  auto& t = PlayableTable();
  // The first registration of a name stays; a later one is logged and dropped.
  if (t.count(info.name)) {
    Log::Error("Playable type registered twice: " + info.name);
    return;
  }
  // Copied before info is moved, so the key and the stored entry each have the name.
  std::string name = info.name;
  t.emplace(std::move(name), std::move(info));
}

const Playables::Info* Playables::Find(const std::string& name) {
  auto& t = PlayableTable();
  auto it = t.find(name);
  // Map nodes do not move, so the pointer stays good when more types are registered.
  return it == t.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- asset

float TimelineClip::WeightAt(double t) const {
  // Outside the clip the weight is 0. For a clip from 2 to 6 with EaseIn 1 and EaseOut 2, time 2.5
  // gives 0.5 / 1 = 0.5, time 4 gives 1 and time 5 gives 1 / 2 = 0.5. Where both ramps apply, the
  // smaller one counts.
  if (!Contains(t)) return 0;
  double w = 1;
  double in = t - Start, out = End() - t;
  if (EaseIn > 0 && in < EaseIn) w = in / EaseIn;
  if (EaseOut > 0 && out < EaseOut) w = std::min(w, out / EaseOut);
  return static_cast<float>(std::clamp(w, 0.0, 1.0));
}

void Timeline::OnLoaded() { Prepare(); }

// Problems are logged and the tracks are kept, so their indices stay the same for the player,
// which passes over what could not be loaded.
void Timeline::Prepare() {
  const std::string where = AssetPath().empty() ? std::string("(timeline)") : AssetPath();
  double end = 0;
  for (auto& track : Tracks) {
    std::string tw = where + ": track \"" + track.Name + "\"";
    if (track.Kind == TrackKind::Custom && !track.Mixer.empty()) {
      auto* m = Playables::Find(track.Mixer);
      // The clips of such a track still run their own behaviours.
      if (!m || !m->isMixer)
        LogContentError(tw, "\"" + track.Mixer + "\" is not a registered mixer; the track mixes nothing");
    }
    for (auto& clip : track.Clips) {
      end = std::max(end, clip.End());
      if (clip.Duration < 0) {
        LogContentError(tw, "a clip has a negative duration; it is made empty");
        clip.Duration = 0;
      }
      switch (track.Kind) {
        case TrackKind::Signal:
          if (clip.Method.empty()) LogContentError(tw, "a signal names no method");
          else if (!Methods::Exists(clip.Method))
            LogContentError(tw, "no component type has a method \"" + clip.Method + "\"; the signal is skipped");
          break;
        case TrackKind::Animation:
          if (clip.State.empty() && !clip.Clip)
            LogContentError(tw, "an animation clip names neither a state nor a clip");
          break;
        case TrackKind::Audio:
          clip._sound = clip.Sound.empty() ? nullptr : AudioClip::Load(clip.Sound);
          if (!clip._sound) LogContentError(tw, "no sound \"" + clip.Sound + "\"; the clip is silent");
          break;
        case TrackKind::Custom: {
          // Dropped first, so a repeated Prepare cannot leave an old prototype behind a name that
          // is no longer valid; Build takes a null prototype as "no behaviour".
          clip._prototype.reset();
          auto* info = Playables::Find(clip.Behaviour);
          if (!info || info->isMixer) {
            LogContentError(tw, "\"" + clip.Behaviour + "\" is not a registered clip behaviour; the clip is skipped");
            break;
          }
          // Holds the designer's field values, read once per asset. Build copies them into a
          // separate instance for each player.
          clip._prototype = info->create();
          if (clip.Fields.Get().is_object()) {
            LoadContext ctx;
            ctx.file = where;
            ctx.component = clip.Behaviour;
            ReadFields(clip._prototype.get(), info->fields(), clip.Fields.Get(), ctx);
            // The size is read on each round, so work that a deferred step adds is run too.
            for (size_t i = 0; i < ctx.deferred.size(); ++i) ctx.deferred[i]();
          } else if (!clip.Fields.Get().is_null()) {
            LogContentError(tw, "\"Fields\" of a clip must be an object");
          }
          break;
        }
        default: break;
      }
    }
  }
  // A duration set in the asset stands, even if clips reach past it. Otherwise the last clip end
  // counts: ends at 3 and 7.5 give 7.5.
  if (Duration <= 0) Duration = static_cast<float>(end);
}

// ---------------------------------------------------------------- player

void TimelinePlayer::Report(const TimelineTrack* track, const TimelineClip* clip, const std::string& what) const {
  // The flag sits in the asset, not in the player, so a problem found at each evaluation is logged
  // once for all players that share the timeline.
  bool& flag = clip ? clip->_reported : track->_reported;
  if (flag) return;
  flag = true;
  std::string asset = _built && !_built->AssetPath().empty() ? " " + _built->AssetPath() : std::string();
  Log::Error("Timeline" + asset + " on " + GetGameObject()->Path() + ": track \"" + track->Name + "\": " + what +
             "; skipped");
}

void TimelinePlayer::Awake() {
  TimelineSystem::Install();
  if (PlayOnAwake && Timeline) Play();
}

void TimelinePlayer::OnDestroy() {
  // No post-playback state is applied here: activation tracks leave their objects as they are.
  Teardown(false);
  // The system holds plain pointers, so the entry must go before the player does.
  TimelineSystem::Get().Remove(this);
}

double TimelinePlayer::Duration() const {
  // The timeline being played counts first, since the Timeline field can be assigned anew during
  // playback.
  const auto& t = _built ? _built : Timeline;
  return t ? t->Duration : 0.0;
}

void TimelinePlayer::SetBinding(const std::string& track, GameObject* object) {
  // Changes the stored list, which Build reads. A run already built keeps the object it was bound
  // to.
  for (auto& b : Bindings)
    if (b.Track == track) {
      b.Object = object;
      return;
    }
  Bindings.push_back({track, Ref<GameObject>(object)});
}

GameObject* TimelinePlayer::GetBinding(const std::string& track) const {
  // While a timeline is built, the object its track really uses is the answer, before the stored
  // list.
  for (auto& r : _runs)
    if (r.track && r.track->Name == track) return r.binding.Get();
  for (auto& b : Bindings)
    if (b.Track == track) return b.Object.Get();
  return nullptr;
}

GameObject* TimelinePlayer::Resolve(const std::string& path) const {
  if (path.empty()) return nullptr;
  GameObject* self = GetGameObject();
  // The nearest match wins: below the player's own object, then in its scene, then in the active
  // scene.
  if (GameObject* g = self->FindChild(path)) return g;
  if (Scene* s = self->GetScene())
    if (GameObject* g = s->Find(path)) return g;
  if (Scene* s = SceneManager::GetActiveScene())
    if (GameObject* g = s->Find(path)) return g;
  return nullptr;
}

void TimelinePlayer::Build() {
  Teardown(false);
  _built = Timeline;
  if (!_built) return;
  _runs.resize(_built->Tracks.size());
  for (size_t i = 0; i < _built->Tracks.size(); ++i) {
    const TimelineTrack& track = _built->Tracks[i];
    TrackRun& run = _runs[i];
    // Points into the asset's track list. _built keeps the asset for as long as the runs exist,
    // and the list must not be resized meanwhile.
    run.track = &track;
    run.skip = track.Muted;
    // A skipped track keeps its empty run, so runs and tracks share their indices.
    if (run.skip) continue;
    GameObject* bound = nullptr;
    bool overridden = false;
    for (auto& b : Bindings)
      if (b.Track == track.Name && !track.Name.empty()) {
        bound = b.Object.Get();
        // An override with no object still counts: the track's own binding path is then not tried
        // and the track is reported and skipped. If a name occurs twice in the list, the last
        // entry wins.
        overridden = true;
      }
    if (!overridden) bound = track.Binding.empty() ? nullptr : Resolve(track.Binding);
    // Signal and audio tracks that name no object act on the player's own.
    if (!bound && (track.Kind == TrackKind::Signal || track.Kind == TrackKind::Audio) && track.Binding.empty() &&
        !overridden)
      bound = GetGameObject();
    // A custom track may run without an object, but not when one was named and could not be found.
    if (!bound && (overridden || !track.Binding.empty() || track.Kind == TrackKind::Activation ||
                   track.Kind == TrackKind::Animation)) {
      Report(&track, nullptr, "no object \"" + track.Binding + "\" to bind");
      run.skip = true;
      continue;
    }
    run.binding = bound;
    // Kept for the Revert choice in Teardown.
    if (bound) run.wasActive = bound->ActiveSelf();
    run.clips.resize(track.Clips.size());
    if (track.Kind == TrackKind::Animation) {
      for (size_t k = 0; k < track.Clips.size(); ++k)
        if (track.Clips[k].Clip) {
          run.clips[k].binder = std::make_unique<ClipBinder>();
          run.clips[k].binder->Bind(track.Clips[k].Clip, bound);
        }
    }
    if (track.Kind == TrackKind::Custom) {
      // The cast is sound because Register sets isMixer from the type's base class. Without a
      // mixer the clips run alone.
      if (!track.Mixer.empty())
        if (auto* m = Playables::Find(track.Mixer); m && m->isMixer)
          run.mixer.reset(static_cast<PlayableMixerBehaviour*>(m->create().release()));
      for (size_t k = 0; k < track.Clips.size(); ++k) {
        const TimelineClip& clip = track.Clips[k];
        auto* info = clip._prototype ? Playables::Find(clip.Behaviour) : nullptr;
        if (!info) continue;
        auto behaviour = info->create();
        CloneContext none;
        // Plain field values come from the prototype first; the clip's References are then read on
        // top, with paths resolved from this player.
        for (auto& f : info->fields()) f.copy(clip._prototype.get(), behaviour.get(), none);
        if (clip.References.Get().is_object()) {
          LoadContext ctx;
          ctx.file = _built->AssetPath();
          ctx.objectPath = GetGameObject()->Path();
          ctx.component = clip.Behaviour;
          ctx.findObject = [this](const std::string& p) { return Resolve(p); };
          ReadFields(behaviour.get(), info->fields(), clip.References.Get(), ctx);
          for (size_t d = 0; d < ctx.deferred.size(); ++d) ctx.deferred[d]();
        }
        run.clips[k].behaviour = std::move(behaviour);
      }
      // One input per clip, including clips without a behaviour, so an input's index is the clip's
      // index.
      run.inputs.resize(track.Clips.size());
      if (run.mixer) run.mixer->OnGraphStart();
      for (auto& c : run.clips)
        if (c.behaviour) c.behaviour->OnGraphStart();
    }
  }
}

void TimelinePlayer::SetClipsInactive() {
  for (auto& run : _runs)
    for (size_t k = 0; k < run.clips.size(); ++k) {
      auto& c = run.clips[k];
      // Only custom tracks set this flag, so other kinds pass through untouched.
      if (!c.active) continue;
      c.active = false;
      if (c.behaviour) {
        const TimelineClip& clip = run.track->Clips[k];
        PlayableFrame f;
        // Local time is held inside the clip: start 2, duration 4 and clip-in 1 at time 7 give
        // min(5, 4) + 1 = 5.
        f.time = std::clamp(_time - clip.Start, 0.0, static_cast<double>(clip.Duration)) + clip.ClipIn;
        f.duration = clip.Duration;
        f.binding = run.binding.Get();
        f.player = this;
        c.behaviour->OnBehaviourPause(f);
      }
    }
}

void TimelinePlayer::Teardown(bool applyPostPlayback) {
  if (!_built) return;
  // Behaviours get their pause before OnGraphStop, while their runs and bindings still exist.
  SetClipsInactive();
  for (auto& run : _runs) {
    if (run.mixer) run.mixer->OnGraphStop();
    for (auto& c : run.clips)
      if (c.behaviour) c.behaviour->OnGraphStop();
    GameObject* g = run.binding.Get();
    // On an audio track animClip is the index of the sound clip entered last, or negative when
    // none is current, so a source this track did not start is left alone.
    if (g && !run.skip && run.track->Kind == TrackKind::Audio && run.animClip >= 0)
      if (auto* source = g->GetComponent<AudioSource>()) source->Stop();
    if (applyPostPlayback && g && !run.skip && run.track->Kind == TrackKind::Activation) {
      switch (run.track->PostPlayback) {
        case PostPlaybackState::Revert: g->SetActive(run.wasActive); break;
        case PostPlaybackState::Active: g->SetActive(true); break;
        case PostPlaybackState::Inactive: g->SetActive(false); break;
        case PostPlaybackState::LeaveAsIs: break;
      }
    }
  }
  // The runs go first, since they point into the asset that _built holds.
  _runs.clear();
  _built.reset();
}

void TimelinePlayer::Play() {
  if (_state == PlayState::Paused) {
    Resume();
    return;
  }
  // Playing again from the start takes a Stop first.
  if (_state == PlayState::Playing) return;
  if (!Timeline) {
    Log::Error("Timeline player on " + GetGameObject()->Path() + ": no timeline to play");
    return;
  }
  TimelineSystem::Install();
  Build();
  _time = 0;
  _state = PlayState::Playing;
  // The first tick evaluates the start time itself without moving on, so signals and events at
  // time 0 fire.
  _first = true;
  // Tells an evaluation still on the stack that its runs have been replaced.
  ++_generation;
  TimelineSystem::Get().Add(this);
}

void TimelinePlayer::Stop() {
  if (_state == PlayState::Stopped) return;
  // Post-playback states are applied while the bindings still exist, as Teardown clears them.
  Teardown(true);
  _state = PlayState::Stopped;
  _time = 0;
  ++_generation;
  // Comes last, when the player is fully stopped, so a listener can call Play again.
  OnStopped.Invoke(this);
}

void TimelinePlayer::PauseSounds(bool pause) {
  for (auto& run : _runs)
    if (!run.skip && run.track->Kind == TrackKind::Audio && run.animClip >= 0)
      if (GameObject* g = run.binding.Get())
        if (auto* source = g->GetComponent<AudioSource>()) pause ? source->Pause() : source->UnPause();
}

void TimelinePlayer::Pause() {
  if (_state != PlayState::Playing) return;
  _state = PlayState::Paused;
  // Resume needs no counterpart: the next evaluation finds the clips inactive and sends
  // OnBehaviourPlay.
  SetClipsInactive();
  PauseSounds(true);
}

void TimelinePlayer::Resume() {
  if (_state != PlayState::Paused) return;
  _state = PlayState::Playing;
  PauseSounds(false);
  TimelineSystem::Get().Add(this);
}

void TimelinePlayer::SetTime(double t) {
  double d = Duration();
  _time = std::clamp(t, 0.0, std::max(0.0, d));
  // An equal start and end with seeking set shows the new time without firing signals or clip
  // events. With nothing built the time is merely stored, and Play sets it back to 0.
  if (_built) Evaluate(_time, _time, false, true, 0);
}

void TimelinePlayer::Tick(float scaledDelta, float unscaledDelta) {
  if (_state != PlayState::Playing || !_built) return;
  float dt = _built->UnscaledTime ? unscaledDelta : scaledDelta;
  if (_first) {
    _first = false;
    Evaluate(_time, _time, true, false, 0);
    return;
  }
  double d = _built->Duration;
  double prev = _time, next = prev + dt;
  if (next < d) {
    _time = next;
    Evaluate(prev, next, false, false, dt);
    return;
  }
  // Taken before the evaluation, because a callback may stop, restart or destroy the player; the
  // rest of the step then no longer applies.
  unsigned gen = _generation;
  Ref<TimelinePlayer> self(this);
  // The last step is cut at the end: with duration 5, a step from 4.9 by 0.3 evaluates 4.9 to 5,
  // and signals at 5 still fire.
  _time = d;
  Evaluate(prev, d, false, false, dt);
  if (!self || gen != _generation || _state != PlayState::Playing) return;
  // With another mode the player stays in the playing state and evaluates the end time again on
  // each tick.
  if (WrapMode == TimelineWrapMode::None) {
    Stop();
  } else if (WrapMode == TimelineWrapMode::Loop && d > 0) {
    // The rest carries over: 5.2 in a timeline of 5 becomes 0.2, and the range from 0 to 0.2
    // includes 0 so that signals at the start fire again. Whole loops inside one long step are not
    // replayed.
    _time = std::fmod(next, d);
    Evaluate(0, _time, true, false, dt);
  }
}

void TimelinePlayer::Evaluate(double from, double to, bool includeFrom, bool seeking, float delta) {
  unsigned gen = _generation;
  Ref<TimelinePlayer> self(this);
  for (size_t i = 0; i < _runs.size(); ++i) {
    if (_runs[i].skip) continue;
    EvaluateTrack(_runs[i], from, to, includeFrom, seeking, delta);
    // A signal may have stopped, restarted or destroyed the player.
    if (!self || gen != _generation) return;
  }
}

void TimelinePlayer::EvaluateTrack(TrackRun& run, double from, double to, bool includeFrom, bool seeking, float delta) {
  const TimelineTrack& track = *run.track;
  GameObject* bound = run.binding.Get();
  // Tells a track that never had an object, which goes on, from one whose object has been
  // destroyed.
  const bool hadBinding = run.binding.AnchorPtr() != nullptr;
  if (hadBinding && !bound) return;  // the bound object is gone
  const double t = to;
  const unsigned gen = _generation;
  Ref<TimelinePlayer> self(this);
  // A called method or behaviour may stop, restart or destroy the player.
  auto gone = [&] { return !self || gen != _generation; };
  switch (track.Kind) {
    case TrackKind::Activation: {
      bool on = false;
      for (auto& c : track.Clips) on = on || c.Contains(t);
      // Set on a change alone; the object is active while at least one clip contains the time.
      if (bound->ActiveSelf() != on) bound->SetActive(on);
      break;
    }
    case TrackKind::Animation: {
      // Where clips overlap, the last one in the list wins.
      int index = -1;
      for (size_t k = 0; k < track.Clips.size(); ++k)
        if (track.Clips[k].Contains(t)) index = static_cast<int>(k);
      bool entered = index != run.animClip;
      run.animClip = index;
      if (index < 0) break;
      const TimelineClip& clip = track.Clips[index];
      double local = t - clip.Start + clip.ClipIn;
      // The state is started on entry or after a seek; between those the animator advances it by
      // itself.
      if (!clip.State.empty() && (entered || seeking)) {
        auto* animator = bound->GetComponent<Animator>();
        if (!animator) {
          Report(&track, &clip, "\"" + bound->name + "\" has no animator to play \"" + clip.State + "\"");
        } else {
          // Started at 0 first, so that the length read next belongs to this state. The position
          // is a fraction of it: 1.5 seconds into a state of 6 gives 0.25.
          animator->Play(clip.State, clip.Layer, 0);
          float len = animator->GetCurrentStateInfo(clip.Layer).length;
          if (local > clip.ClipIn && len > 0) animator->Play(clip.State, clip.Layer, static_cast<float>(local / len));
        }
        if (gone()) return;
      }
      if (ClipBinder* b = run.clips[index].binder.get()) {
        // A clip of length 0 has no period to wrap around, so it is treated as not looping.
        bool loop = clip.Loop || clip.Clip->Loop;
        float length = clip.Clip->Length;
        if (!seeking) {
          // Events from before the clip are left out: a step from 1.9 into a clip at 2 with
          // clip-in 0.5 starts at 0.5, not 0.4.
          double start = std::max(from, static_cast<double>(clip.Start)) - clip.Start + clip.ClipIn;
          b->FireEvents(start, local, entered || includeFrom, loop && length > 0);
          // An event's method may have destroyed the bound object, which Apply would then write
          // to.
          if (gone() || !run.binding) return;
        }
        b->Apply(WrapClipTime(local, length, loop && length > 0));
      }
      break;
    }
    case TrackKind::Audio: {
      int index = -1;
      for (size_t k = 0; k < track.Clips.size(); ++k)
        if (track.Clips[k].Contains(t)) index = static_cast<int>(k);
      // The source plays on by itself within a clip; work is due on a change of clip or a seek.
      if (index == run.animClip && !seeking) break;
      auto* source = bound->GetComponent<AudioSource>();
      if (!source) {
        if (index >= 0) Report(&track, nullptr, "\"" + bound->name + "\" has no audio source");
        // Stored even without a source, so the search is not repeated until the clip changes or a
        // seek comes.
        run.animClip = index;
        break;
      }
      if (index != run.animClip && run.animClip >= 0) source->Stop();
      run.animClip = index;
      if (index < 0) break;
      const TimelineClip& clip = track.Clips[index];
      if (!clip._sound) break;
      if (source->Clip() != clip._sound) source->SetClip(clip._sound);
      source->SetVolume(clip.Volume);
      source->SetLoop(clip.Loop);
      // The position follows the timeline, also when a clip is entered late: start 2 and clip-in
      // 0.5 at time 3 give 1.5.
      source->SetTime(static_cast<float>(t - clip.Start + clip.ClipIn));
      // A paused sound keeps its place: playing it again would start it over.
      if (!source->IsPlaying() && !source->IsPaused()) source->Play();
      // A seek during a pause may have started the source; it has to wait for Resume.
      if (_state == PlayState::Paused) source->Pause();
      break;
    }
    case TrackKind::Signal: {
      if (seeking) break;
      for (auto& c : track.Clips) {
        // The range excludes its start and includes its end: a signal at 1.0 fires in the step 0.9
        // to 1.0 and not again in 1.0 to 1.1. includeFrom adds the start for the first step and
        // after a loop.
        if (!((c.Start > from || (includeFrom && c.Start == from)) && c.Start <= to)) continue;
        // An earlier signal in this loop may have destroyed the object.
        if (!run.binding) return;
        MethodArg arg{c.Int, c.Float, c.String};
        // Copied before the call, since the method may destroy the object and the report still
        // needs its name.
        std::string name = run.binding->name;
        int called = Methods::Send(run.binding.Get(), c.Method, arg);
        if (gone()) return;
        if (called == 0) Report(&track, &c, "no component of " + name + " has a method \"" + c.Method + "\"");
      }
      break;
    }
    case TrackKind::Custom: {
      PlayableFrame f;
      f.deltaTime = delta;
      f.seeking = seeking;
      f.binding = bound;
      f.player = this;
      for (size_t k = 0; k < track.Clips.size(); ++k) {
        const TimelineClip& clip = track.Clips[k];
        ClipRun& c = run.clips[k];
        bool active = clip.Contains(t);
        f.weight = clip.WeightAt(t);
        f.time = std::clamp(t - clip.Start, 0.0, static_cast<double>(clip.Duration)) + clip.ClipIn;
        f.duration = clip.Duration;
        // Filled in for inactive clips too, with weight 0, so the mixer sees the whole track in
        // clip order.
        run.inputs[k] = MixerInput{c.behaviour.get(), f.weight, f.time, f.duration};
        if (!c.behaviour) continue;
        // Entering sends OnBehaviourPlay before the first ProcessFrame of the same evaluation;
        // leaving sends the pause and no ProcessFrame.
        if (active && !c.active) {
          c.active = true;
          c.behaviour->OnBehaviourPlay(f);
        } else if (!active && c.active) {
          c.active = false;
          c.behaviour->OnBehaviourPause(f);
        }
        // c and clip are references into the runs and the asset, which a Stop in the callback
        // releases.
        if (gone()) return;
        if (active) c.behaviour->ProcessFrame(f);
        if (gone()) return;
      }
      if (run.mixer) {
        // The mixer runs after the clips and gets the timeline's own time and duration; each
        // clip's values are in the inputs.
        f.weight = 1;
        f.time = t;
        f.duration = Duration();
        run.mixer->ProcessMixer(run.inputs, f);
      }
      break;
    }
  }
}
