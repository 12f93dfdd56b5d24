#pragma once
#include <vector>

#include "platform/render/Renderer.h"

// A ribbon behind a moving object: points older than Time fade out; the width and colour go
// from the start values at the head to the end values at the tail.
class TrailRenderer : public RendererComponent {
 public:
  float Time = 1;  // seconds a point lives
  float StartWidth = 0.2f;
  float EndWidth = 0;
  Color StartColor = Color::White();
  Color EndColor = Color(1, 1, 1, 0);
  float MinVertexDistance = 0.05f;
  bool Emitting = true;

  template <typename F> static void Describe(F& f) {
    RendererComponent::Describe(f);
    f.Field("Time", &TrailRenderer::Time, {0, 60});
    f.Field("StartWidth", &TrailRenderer::StartWidth, {0, 100});
    f.Field("EndWidth", &TrailRenderer::EndWidth, {0, 100});
    f.Field("StartColor", &TrailRenderer::StartColor);
    f.Field("EndColor", &TrailRenderer::EndColor);
    f.Field("MinVertexDistance", &TrailRenderer::MinVertexDistance, {0, 100});
    f.Field("Emitting", &TrailRenderer::Emitting);
  }

  void Clear();
  int PositionCount() const { return static_cast<int>(_points.size()); }

  // Room for a trail's points at 60 frames a second, so that a trail first drawn in play allocates nothing.
  void Awake() override;
  void LateUpdate() override;
  void Draw(const RenderView& view) override;
  bool Keep(DrawTape& tape) const override;

 private:
  struct Point {
    Vec3 position;
    double time;
  };
  std::vector<Point> _points;  // oldest first
  struct Look {                // what drawing reads beyond the points (kept after it)
    double now;
    Color start, end;
    float startWidth, endWidth, time;
    uint32_t count;
  };
  Look LookNow() const;
  static void DrawKept(const Look& look, const RenderView& view);
  static void DrawPoints(const Look& look, const Point* points, const RenderView& view);
};
