#include "Routine.h"

#include <algorithm>
#include <utility>

#include "BlockPool.h"
#include "GameObject.h"
#include "Log.h"
#include "Scene.h"
#include "Time.h"

namespace {
std::vector<std::shared_ptr<RoutineCtl>> g_routines;
// Beside each routine, at the same place, the wait it was last seen in when the runner alone can end
// it: a timed wait's clock and time, so that a pass goes by it without reading the routine until that
// time, or a count-down, which is counted here from then on without reading the routine until it ends.
// Only the runner resumes these waits, and a stopped routine is never resumed, so what was seen holds
// until the runner resumes it.
struct Sleep {
  double until = 0;          // a timed wait's time
  long long frameAfter = 0;  // a count-down counts only in the frames after this one
  float left = 0;            // the seconds a count-down still has to run
  WaitKind clock = WaitKind::None;  // the wait's kind; None: read the routine
};
std::vector<Sleep> g_sleeps;
// Emptied routine lists, their memory kept for the next components that stop all their routines.
std::vector<std::vector<std::shared_ptr<RoutineCtl>>> g_spareLists;
constexpr double kEps = 1e-7;
// Waits on the fixed step and on the end of the frame made since their last pass: with none,
// the pass is skipped. Ended routines are swept out only when there are some.
size_t g_waitingFixed = 0, g_waitingEndOfFrame = 0;
bool g_ended = false;

void DestroyFrame(RoutineCtl& c) {
  if (c.handle) {
    auto h = c.handle;
    c.handle = {};
    h.destroy();  // drops the promise's hold on the control block
  }
}

void Resume(const std::shared_ptr<RoutineCtl>& ctl);

void Finish(const std::shared_ptr<RoutineCtl>& ctl) {
  g_ended = true;
  DestroyFrame(*ctl);
  ctl->condition = nullptr;
  ctl->awaited.reset();
  ctl->operation.reset();
  if (auto onEnd = std::exchange(ctl->onEnd, nullptr)) {
    auto arg = std::move(ctl->onEndArg);
    if (!ctl->stopped) onEnd(arg.get());
  }
  // A routine waiting for this one goes on at once.
  if (auto parent = ctl->parent.lock()) {
    ctl->parent.reset();
    if (parent->running && !parent->executing && parent->wait == WaitKind::Routine && parent->awaited == ctl)
      Resume(parent);
  }
}

// The caller holds its own reference to the routine, which outlives the resume.
void Resume(const std::shared_ptr<RoutineCtl>& ctl) {
  if (!ctl->running || !ctl->handle || ctl->executing) return;
  ctl->wait = WaitKind::None;
  ctl->awaited.reset();
  ctl->operation.reset();
  ctl->condition = nullptr;
  ctl->executing = true;
  ctl->handle.resume();
  ctl->executing = false;
  if (!ctl->running) Finish(ctl);
}

bool Due(RoutineCtl& c, WaitKind phase) {
  long long frame = Time::FrameCount();
  switch (c.wait) {
    case WaitKind::Frame: return phase == WaitKind::Frame && frame > c.frameAfter;
    case WaitKind::Scaled:
      return phase == WaitKind::Frame && frame > c.frameAfter && Time::GameTime() + kEps >= c.wakeAt;
    case WaitKind::Real:
      return phase == WaitKind::Frame && frame > c.frameAfter && Time::UnscaledTime() + kEps >= c.wakeAt;
    case WaitKind::EndOfFrame: return phase == WaitKind::EndOfFrame;
    case WaitKind::Fixed: return phase == WaitKind::Fixed;
    case WaitKind::Condition: {
      if (phase != WaitKind::Frame || frame <= c.frameAfter) return false;
      bool v = c.condition ? c.condition() : true;
      return c.conditionWhile ? !v : v;
    }
    case WaitKind::Routine: return phase == WaitKind::Frame && (!c.awaited || !c.awaited->running);
    case WaitKind::CountDown:
      if (phase != WaitKind::Frame || frame <= c.frameAfter) return false;
      if (!(c.left > 0)) return true;
      c.left -= Time::DeltaTime();
      c.frameAfter = frame;
      return false;
    case WaitKind::CountDownFromNextFrame:
      if (phase != WaitKind::Frame || frame <= c.frameAfter) return false;
      c.left -= Time::DeltaTime();
      c.frameAfter = frame;
      return !(c.left > 0);
    case WaitKind::None:
      if (c.operation) return phase == WaitKind::Frame && c.operation->IsDone();
      return false;
  }
  return false;
}

bool CountsDown(WaitKind w) { return w == WaitKind::CountDown || w == WaitKind::CountDownFromNextFrame; }

Sleep SleepOf(const RoutineCtl& c) {
  if (!c.running || !c.handle || c.executing) return {};
  if (c.wait == WaitKind::Scaled || c.wait == WaitKind::Real) return {c.wakeAt, 0, 0, c.wait};
  if (CountsDown(c.wait)) return {0, c.frameAfter, c.left, c.wait};
  return {};
}

// Whether the wait seen at place i still runs through this phase (Due's test, negated): a timed one
// ends only in a frame's pass, once its clock reaches its time; a count-down is counted here, as Due
// counts the routine's.
bool Asleep(size_t i, WaitKind phase) {
  Sleep& s = g_sleeps[i];
  if (s.clock == WaitKind::None) return false;
  if (phase != WaitKind::Frame) return true;
  switch (s.clock) {
    case WaitKind::Scaled: return Time::GameTime() + kEps < s.until;
    case WaitKind::Real: return Time::UnscaledTime() + kEps < s.until;
    default: break;
  }
  long long frame = Time::FrameCount();
  if (frame <= s.frameAfter) return true;
  if (s.clock == WaitKind::CountDown && !(s.left > 0)) return false;
  s.left -= Time::DeltaTime();
  s.frameAfter = frame;
  return s.clock == WaitKind::CountDown || s.left > 0;
}

}  // namespace

