#include "game/characters/look/VkShadow.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflect.h"

// Under the parent's origin on the ground line, level. The parent's pose is read once: its world
// position costs a walk up the hierarchy.
void VkShadow::LateUpdate() {
  Transform& t = GetTransform();
  Transform* parent = t.Parent();
  if (!parent) {
    t.SetLocalPosition({0, GROUND_HEIGHT, 0});
    t.SetLocalRotation(0);
    return;
  }
  Vec3 p = parent->Position();
  float rotation = parent->Rotation();
  Vec2 s = parent->LossyScale();
  // The drop to the ground in the parent's axes.
  float drop = GROUND_HEIGHT - p.y, r = -rotation * kDeg2Rad, c = std::cos(r), n = std::sin(r);
  Vec2 local{-drop * n, drop * c};
  t.SetLocalPosition({s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, 0});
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
