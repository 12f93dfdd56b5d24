#pragma once
// The immediate-mode debug pass (Dear ImGui over the SDL renderer), run after the canvases.
// It runs only in frames where something is subscribed.
#include <string_view>

#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace MorvinEngine::Utils {

// How a debug label is drawn.
struct MnGuiStyle {
  Color TextColor = Color::White();
  float FontSize = 13;  // pixels

  template <typename F> static void Describe(F& f) {
    f.Field("TextColor", &MnGuiStyle::TextColor);
    f.Field("FontSize", &MnGuiStyle::FontSize, {1, 1000});
  }
};

class MnGui {
 public:
  // Debug shapes in the world, drawn first (spheres and lines through the main camera).
  static Event<>& OnGizmos();
  // Labels over everything.
  static Event<>& OnGui();

  // Valid only inside the pass. Rectangles are in screen pixels from the top-left corner.
  static void Label(const Rect& pRect, std::string_view pText, const MnGuiStyle& pStyle);
  static Vec2 CalcSize(std::string_view pText, const MnGuiStyle& pStyle);  // in or outside the pass
  static void Sphere(Vec3 pWorld, float pRadius, Color pColor);
  static void Line(Vec3 pFrom, Vec3 pTo, Color pColor);
  static bool InPass();

  // Hooks the pass into the renderer (idempotent; done on the first subscription by the users).
  static void Install();
};

}  // namespace MorvinEngine::Utils
