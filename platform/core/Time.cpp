/*
 * Turns clock readings into per-frame times and fixed steps, and holds the shared random
 * generator. BeginFrame reads the clock once a frame and derives both deltas from it;
 * NextFixedStep is then called until it returns false, so fixed time catches up with scaled time.
 * A new clock goes through Reset, because readings from two clocks cannot be compared.
 */
#include "Time.h"

#include <chrono>
#include <random>

double RealClock::Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

namespace {
RealClock g_realClock;
std::mt19937_64 g_rng(0x5eed);
}  // namespace

void Time::SetClock(Clock* clock) {
  _clock = clock;
  Reset();
}

Clock& Time::GetClock() { return _clock ? *_clock : g_realClock; }

float Time::DeltaTime() { return _inFixed ? _fixedDelta : _delta; }
float Time::UnscaledDeltaTime() { return _inFixed ? _fixedDelta : _unscaledDelta; }
double Time::RealTime() { return GetClock().Now() - _start; }

void Time::BeginFrame() {
  ++_frame;
  double now = GetClock().Now();
  if (_lastNow < 0) _lastNow = now;
  double d = now - _lastNow;
  _lastNow = now;
  // A stall counts for at most _maxDelta: 2 s at scale 0.5 adds 0.333 s unscaled and 0.167 s
  // scaled, which also limits the fixed steps that follow.
  if (d < 0) d = 0;
  if (d > _maxDelta) d = _maxDelta;
  _unscaledDelta = static_cast<float>(d);
  _unscaledTime += d;
  _delta = static_cast<float>(d * _scale);
  _time += d * _scale;
}

bool Time::NextFixedStep() {
  // Fixed steps follow scaled time, so none run at a time scale of 0.
  if (_fixedTime + _fixedDelta <= _time + 1e-7) {
    // The 1e-7 tolerance above keeps rounding from delaying a due step.
    _fixedTime += _fixedDelta;
    _inFixed = true;
    return true;
  }
  _inFixed = false;
  return false;
}

void Time::Reset() {
  _scale = 1;
  _fixedDelta = 0.02f;
  _delta = _unscaledDelta = 0;
  _time = _unscaledTime = _fixedTime = 0;
  _frame = 0;
  _inFixed = false;
  _start = GetClock().Now();
  _lastNow = _start;
}

void Random::Seed(uint64_t seed) { g_rng.seed(seed); }
uint64_t Random::Next64() { return g_rng(); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(g_rng);
}

float Random::Range(float a, float b) {
  if (b < a) std::swap(a, b);
  if (a == b) return a;
  // Closed interval: both ends can come out.
  double u = static_cast<double>(g_rng() >> 11) / static_cast<double>((1ull << 53) - 1);
  return static_cast<float>(a + (b - a) * u);
}

float Random::Value() { return Range(0.0f, 1.0f); }
