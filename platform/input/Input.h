#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

union SDL_Event;

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// One finger this frame. Positions are in pixels with (0, 0) at the bottom-left of the screen.
struct Touch {
  int FingerId = 0;
  Vec2 Position;
  Vec2 DeltaPosition;  // since the previous frame
  Vec2 RawPosition;    // where the touch began
  TouchPhase Phase = TouchPhase::Began;
  float DeltaTime = 0;
  int TapCount = 1;
};

// Common keys (values are SDL keycodes, so any SDL keycode may also be passed as an int).
enum class KeyCode : int32_t {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = '0',
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A = 'a',
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Delete = 127,
  F1 = (1 << 30) | 58,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  RightArrow = (1 << 30) | 79,
  LeftArrow,
  DownArrow,
  UpArrow,
  LeftControl = (1 << 30) | 224,
  LeftShift,
  LeftAlt,
  LeftGui,
  RightControl,
  RightShift,
  RightAlt,
};

// Touches by finger, the mouse as finger 0, keys. Everything that arrives (SDL events, injected
// events) is applied in the next Input phase, so a frame sees one consistent state; a finger that
// begins and ends between two frames is still seen as Began, then Ended in the next frame.
class Input {
 public:
  static void Install();  // idempotent: adds the InputSystem to the frame

  static int TouchCount();
  static const Touch& GetTouch(int index);  // index in [0, TouchCount())
  static std::span<const Touch> Touches();
  // The touch of a finger this frame, or null.
  static const Touch* FindTouch(int fingerId);
  // Input off: every touch is cancelled and nothing new is reported until it is on again.
  static bool Enabled();
  static void SetEnabled(bool enabled);

  static bool GetKey(KeyCode key) { return GetKey(static_cast<int32_t>(key)); }
  static bool GetKeyDown(KeyCode key) { return GetKeyDown(static_cast<int32_t>(key)); }
  static bool GetKeyUp(KeyCode key) { return GetKeyUp(static_cast<int32_t>(key)); }
  static bool GetKey(int32_t sdlKey);
  static bool GetKeyDown(int32_t sdlKey);
  static bool GetKeyUp(int32_t sdlKey);
  static bool AnyKeyDown();

  // The mouse in pixels, (0, 0) at the bottom-left; button 0 is the left button.
  static Vec2 MousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  // Test and tool injection, applied in the next Input phase (positions in pixels, y up).
  static void InjectTouchBegan(int fingerId, Vec2 position) { InjectTouch(fingerId, TouchPhase::Began, position); }
  static void InjectTouchMoved(int fingerId, Vec2 position) { InjectTouch(fingerId, TouchPhase::Moved, position); }
  static void InjectTouchEnded(int fingerId, Vec2 position) { InjectTouch(fingerId, TouchPhase::Ended, position); }
  static void InjectTouch(int fingerId, TouchPhase phase, Vec2 position);
  static void InjectKey(int32_t sdlKey, bool down);
  static void InjectKey(KeyCode key, bool down) { InjectKey(static_cast<int32_t>(key), down); }

  // Called by the window for each SDL event.
  static void FeedEvent(const SDL_Event& event);
};

// The frame service behind Input: applies what arrived since the last frame.
class InputSystem : public EngineSystem {
 public:
  static InputSystem& Get();
  void Input() override;
  void OnWorldReset() override;
};
