#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

class RectTransform;

// Lines up its active children left to right, centred on its own origin, Spacing apart.
// A child with a rectangle is as wide as it; others (sprites in the world) are CellWidth wide.
// The row is laid out in the late update when a child, its activity, or an active child's width, pivot or
// place, or the spacing changed since the last layout, and at once by Layout().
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
  // What a child was laid out from, looked at again only when the world's structure moved.
  struct Placed {
    const Transform* child;
    const GameObject* object;  // the child's, read without going through its transform first
    RectTransform* rect;       // null: none; valid while its anchor is alive
    std::shared_ptr<Anchor> rectAnchor;
    size_t components;
    bool active;
  };
  // What the check each frame reads while the structure holds, one small entry per active child: where
  // an inactive child is plays no part.
  struct Watched {
    const Transform* child;
    const RectTransform* rect;
    float x;             // the child's local x after the layout
    float width, pivot;  // of its rectangle, or the cell width
  };
  bool StructureUnchanged() const;
  bool Unchanged();
  // What the check each frame reads sits on one line with the fields, ahead of what it seldom reads.
  float _spacing = 0, _cellWidth = 0;
  uint64_t _structure = UINT64_MAX;  // the children stamp they were last seen at
  std::vector<Watched> _watched;
  std::vector<Placed> _placed;
};
