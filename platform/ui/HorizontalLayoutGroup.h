#pragma once
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

class RectTransform;

// Lines up its active children left to right, centred on its own origin, Spacing apart.
// A child with a rectangle is as wide as it; others (sprites in the world) are CellWidth wide.
// The row is laid out in the late update when a child, its activity, width or place, or the spacing changed
// since the last layout, and at once by Layout().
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
  void LateUpdate() override;

 private:
  // What a child was laid out from: its rectangle is kept so that the check each frame looks for
  // no component; a component added or removed makes the row look again.
  struct Placed {
    const Transform* child;
    const GameObject* object;  // the child's, read without going through its transform first
    RectTransform* rect;       // null: none; valid while its anchor is alive
    std::shared_ptr<Anchor> rectAnchor;
    size_t components;
    bool active;
    float width, x;
  };
  bool Unchanged() const;
  std::vector<Placed> _placed;
  float _spacing = 0, _cellWidth = 0;
};
