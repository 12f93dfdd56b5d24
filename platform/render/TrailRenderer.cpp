/*
 * Records where an object has been and draws it as a ribbon that ages by game time. LateUpdate
 * drops old points and adds or moves the newest one; Draw renders the points at once, while Keep
 * copies them with a Look onto a tape for DrawKept. Both ways end in DrawPoints, which shares one
 * scratch ribbon among all trails.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Time.h"
#include "platform/render/DrawTape.h"
#include "platform/render/Ribbon.h"

VK_REGISTER_TYPE(TrailRenderer);

namespace {
// Adding 0.5 rounds to the nearest: 0.5 gives 128, and 1 stays 255.
inline Uint8 Byte(float f) { return static_cast<Uint8>(Mathf::Clamp01(f) * 255.0f + 0.5f); }
std::vector<RibbonPoint> g_ribbon;
}  // namespace

void TrailRenderer::Clear() { _points.clear(); }

void TrailRenderer::Awake() {
  // At most a point a frame lives Time seconds, with the head beside it.
  float frames = std::clamp(Time * 60.0f + 2.0f, 8.0f, 512.0f);
  _points.reserve(static_cast<size_t>(frames));
}

void TrailRenderer::LateUpdate() {
  // The member Time hides the class of that name, hence the leading colons.
  double now = ::Time::GameTime();
  while (!_points.empty() && now - _points.front().time > Time) _points.erase(_points.begin());
  if (!Emitting) return;
  Vec3 p = GetTransform().Position();
  size_t n = _points.size();
  // The last point is a moving head, so the distance is measured from the one before it. With 0.05
  // and steps of 0.02 from 0, the head goes to 0.02 and 0.04, then 0.06 is added and 0.04 stays
  // put.
  if (n >= 2 && (Vec2::Distance(_points[n - 2].position.XY(), p.XY()) < MinVertexDistance)) {
    _points.back() = {p, now};  // the head follows the object
    return;
  }
  // At rest the older points expire and this one is refreshed, leaving a single point, which is
  // not drawn.
  if (n >= 1 && _points.back().position == p) {
    _points.back().time = now;
    return;
  }
  _points.push_back({p, now});
}

TrailRenderer::Look TrailRenderer::LookNow() const {
  return {::Time::GameTime(), StartColor, EndColor, StartWidth, EndWidth, Time, static_cast<uint32_t>(_points.size())};
}

void TrailRenderer::Draw(const RenderView& view) {
  if (_points.size() < 2 || Time <= 0) return;
  DrawPoints(LookNow(), _points.data(), view);
}

bool TrailRenderer::Keep(DrawTape& tape) const {
  if (_points.size() < 2 || Time <= 0) return true;
  tape.BeginPlace(GetTransform().Position().z);
  Look* look = tape.Keep<Look, &DrawKept>(_points.size() * sizeof(Point));
  *look = LookNow();
  std::memcpy(DrawTape::Extra<Point>(look), _points.data(), _points.size() * sizeof(Point));
  return true;
}

void TrailRenderer::DrawKept(const Look& look, const RenderView& view) {
  DrawPoints(look, DrawTape::Extra<Point>(&look), view);
}

void TrailRenderer::DrawPoints(const Look& look, const Point* points, const RenderView& view) {
  g_ribbon.clear();
  for (size_t i = look.count; i-- > 0;) {
    const Point& q = points[i];
    Vec2 px;
    float ppu;
    if (!view.Project(q.position, px, ppu)) continue;
    // Age as a share of the lifetime: 0.25 s old out of 1 s gives 0.25, so widths 0.2 to 0 yield
    // 0.15. Draw and Keep turn away a Time of 0, which would divide by zero here.
    float t = Mathf::Clamp01(static_cast<float>((look.now - q.time) / look.time));
    Color c = Color::Lerp(look.start, look.end, t);
    g_ribbon.push_back({px,
                        Mathf::LerpUnclamped(look.startWidth, look.endWidth, t) * ppu,
                        {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}});
  }
  DrawRibbon(view.renderer, g_ribbon, false);
}
