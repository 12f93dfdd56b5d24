#pragma once
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"

union SDL_Event;
struct SDL_Window;

struct WindowOptions {
  std::string Title = "Arena";
  int Width = 1280;
  int Height = 720;
  bool Resizable = true;
  bool Fullscreen = false;
};

// The desktop window. Input phase: polls SDL events, feeds input, F11 toggles fullscreen,
// closing the window requests quit. Without a window (headless) nothing is polled.
class Window : public EngineSystem {
 public:
  static Window& Get();
  // Opens the window and makes the renderer draw into it. False (logged) when SDL cannot.
  static bool Open(const WindowOptions& options);
  static void Close();
  static bool IsOpen();
  static SDL_Window* Sdl();

  static void SetTitle(const std::string& title);
  static bool Fullscreen();
  static void SetFullscreen(bool fullscreen);
  static void ToggleFullscreen() { SetFullscreen(!Fullscreen()); }
  static void Resize(int width, int height);
  // The window's size in its own coordinates as the display shows it (mouse positions are in these).
  static void ShownSize(int& width, int& height);

  // Every SDL event, before the platform handles it (debug UI backends).
  // The input service polls the events (Input below) at the start of its phase.
  Event<const SDL_Event&> OnSdlEvent;

  void Input() override;
};
