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

// The desktop window. The input service has it poll SDL's events at the start of its phase: F11
// toggles fullscreen, closing the window requests quit, and the rest goes back to the input
// service. Without a window (headless) nothing is polled.
class Window {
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
  Event<const SDL_Event&> OnSdlEvent;

  // Polls every waiting event; those that are not the window's own go to pFeed.
  void PollEvents(void (*pFeed)(const SDL_Event&));
};
