#pragma once
#include <SDL.h>

#include <vector>

#include "platform/core/Math.h"

// A strip of quads along points in target pixels, each point with its own width and colour.
struct RibbonPoint {
  Vec2 pixel;
  float width;
  SDL_Color color;
};
void DrawRibbon(SDL_Renderer* renderer, const std::vector<RibbonPoint>& points, bool loop);
