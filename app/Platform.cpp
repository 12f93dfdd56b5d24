// Starts and stops the platform services the game runs on.
#include "app/AppOptions.h"

#include <SDL_image.h>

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

bool SaveScreenshot(const std::string& path) {
  FrameImage frame;
  if (!Renderer::ReadPixels(frame) || frame.width <= 0) {
    Log::Error("No frame to save as " + path);
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(frame.rgba.data(), frame.width, frame.height, 32,
                                                            frame.width * 4, SDL_PIXELFORMAT_ABGR8888);
  bool ok = surface && IMG_SavePNG(surface, path.c_str()) == 0;
  if (surface) SDL_FreeSurface(surface);
  if (!ok) Log::Error("Could not write " + path + ": " + SDL_GetError());
  return ok;
}
