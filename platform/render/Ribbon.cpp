/*
 * Turns a line of pixel points into a mesh, two vertices per point set half its width to either
 * side, and draws it untextured in one call.
 */
#include "platform/render/Ribbon.h"
#include "platform/render/DrawTape.h"

namespace {
// Cleared on each call but keeping their capacity, so calls must not overlap.
std::vector<SDL_Vertex> g_vertices;
std::vector<int> g_indices;
}  // namespace

void DrawRibbon(SDL_Renderer* r, const std::vector<RibbonPoint>& pts, bool loop) {
  size_t n = pts.size();
  if (n < 2 || !r) return;
  g_vertices.clear();
  g_indices.clear();
  for (size_t i = 0; i < n; ++i) {
    // An open end stands in for its missing neighbour, so its direction comes from one segment.
    size_t prev = i > 0 ? i - 1 : (loop ? n - 1 : i);
    size_t next = i + 1 < n ? i + 1 : (loop ? 0 : i);
    Vec2 dir = (pts[next].pixel - pts[prev].pixel).Normalized();
    // A zero direction would collapse the width to nothing.
    if (dir.SqrLength() == 0) dir = {1, 0};
    Vec2 normal{-dir.y, dir.x};
    Vec2 off = normal * (pts[i].width * 0.5f);
    SDL_Vertex a{{pts[i].pixel.x + off.x, pts[i].pixel.y + off.y}, pts[i].color, {0, 0}};
    SDL_Vertex b{{pts[i].pixel.x - off.x, pts[i].pixel.y - off.y}, pts[i].color, {0, 0}};
    g_vertices.push_back(a);
    g_vertices.push_back(b);
  }
  size_t segments = loop ? n : n - 1;
  for (size_t i = 0; i < segments; ++i) {
    int a = static_cast<int>(2 * i), b = a + 1;
    // With four looped points, segment 3 joins vertices 6, 7 to 0, 1.
    int c = static_cast<int>(2 * ((i + 1) % n)), d = c + 1;
    g_indices.insert(g_indices.end(), {a, b, c, b, d, c});
  }
  DrawCalls::RenderGeometry(r, nullptr, g_vertices.data(), static_cast<int>(g_vertices.size()), g_indices.data(),
                            static_cast<int>(g_indices.size()));
}
