#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

// The rectangle of a UI object inside its parent's rectangle. UI world space is screen pixels,
// (0, 0) at the bottom-left: a canvas puts its root at the screen centre, scaled by its scale factor.
//
// The object's transform keeps the pivot's position. Each layout pass writes the local position from
// the anchors and AnchoredPosition; when code moved the transform since the last pass, AnchoredPosition
// is taken from the transform instead, so either can be moved.
class RectTransform : public Component {
 public:
  Vec2 AnchorMin{0.5f, 0.5f};
  Vec2 AnchorMax{0.5f, 0.5f};
  Vec2 Pivot{0.5f, 0.5f};
  Vec2 SizeDelta{100, 100};
  Vec2 AnchoredPosition{0, 0};  // of the pivot, from the anchors' reference point

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("AnchorMin", &RectTransform::AnchorMin);
    f.Field("AnchorMax", &RectTransform::AnchorMax);
    f.Field("Pivot", &RectTransform::Pivot);
    f.Field("SizeDelta", &RectTransform::SizeDelta);
    f.Field("AnchoredPosition", &RectTransform::AnchoredPosition);
  }

  // The rectangle of an object (added when missing).
  static RectTransform* Of(GameObject* object);
  // The nearest ancestor's rectangle, or null.
  RectTransform* ParentRect() const;

  // Size in the object's own (unscaled) units.
  Vec2 Size() const;
  // The rectangle in local units around the pivot: x = -Pivot.x * width.
  Rect GetRect() const;
  // The rectangle on screen in pixels, lossy scale applied, before the turn: graphics draw and hit-test
  // it turned about the pivot by the transform's rotation.
  Rect WorldRect() const;
  bool ContainsScreenPoint(Vec2 screen) const { return WorldRect().Contains(screen); }

  // Stretches to the parent: anchors 0..1, no size delta, centred.
  void Stretch();
  // Sets the size along x (0) or y (1) whatever the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // Writes the transform's local position from the anchors (see above); for the object and its parents.
  void Layout() const;
  // Lays out a whole hierarchy, parents first.
  static void LayoutTree(GameObject* root);

 private:
  mutable Vec2 _written{};
  mutable bool _hasWritten = false;
};
