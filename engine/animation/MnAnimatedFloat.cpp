/*
 * Supplies the float arithmetic of a tween: its length from the speed, and the value at each step.
 */
#include "engine/animation/MnAnimatedFloat.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Math.h"

namespace MorvinEngine::Animation {

float MnAnimatedFloat::GetDuration(float pFrom, float pTo) {
  if (Speed <= 0) {
    Log::Warning("MnAnimatedFloat on " + GetGameObject()->name + ": Speed must be positive; the value is set at once");
    return 0;
  }
  return std::fabs(pTo - pFrom) / Speed;
}

float MnAnimatedFloat::Lerp(float pFrom, float pTo, float pTime, float pDuration) {
  // With 0.5 of 2 seconds remaining f is 0.75, so 0 to 10 gives 7.5.
  float f = pDuration > 0 ? Mathf::Clamp01(1 - pTime / pDuration) : 1.0f;
  return pFrom + (pTo - pFrom) * f;
}

VK_REGISTER_TYPE_AS(MnAnimatedFloat, "MnAnimatedFloat");

}  // namespace MorvinEngine::Animation
