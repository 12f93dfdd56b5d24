/*
 * Gives access to a handful of optional scene objects through their transforms. An accessor can
 * return null, so callers have to test the result before using it.
 */
#pragma once
// The reference points of a level, placed by the designer.
#include "platform/core/GameObject.h"

class VkSignificantPositions : public Component {
 public:
  Ref<GameObject> _left;
  Ref<GameObject> _right;
  Ref<GameObject> _top;
  Ref<GameObject> _center;
  Ref<GameObject> _distance;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Left", &VkSignificantPositions::_left);
    f.Field("Right", &VkSignificantPositions::_right);
    f.Field("Top", &VkSignificantPositions::_top);
    f.Field("Center", &VkSignificantPositions::_center);
    f.Field("Distance", &VkSignificantPositions::_distance);
  }

  // None when the point is not placed.
  Transform* Left() const { return Of(_left); }
  Transform* Right() const { return Of(_right); }
  Transform* Top() const { return Of(_top); }
  Transform* Center() const { return Of(_center); }
  Transform* Distance() const { return Of(_distance); }

 private:
  // Resolves the Ref on each call and stores no Transform pointer, so a point whose object has
  // been destroyed also comes out as null.
  static Transform* Of(const Ref<GameObject>& pObject) {
    GameObject* g = pObject.Get();
    return g ? &g->GetTransform() : nullptr;
  }
};
