#pragma once
#include <cstdint>

// Where frame time comes from: the real clock, or a virtual one that tests and --headless advance.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() = 0;  // seconds
};

class RealClock : public Clock {
 public:
  double Now() override;
};

class VirtualClock : public Clock {
 public:
  double Now() override { return _now; }
  void Advance(double seconds) { _now += seconds; }

 private:
  double _now = 0;
};

// Frame times. Scaled time follows the global time scale and stops at 0; unscaled time always runs.
class Time {
 public:
  static float DeltaTime();  // scaled; the fixed step inside fixed updates
  static float UnscaledDeltaTime();
  static float FixedDeltaTime() { return _fixedDelta; }
  static void SetFixedDeltaTime(float s) { _fixedDelta = s; }
  static double GameTime() { return _time; }  // scaled time since start
  static double UnscaledTime() { return _unscaledTime; }
  static double RealTime();  // real seconds since start, read now
  static float TimeScale() { return _scale; }
  static void SetTimeScale(float s) { _scale = s < 0 ? 0 : s; }
  static int64_t FrameCount() { return _frame; }
  static bool InFixedStep() { return _inFixed; }
  static float MaximumDeltaTime() { return _maxDelta; }

  static void SetClock(Clock* clock);
  static Clock& GetClock();

  // Frame-loop bookkeeping.
  static void BeginFrame();
  static bool NextFixedStep();  // true while a fixed step is due this frame
  static void EndFixedSteps() { _inFixed = false; }
  static void EndFrame() {}
  static void Reset();

 private:
  static inline float _scale = 1, _fixedDelta = 0.02f, _maxDelta = 1.0f / 3;
  static inline float _delta = 0, _unscaledDelta = 0;
  static inline double _time = 0, _unscaledTime = 0, _fixedTime = 0, _lastNow = -1, _start = 0;
  static inline int64_t _frame = 0;
  static inline bool _inFixed = false;
  static inline Clock* _clock = nullptr;
};

// The one shared random generator; seedable for tests.
class Random {
 public:
  static void Seed(uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);  // minInclusive when the range is empty
  static float Range(float minInclusive, float maxInclusive);
  static float Value();  // [0, 1]
  static uint64_t Next64();
};
