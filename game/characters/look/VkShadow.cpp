#include "game/characters/look/VkShadow.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflect.h"

namespace {
// A turn as the transform makes it, so that the pose below comes out the same to the bit.
Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

// Under the parent's origin on the ground line, level. This is the parent's origin moved down to
// the ground and brought into the parent's space, worked out from one read of the parent's pose.
void VkShadow::LateUpdate() {
  Transform& t = GetTransform();
  Transform* parent = t.Parent();
  if (!parent) {
    t.SetLocalPosition({0, GROUND_HEIGHT, 0});
    t.SetLocalRotation(0);
    return;
  }
  Vec3 origin = parent->Position();
  float rotation = parent->Rotation();
  Vec2 scale = parent->LossyScale();
  // The parent's origin plus a turned zero offset: the sum only differs when a coordinate is a zero.
  Vec2 under = origin.XY();
  if (origin.x == 0 || origin.y == 0) under = under + Rotate({0.0f * scale.x, 0.0f * scale.y}, rotation);
  float z = origin.z + 0.0f;
  Vec2 v = Rotate(Vec2{under.x, GROUND_HEIGHT} - origin.XY(), -rotation);
  t.SetLocalPosition({scale.x != 0 ? v.x / scale.x : 0, scale.y != 0 ? v.y / scale.y : 0, z - origin.z});
  t.SetLocalRotation(0 - rotation);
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
