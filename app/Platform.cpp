// Starts and stops the platform services the game runs on.
#include "app/AppOptions.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/EventSystem.h"

void StartPlatform(const AppOptions& options) {
  Renderer::Install();
  Input::Install();
  EventSystem::Install();
  if (options.headless) {
    Renderer::SetOffscreenSize(options.width, options.height);
    return;
  }
  WindowOptions w;
  w.Title = "vkarena";
  w.Width = options.width;
  w.Height = options.height;
  w.Fullscreen = options.fullscreen;
  if (!Window::Open(w)) {
    Log::Error("No window could be opened; running without one");
    Renderer::SetOffscreenSize(options.width, options.height);
  }
}

void StopPlatform() { Window::Close(); }

int TargetFrameRate() { return 60; }
