// Starts and stops the platform services the game runs on.
#include "app/AppOptions.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/EventSystem.h"

void StartPlatform(const AppOptions& options) {
  Renderer::Install();
  Input::Install();
  EventSystem::Install();
  Audio::Install();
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

// The frame rate the options asked for, 60 until they are read.
int TargetFrameRate() { return Screen::TargetFrameRate() > 0 ? Screen::TargetFrameRate() : 60; }
