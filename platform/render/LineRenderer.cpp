#include "platform/render/LineRenderer.h"

#include "platform/render/Ribbon.h"

VK_REGISTER_TYPE(LineRenderer);

namespace {
inline Uint8 Byte(float f) { return static_cast<Uint8>(Mathf::Clamp01(f) * 255.0f + 0.5f); }
std::vector<RibbonPoint> g_line;
}  // namespace

void LineRenderer::Draw(const RenderView& view) {
  if (Positions.size() < 2 || Color.a <= 0) return;
  SDL_Color c{Byte(Color.r), Byte(Color.g), Byte(Color.b), Byte(Color.a)};
  const Transform& t = GetTransform();
  g_line.clear();
  for (const Vec3& p : Positions) {
    Vec3 w = UseWorldSpace ? p : Vec3(t.TransformPoint(p.XY()), t.Position().z + p.z);
    Vec2 px;
    float ppu;
    if (!view.Project(w, px, ppu)) continue;
    g_line.push_back({px, Width * ppu, c});
  }
  DrawRibbon(view.renderer, g_line, Loop);
}
