#include "game/characters/look/VkShadow.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflect.h"

// Under the parent's origin on the ground line, level. The placement follows from the parents'
// poses alone, so while no transform up the chain (its own included) was written since the last
// one it would land where it already is.
void VkShadow::LateUpdate() {
  Transform& t = GetTransform();
  if (!_placed.Changed(t)) return;
  if (const Transform* parent = t.Parent()) {
    // The parent's origin dropped to the ground, in the parent's space: its pose is composed once.
    Vec3 origin = parent->Position();
    Vec2 at = parent->InverseTransformPoint({origin.x, GROUND_HEIGHT});
    t.SetLocalPosition({at.x, at.y, 0});
    t.SetLocalRotation(0 - parent->Rotation());  // level, with no negative zero
  } else {
    t.SetLocalPosition({0, GROUND_HEIGHT, 0});
    t.SetLocalRotation(0);
  }
  _placed.Mark();
}

void VkScaledShadow::Awake() { _localScaleOrigin = GetTransform().LocalScale(); }

float VkScaledShadow::ScaleAt(float pAngle) const {
  if (pAngle <= 90) return _maxScale + (_minScale - _maxScale) * pAngle / 90;
  return _minScale + (_maxScale - _minScale) * (pAngle - 90) / 90;
}

void VkScaledShadow::LateUpdate() {
  VkShadow::LateUpdate();
  float scaleX = _maxScale;
  if (GameObject* target = _rotatingTarget.Get()) {
    Vec2 r = target->GetTransform().Right();
    float len = std::sqrt(r.x * r.x + r.y * r.y);
    if (len > 0) {
      float c = std::clamp(r.x / len, -1.0f, 1.0f);
      scaleX = ScaleAt(std::acos(c) * 180.0f / 3.14159265358979f);
    }
  }
  GetTransform().SetLocalScale({scaleX, _localScaleOrigin.y});
}

VK_REGISTER_TYPE(VkShadow);
VK_REGISTER_TYPE(VkScaledShadow);
