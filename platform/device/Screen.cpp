/*
 * Passes screen queries and settings on to the window, the renderer and SDL, and paces the frame
 * loop. The sleep and cursor setters store their value first and touch SDL only once its video
 * part is running, so the getters answer correctly either way.
 */
#include "platform/device/Screen.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace {
// A world reset restores these three settings; resolution and full screen keep their values.
const WorldReset::On kReset([] {
  Screen::SetSleepTimeout(SleepTimeout::SystemSetting);
  Screen::SetCursorVisible(true);
  Screen::SetTargetFrameRate(-1);
});
}  // namespace

int Screen::Width() { return Renderer::Width(); }
int Screen::Height() { return Renderer::Height(); }

float Screen::Dpi() {
  if (!Window::IsOpen()) return 0;
  float ddpi = 0;
  int display = SDL_GetWindowDisplayIndex(Window::Sdl());
  if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) return 0;
  return ddpi > 0 ? ddpi : 0;
}

Rect Screen::SafeArea() { return {0, 0, static_cast<float>(Width()), static_cast<float>(Height())}; }

void Screen::SetSleepTimeout(int value) {
  _sleepTimeout = value;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  // A number of seconds is treated like SystemSetting here: NeverSleep alone turns the screen
  // saver off.
  if (value == SleepTimeout::NeverSleep) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
}

void Screen::SetCursorVisible(bool visible) {
  _cursorVisible = visible;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void Screen::WaitForNextFrame() {
  using clock = std::chrono::steady_clock;
  // The deadline lives across calls and advances by whole periods, so a sleep that overshoots
  // shortens the next one instead of adding up.
  static clock::time_point next = clock::now();
  if (Engine::Options().virtualClock || _targetFrameRate <= 0) {
    // Kept current while pacing is off, so switching it on does not start with a backlog.
    next = clock::now();
    return;
  }
  auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / _targetFrameRate));
  next += period;
  auto now = clock::now();
  // At 50 frames per second the period is 20 ms: up to 80 ms of delay is made up by frames that do
  // not sleep, and beyond that the schedule restarts from now.
  if (next > now) std::this_thread::sleep_until(next);
  else if (now - next > period * 4) next = now;  // far behind: do not rush to catch up
}

bool Screen::FullScreen() { return Window::Fullscreen(); }
void Screen::SetFullScreen(bool fullscreen) { Window::SetFullscreen(fullscreen); }

void Screen::SetResolution(int width, int height, bool fullscreen) {
  if (Window::IsOpen()) {
    Window::Resize(width, height);
    Window::SetFullscreen(fullscreen);
  } else {
    Renderer::SetOffscreenSize(width, height);
  }
}