// ---------------------------------------------------------------- Routine

void* Routine::promise_type::operator new(std::size_t size) { return BlockPool::Allocate(size); }
void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept { BlockPool::Free(p, size); }

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (_h) _h.destroy();
    _h = o._h;
    o._h = {};
  }
  return *this;
}

Routine::~Routine() {
  if (_h) _h.destroy();
}

void Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  if (auto& c = h.promise().ctl) c->running = false;
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) { Log::Error(std::string("Routine ended by an error: ") + e.what()); } catch (...) {
    Log::Error("Routine ended by an unknown error");
  }
}

using P = Routine::promise_type;

P::Suspend P::await_transform(WaitForSeconds w) {
  ctl->wait = WaitKind::Scaled;
  ctl->wakeAt = Time::GameTime() + w.seconds;
  ctl->frameAfter = Time::FrameCount();
  return {false};
}
P::Suspend P::await_transform(WaitForSecondsRealtime w) {
  ctl->wait = WaitKind::Real;
  ctl->wakeAt = Time::UnscaledTime() + w.seconds;
  ctl->frameAfter = Time::FrameCount();
  return {false};
}
P::Suspend P::await_transform(NextFrame) {
  ctl->wait = WaitKind::Frame;
  ctl->frameAfter = Time::FrameCount();
  return {false};
}
P::Suspend P::await_transform(CountDown w) {
  if (!(w.seconds > 0)) return {true};
  ctl->wait = WaitKind::CountDown;
  ctl->left = w.seconds - Time::DeltaTime();
  ctl->frameAfter = Time::FrameCount();
  return {false};
}
P::Suspend P::await_transform(CountDownFromNextFrame w) {
  if (!(w.seconds > 0)) return {true};
  ctl->wait = WaitKind::CountDownFromNextFrame;
  ctl->left = w.seconds;
  ctl->frameAfter = Time::FrameCount();
  return {false};
}
P::Suspend P::await_transform(WaitForEndOfFrame) {
  ctl->wait = WaitKind::EndOfFrame;
  ++g_waitingEndOfFrame;
  return {false};
}
P::Suspend P::await_transform(WaitForFixedUpdate) {
  ctl->wait = WaitKind::Fixed;
  ++g_waitingFixed;
  return {false};
}
P::Suspend P::await_transform(WaitUntil w) {
  if (!w.condition || w.condition()) return {true};
  ctl->wait = WaitKind::Condition;
  ctl->condition = std::move(w.condition);
  ctl->conditionWhile = false;
  ctl->frameAfter = Time::FrameCount();
  return {false};
}
P::Suspend P::await_transform(WaitWhile w) {
  if (!w.condition || !w.condition()) return {true};
  ctl->wait = WaitKind::Condition;
  ctl->condition = std::move(w.condition);
  ctl->conditionWhile = true;
  ctl->frameAfter = Time::FrameCount();
  return {false};
}
P::Suspend P::await_transform(RoutineHandle h) {
  auto& other = h.Ctl();
  if (!other || !other->running) return {true};
  ctl->wait = WaitKind::Routine;
  ctl->awaited = other;
  other->parent = ctl;
  return {false};
}
P::Suspend P::await_transform(Routine r) {
  // Runs the inner routine on the same owner; its first step runs now.
  RoutineHandle h = Routines::Start(ctl->owner, std::move(r));
  return await_transform(h);
}
P::Suspend P::await_transform(const std::shared_ptr<AsyncOperation>& op) {
  if (!op || op->IsDone()) return {true};
  ctl->wait = WaitKind::None;
  ctl->operation = op;
  return {false};
}

bool RoutineHandle::IsRunning() const { return _ctl && _ctl->running; }

