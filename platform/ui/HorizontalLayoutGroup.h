#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

// Lines up its active children left to right, centred on its own origin, Spacing apart.
// A child with a rectangle is as wide as it; others (sprites in the world) are CellWidth wide.
// The row is laid out in the late update, and at once by Layout().
class HorizontalLayoutGroup : public Component {
 public:
  float Spacing = 0;
  float CellWidth = 1;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Spacing", &HorizontalLayoutGroup::Spacing);
    f.Field("CellWidth", &HorizontalLayoutGroup::CellWidth);
  }

  void Layout();
  void LateUpdate() override { Layout(); }
};
