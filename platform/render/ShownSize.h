#pragma once
struct SDL_Window;

// The size the display server really gives a window, in its pixels. False when it cannot be asked
// (not X11). SDL takes a fullscreen window for the display's size even when no window manager made it so.
bool ShownWindowSize(SDL_Window* window, int& width, int& height);