// ---------------------------------------------------------------- runner

namespace {
// Control blocks for a busy scene's routines are taken from the heap before the first one starts and
// left on the pool's list, so that a count still rising in play seldom takes more.
constexpr size_t kWarmControls = 1024;
void WarmControls() {
  static bool warm = false;
  if (warm) return;
  warm = true;
  std::vector<std::shared_ptr<RoutineCtl>> made(kWarmControls);
  for (auto& c : made) c = std::allocate_shared<RoutineCtl>(BlockPool::Allocator<RoutineCtl>());
}
}  // namespace

namespace Routines {

RoutineHandle Start(Component* owner, Routine routine) { return Start(owner, std::move(routine), nullptr, nullptr); }

RoutineHandle Start(Component* owner, Routine routine, void (*onEnd)(void*), std::shared_ptr<void> onEndArg) {
  if (!routine.Valid()) return {};
  WarmControls();
  auto h = routine.Release();
  auto ctl = std::allocate_shared<RoutineCtl>(BlockPool::Allocator<RoutineCtl>());
  ctl->handle = h;
  ctl->owner = owner;
  ctl->onEnd = onEnd;
  ctl->onEndArg = std::move(onEndArg);
  h.promise().ctl = ctl;
  if (owner) {
    auto& list = owner->_routines;
    std::erase_if(list, [](const std::shared_ptr<RoutineCtl>& c) { return !c->running; });
    list.push_back(ctl);
  }
  g_routines.push_back(ctl);
  g_sleeps.emplace_back();
  Resume(ctl);
  return RoutineHandle(ctl);
}

void Stop(const RoutineHandle& handle) {
  auto ctl = handle.Ctl();
  if (!ctl || !ctl->running) return;
  ctl->running = false;
  ctl->stopped = true;
  if (!ctl->executing) Finish(ctl);
}

void StopAll(Component* owner) {
  if (!owner || owner->_routines.empty()) return;
  // The stops run other code, so they go through a copy and the owner is not touched after them.
  // The copy is a spare list and the owner keeps its own, so neither grows once warm.
  std::vector<std::shared_ptr<RoutineCtl>> list;
  if (!g_spareLists.empty()) {
    list = std::move(g_spareLists.back());
    g_spareLists.pop_back();
  } else {
    list.reserve(16);  // room for any owner's routines from the start, not grown by the first busy one
  }
  list.assign(owner->_routines.begin(), owner->_routines.end());
  owner->_routines.clear();
  for (auto& c : list) Stop(RoutineHandle(c));
  list.clear();
  g_spareLists.push_back(std::move(list));
}

void RunPhase(WaitKind phase) {
  // Every wait of these two kinds ends in its pass, so the count starts again from 0.
  if (phase == WaitKind::Fixed || phase == WaitKind::EndOfFrame) {
    size_t& waiting = phase == WaitKind::Fixed ? g_waitingFixed : g_waitingEndOfFrame;
    if (waiting == 0) return;
    waiting = 0;
  }
  size_t n = g_routines.size();
  for (size_t i = 0; i < n && i < g_routines.size(); ++i) {
    if (Asleep(i, phase)) continue;
    RoutineCtl* c = g_routines[i].get();
    if (!c->running || c->executing || !c->handle) continue;
    // A count-down counted here has just ended; the routine's own count is behind.
    if (CountsDown(g_sleeps[i].clock) || Due(*c, phase)) {
      auto keep = g_routines[i];
      Resume(keep);
      // A reset inside it may have emptied the lists.
      if (i < g_sleeps.size() && g_routines[i] == keep) g_sleeps[i] = SleepOf(*keep);
    } else {
      g_sleeps[i] = SleepOf(*c);
    }
  }
  if (phase == WaitKind::Frame && g_ended) {
    g_ended = false;
    // The sleeps go with their routines.
    size_t k = 0;
    for (size_t i = 0; i < g_routines.size(); ++i) {
      if (!g_routines[i]->running) continue;
      if (k != i) {
        g_routines[k] = std::move(g_routines[i]);
        g_sleeps[k] = g_sleeps[i];
      }
      ++k;
    }
    g_routines.resize(k);
    g_sleeps.resize(k);
  }
}

size_t Count() {
  size_t n = 0;
  for (auto& c : g_routines) n += c->running ? 1 : 0;
  return n;
}

void Reset() {
  auto all = std::move(g_routines);
  g_routines.clear();
  g_sleeps.clear();
  for (auto& c : all) {
    c->running = false;
    c->stopped = true;
    c->onEndArg.reset();  // it may hold what holds the routine
    if (!c->executing) DestroyFrame(*c);
  }
  all.clear();
  if (g_routines.empty()) g_routines.swap(all);  // keeps the memory for the next world
}

}  // namespace Routines
