#pragma once
#include <vector>

#include "platform/render/Renderer.h"

// A polyline of constant width through its points (world space, or local to the transform).
class LineRenderer : public RendererComponent {
 public:
  std::vector<Vec3> Positions;
  float Width = 0.1f;
  ::Color Color = ::Color::White();
  bool UseWorldSpace = true;
  bool Loop = false;

  template <typename F> static void Describe(F& f) {
    RendererComponent::Describe(f);
    f.Field("Positions", &LineRenderer::Positions);
    f.Field("Width", &LineRenderer::Width, {0, 100});
    f.Field("Color", &LineRenderer::Color);
    f.Field("UseWorldSpace", &LineRenderer::UseWorldSpace);
    f.Field("Loop", &LineRenderer::Loop);
  }

  int PositionCount() const { return static_cast<int>(Positions.size()); }
  void SetPositionCount(int n) { Positions.resize(n > 0 ? n : 0); }
  void SetPosition(int i, Vec3 p) {
    if (i >= 0 && i < PositionCount()) Positions[i] = p;
  }
  Vec3 GetPosition(int i) const { return i >= 0 && i < PositionCount() ? Positions[i] : Vec3{}; }

  void Draw(const RenderView& view) override;
  bool Keep(DrawTape& tape) const override;

 private:
  struct Look {  // what drawing reads beyond the points in world space (kept after it)
    ::Color color;
    float width;
    bool loop;
    uint32_t count;
  };
  void WorldPoints(Vec3* out) const;
  static void DrawKept(const Look& look, const RenderView& view);
  static void DrawPoints(const Look& look, const Vec3* points, const RenderView& view);
};
