/*
 * Asks the X server itself for a window's attributes, through the display and window handles SDL
 * holds.
 */
#include "platform/render/ShownSize.h"

#include <SDL.h>
#include <SDL_syswm.h>

bool ShownWindowSize(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  // libX11 is already loaded by SDL; looked up rather than linked.
  using GetAttributes = Status (*)(Display*, ::Window, XWindowAttributes*);
  // The lookup runs once, on the first call that gets this far; its result, a null included, is
  // kept for the rest of the run.
  static GetAttributes get = [] {
    void* x11 = SDL_LoadObject("libX11.so.6");
    return x11 ? reinterpret_cast<GetAttributes>(SDL_LoadFunction(x11, "XGetWindowAttributes")) : nullptr;
  }();
  XWindowAttributes a;
  if (!get || !get(info.info.x11.display, info.info.x11.window, &a)) return false;
  width = a.width, height = a.height;
  return width > 0 && height > 0;
#else
  (void)window, (void)width, (void)height;
  return false;
#endif
}
