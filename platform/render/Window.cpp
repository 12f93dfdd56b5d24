#include "platform/render/Window.h"

#include <SDL.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShownSize.h"

namespace {
SDL_Window* g_window = nullptr;
int g_shownW = 0, g_shownH = 0;  // 0: as SDL has it

// The size the display server really shows: without a window manager a fullscreen request is not
// honoured, yet SDL takes the window for the display's size. The renderer draws and the UI lays out
// for the shown size, and the mouse is read against it.
void Settle() {
  g_shownW = g_shownH = 0;
  if (g_window && !ShownWindowSize(g_window, g_shownW, g_shownH)) g_shownW = g_shownH = 0;
  Renderer::SetShownSize(g_shownW, g_shownH);
}
}  // namespace

Window& Window::Get() {
  static Window w;
  return w;
}

bool Window::Open(const WindowOptions& o) {
  if (g_window) return true;
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // the input service makes the mouse finger 0 itself
  // The software renderer's window surface goes straight to the display; through OpenGL it costs a
  // full-window upload each frame (llvmpipe without a graphics card). The environment can still say otherwise.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("Window: cannot start the video: ") + SDL_GetError());
    return false;
  }
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.Resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  g_window =
      SDL_CreateWindow(o.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.Width, o.Height, flags);
  if (!g_window) {
    Log::Error(std::string("Window: cannot open: ") + SDL_GetError());
    return false;
  }
  Renderer::Install();
  Renderer::AttachWindow(g_window);
  Settle();
  return true;
}

void Window::Close() {
  if (!g_window) return;
  Renderer::AttachWindow(nullptr);
  SDL_DestroyWindow(g_window);
  g_window = nullptr;
  Settle();
}

bool Window::IsOpen() { return g_window != nullptr; }
SDL_Window* Window::Sdl() { return g_window; }

void Window::SetTitle(const std::string& title) {
  if (g_window) SDL_SetWindowTitle(g_window, title.c_str());
}

bool Window::Fullscreen() { return g_window && (SDL_GetWindowFlags(g_window) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::SetFullscreen(bool fullscreen) {
  if (!g_window || fullscreen == Fullscreen()) return;
  SDL_SetWindowFullscreen(g_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  Settle();
}

void Window::Resize(int width, int height) {
  if (g_window && width > 0 && height > 0) SDL_SetWindowSize(g_window, width, height);
  Settle();
}

void Window::ShownSize(int& width, int& height) {
  width = height = 0;
  if (!g_window) return;
  if (g_shownW > 0) width = g_shownW, height = g_shownH;
  else SDL_GetWindowSize(g_window, &width, &height);
}

void Window::PollEvents(void (*pFeed)(const SDL_Event&)) {
  if (!g_window) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    OnSdlEvent.Invoke(e);
    if (e.type == SDL_QUIT) {
      Engine::RequestQuit();
      continue;
    }
    if (e.type == SDL_WINDOWEVENT) Settle();
    if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
    if (pFeed) pFeed(e);
  }
}
