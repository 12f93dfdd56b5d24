/*
 * Draws a polyline as a ribbon, at once through Draw or later from a tape through Keep and
 * DrawKept. Both ways turn the points into world space first and end in DrawPoints, which projects
 * them for DrawRibbon.
 */
#include "platform/render/LineRenderer.h"

#include "platform/render/DrawTape.h"
#include "platform/render/Ribbon.h"

VK_REGISTER_TYPE(LineRenderer);

namespace {
inline Uint8 Byte(float f) { return static_cast<Uint8>(Mathf::Clamp01(f) * 255.0f + 0.5f); }
std::vector<RibbonPoint> g_line;
std::vector<Vec3> g_world;
}  // namespace

void LineRenderer::WorldPoints(Vec3* out) const {
  const Transform& t = GetTransform();
  for (const Vec3& p : Positions) *out++ = UseWorldSpace ? p : Vec3(t.TransformPoint(p.XY()), t.Position().z + p.z);
}

void LineRenderer::Draw(const RenderView& view) {
  if (Positions.size() < 2 || Color.a <= 0) return;
  g_world.resize(Positions.size());
  WorldPoints(g_world.data());
  DrawPoints({Color, Width, Loop, static_cast<uint32_t>(Positions.size())}, g_world.data(), view);
}

bool LineRenderer::Keep(DrawTape& tape) const {
  if (Positions.size() < 2 || Color.a <= 0) return true;
  tape.BeginPlace(GetTransform().Position().z);
  // The world points lie right behind the look in one block, so playing the tape reads neither the
  // component nor its transform.
  Look* look = tape.Keep<Look, &DrawKept>(Positions.size() * sizeof(Vec3));
  *look = {Color, Width, Loop, static_cast<uint32_t>(Positions.size())};
  WorldPoints(DrawTape::Extra<Vec3>(look));
  return true;
}

void LineRenderer::DrawKept(const Look& look, const RenderView& view) {
  DrawPoints(look, DrawTape::Extra<Vec3>(&look), view);
}

void LineRenderer::DrawPoints(const Look& look, const Vec3* points, const RenderView& view) {
  SDL_Color c{Byte(look.color.r), Byte(look.color.g), Byte(look.color.b), Byte(look.color.a)};
  g_line.clear();
  for (uint32_t i = 0; i < look.count; ++i) {
    Vec2 px;
    float ppu;
    // A point that does not project is left out, and the ribbon gets its neighbours side by side.
    if (!view.Project(points[i], px, ppu)) continue;
    g_line.push_back({px, look.width * ppu, c});
  }
  DrawRibbon(view.renderer, g_line, look.loop);
}
