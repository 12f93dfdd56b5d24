#pragma once

namespace MorvinEngine::Game {

// The one way game code pauses and scales game time. A pause remembers the scale it replaced.
class MnTime {
 public:
  static bool IsPaused() { return _isPaused; }
  static void SetIsPaused(bool pValue);
  // The platform's global time scale. 0 (or less) stops game time and sets the pause flag.
  static float TimeScale();
  static void SetTimeScale(float pValue);

  static void Pause() { SetIsPaused(true); }
  static void Resume() { SetIsPaused(false); }
  static void TogglePause() { SetIsPaused(!_isPaused); }
  // Running, with scale 1 to come back to (at every world reset).
  static void Reset();

 private:
  static inline bool _isPaused = false;
  static inline float _previousTimeScale = 1;
};

}  // namespace MorvinEngine::Game
