// Starts and stops the platform services the game runs on.
#include "app/AppOptions.h"

#include <SDL_image.h>

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/device/AtomicFile.h"
#include "platform/ui/EventSystem.h"

// The services are installed with or without a window; what differs is where frames are drawn. A
// window that will not open does not stop the start: drawing goes offscreen at the same size.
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

namespace {
// An SDL stream that appends what is written to a text, so that a PNG is made whole in memory.
SDL_RWops* StringWriter(std::string& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops* c) -> Sint64 { return static_cast<std::string*>(c->hidden.unknown.data1)->size(); };
  // The position is always the end of the text, so the offset is ignored and the length returned,
  // which also answers SDL_RWtell. A seek from the start fails with -1.
  rw->seek = [](SDL_RWops* c, Sint64, int whence) -> Sint64 {
    if (whence != RW_SEEK_END && whence != RW_SEEK_CUR) return SDL_SetError("a PNG in memory is written forward only");
    return static_cast<std::string*>(c->hidden.unknown.data1)->size();
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  // SDL expects the count of objects written, not of bytes: with size 4 and n 2, 8 bytes are added
  // and 2 is returned.
  rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
    static_cast<std::string*>(c->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
    return n;
  };
  rw->close = [](SDL_RWops* c) -> int {
    SDL_FreeRW(c);
    return 0;
  };
  return rw;
}
}  // namespace

bool SaveScreenshot(const std::string& path) {
  FrameImage frame;
  if (!Renderer::ReadPixels(frame) || frame.width <= 0) {
    Log::Error("No frame to save as " + path);
    return false;
  }
  // The surface borrows the pixels of frame without copying them, so frame must outlive it. A row
  // is 5120 bytes for a width of 1280.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(frame.rgba.data(), frame.width, frame.height, 32,
                                                            frame.width * 4, SDL_PIXELFORMAT_ABGR8888);
  std::string png;
  SDL_RWops* rw = surface ? StringWriter(png) : nullptr;
  // The 1 makes IMG_SavePNG_RW close the stream, which frees it, so nothing here does.
  bool ok = rw && IMG_SavePNG_RW(surface, rw, 1) == 0;
  std::string error = ok ? "" : SDL_GetError();
  if (surface) SDL_FreeSurface(surface);
  // The path is touched only once the whole PNG is in memory, so a failed encoding leaves a file
  // already there as it was.
  if (ok) ok = AtomicFile::Write(path, png, &error);
  if (!ok) Log::Error("Could not write the screenshot " + path + ": " + error);
  return ok;
}
