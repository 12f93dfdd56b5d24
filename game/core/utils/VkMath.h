#pragma once
#include "platform/core/Math.h"

class VkMath {
 public:
  // Circles that only touch overlap too.
  static bool CircleIntersects(Vec2 pPos1, Vec2 pPos2, float pRadius1, float pRadius2) {
    return CircleIntersects(pPos1.x, pPos1.y, pPos2.x, pPos2.y, pRadius1, pRadius2);
  }
  static bool CircleIntersects(float pX1, float pY1, float x2, float pY2, float pRadius1, float pRadius2) {
    float dx = pX1 - x2, dy = pY1 - pY2, r = pRadius1 + pRadius2;
    return dx * dx + dy * dy <= r * r;
  }
  // Which side of the line through pOrigin along pDirection pPos1 lies on: 1 (on the line too) or -1.
  static float SideSign(Vec2 pPos1, Vec2 pOrigin, Vec2 pDirection) {
    Vec2 d = (pOrigin + pDirection) - pOrigin;
    float c = (pPos1.x - pOrigin.x) * d.y - (pPos1.y - pOrigin.y) * d.x;
    return c >= 0 ? 1.0f : -1.0f;
  }
};
