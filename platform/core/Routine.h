#pragma once
#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class Component;
class AsyncOperation;
struct RoutineCtl;

// A frame-spanning routine: a C++20 coroutine that returns Routine and waits with co_await.
//
//   Routine BlinkAsync() {
//     co_await WaitForSeconds(0.5f);   // scaled game time
//     co_await WaitForSecondsRealtime(1); // real time
//     co_await NextFrame();            // the next frame
//     co_await WaitForEndOfFrame();    // after this frame is drawn
//     co_await WaitUntil([&] { return _ready; });
//     co_await CountDown(2);           // scaled time, counted down frame by frame
//     co_await OtherAsync();           // runs it, waits for its end
//   }
//
// A routine is started on a component (Component::StartRoutine); its first step runs at once,
// inside that call. The component's routines are dropped when its object is deactivated or
// destroyed.

struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
};
struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
struct NextFrame {};
// Takes this frame's scaled delta from the seconds, then each later frame's while any are left,
// and goes on in the first frame that finds none: the same frame and the same float sums as
//   while (left > 0) { left -= Time::DeltaTime(); co_await NextFrame(); }
// but the runner keeps the count, so the routine is not resumed for every frame.
struct CountDown {
  float seconds;
  explicit CountDown(float s) : seconds(s) {}
};
// The same with each frame's time taken once its frame has come, as in
//   while (left > 0) { co_await NextFrame(); left -= Time::DeltaTime(); }
struct CountDownFromNextFrame {
  float seconds;
  explicit CountDownFromNextFrame(float s) : seconds(s) {}
};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
};
struct WaitWhile {
  std::function<bool()> condition;
  explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
};

// A started routine. Copies share the routine; it reads as not running once it ended or was stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineCtl> c) : _ctl(std::move(c)) {}
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  bool operator==(const RoutineHandle& o) const { return _ctl == o._ctl; }
  const std::shared_ptr<RoutineCtl>& Ctl() const { return _ctl; }

 private:
  std::shared_ptr<RoutineCtl> _ctl;
};

enum class WaitKind : unsigned char {
  None,
  Frame,
  Scaled,
  Real,
  EndOfFrame,
  Fixed,
  Condition,
  Routine,
  CountDown,
  CountDownFromNextFrame
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    std::shared_ptr<RoutineCtl> ctl;
    // Frames come from the block pool, so a steady game starts routines without the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct Suspend {
      bool ready;
      bool await_ready() const noexcept { return ready; }
      void await_suspend(Handle) const noexcept {}
      void await_resume() const noexcept {}
    };
    Suspend await_transform(WaitForSeconds w);
    Suspend await_transform(WaitForSecondsRealtime w);
    Suspend await_transform(NextFrame);
    Suspend await_transform(CountDown w);
    Suspend await_transform(CountDownFromNextFrame w);
    Suspend await_transform(WaitForEndOfFrame);
    Suspend await_transform(WaitForFixedUpdate);
    Suspend await_transform(WaitUntil w);
    Suspend await_transform(WaitWhile w);
    Suspend await_transform(RoutineHandle h);
    Suspend await_transform(Routine r);
    Suspend await_transform(const std::shared_ptr<AsyncOperation>& op);
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : _h(o._h) { o._h = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();
  bool Valid() const { return static_cast<bool>(_h); }
  Handle Release() {
    auto h = _h;
    _h = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : _h(h) {}
  Handle _h{};
};

// Shared state of one running routine.
// What the runner reads of every routine each frame comes first, within one cache line.
struct RoutineCtl {
  Routine::Handle handle{};
  WaitKind wait = WaitKind::None;
  bool running = true;     // not ended, not stopped
  bool executing = false;  // inside a resume right now
  bool pendingDestroy = false;
  bool conditionWhile = false;
  bool stopped = false;                 // ended by a stop, not by running to its end
  double wakeAt = 0;                    // scaled or real time at which a timed wait ends
  long long frameAfter = 0;             // the wait ends only in a frame after this one
  float left = 0;                       // seconds a count-down still has to run
  std::shared_ptr<RoutineCtl> awaited;  // the routine this one waits for
  std::shared_ptr<AsyncOperation> operation;
  Component* owner = nullptr;
  std::function<bool()> condition;
  std::weak_ptr<RoutineCtl> parent;  // a routine waiting for this one
  // Called once if it runs to its end by itself (a stop calls nothing), as a routine waiting for it
  // would go on: just after its frame is gone. The argument lives as long as the routine's state.
  void (*onEnd)(void*) = nullptr;
  std::shared_ptr<void> onEndArg;
};

// The routine runner. Owned by the frame loop.
namespace Routines {
RoutineHandle Start(Component* owner, Routine routine);
// The same, onEnd(onEndArg) called if it runs to its end by itself (RoutineCtl::onEnd).
RoutineHandle Start(Component* owner, Routine routine, void (*onEnd)(void*), std::shared_ptr<void> onEndArg);
void Stop(const RoutineHandle& handle);
void StopAll(Component* owner);
// Resumes every routine whose wait of this kind is over.
void RunPhase(WaitKind phase);
size_t Count();
void Reset();
}  // namespace Routines
