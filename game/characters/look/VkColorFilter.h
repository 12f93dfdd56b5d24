#pragma once
// A colour filter over the whole view of the camera on its object: while enabled, every pixel the
// camera drew is multiplied by the colour (white leaves the view as it is). Off by its enabled flag.
#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

class VkColorFilter : public RendererComponent {
 public:
  Color FilterColor = Color::White();

  template <typename F> static void Describe(F& f) {
    RendererComponent::Describe(f);
    f.Field("Color", &VkColorFilter::FilterColor);
  }

  // Drawn after everything else the camera draws: the last sorting layer, at the top order.
  void Awake() override;
  void Draw(const RenderView& pView) override;
};
