#pragma once
// A flat sprite under a moving object, pinned to the ground line and kept level.
#include "game/core/settings/VkArenaGeometry.h"
#include "platform/core/ChangeWatch.h"
#include "platform/core/GameObject.h"

class VkShadow : public Component {
 public:
  static constexpr float GROUND_HEIGHT = VkArenaGeometry::SHADOW_Y;
  void LateUpdate() override;

 private:
  PoseWatch _placed;  // marked just after each placement
};

// A shadow that narrows as its target turns from level to upright.
class VkScaledShadow : public VkShadow {
 public:
  Ref<GameObject> _rotatingTarget;
  float _minScale = 0;
  float _maxScale = 1;

  template <typename F> static void Describe(F& f) {
    VkShadow::Describe(f);
    f.Field("RotatingTarget", &VkScaledShadow::_rotatingTarget);
    f.Field("MinScale", &VkScaledShadow::_minScale, {0, 10});
    f.Field("MaxScale", &VkScaledShadow::_maxScale, {0, 10});
  }

  void Awake() override;
  void LateUpdate() override;
  // The x scale for an angle, in degrees from 0 to 180, between the target's right and the world's.
  float ScaleAt(float pAngle) const;

 private:
  Vec2 _localScaleOrigin{1, 1};
};
