#pragma once
#include <string>

#include "platform/core/Math.h"

// Sleep time-out values besides a number of seconds.
struct SleepTimeout {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

// The screen the game draws on. Width and Height are the output in pixels (the window's drawable,
// or the offscreen frame when headless).
class Screen {
 public:
  static int Width();
  static int Height();
  // Dots per inch, 0 when unknown (always 0 headless).
  static float Dpi();
  // The part of the screen free of notches and rounded corners, in pixels, (0, 0) bottom-left.
  static Rect SafeArea();

  static int GetSleepTimeout() { return _sleepTimeout; }
  static void SetSleepTimeout(int value);  // seconds, NeverSleep or SystemSetting
  static bool CursorVisible() { return _cursorVisible; }
  static void SetCursorVisible(bool visible);
  // Frames per second the real-clock loop aims at; -1 or 0 for as fast as possible.
  static int TargetFrameRate() { return _targetFrameRate; }
  static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
  // Sleeps so that frames follow TargetFrameRate (real clock only; returns at once on a virtual clock).
  static void WaitForNextFrame();

  static bool FullScreen();
  static void SetFullScreen(bool fullscreen);
  // Resizes the window, or the offscreen frame when headless.
  static void SetResolution(int width, int height, bool fullscreen);

 private:
  static inline int _sleepTimeout = SleepTimeout::SystemSetting;
  static inline bool _cursorVisible = true;
  static inline int _targetFrameRate = -1;
};
