#pragma once
#include "engine/animation/MnAnimatedValue.h"

namespace MorvinEngine::Animation {

// The float tween of screen and sound fades.
class MnAnimatedFloat : public MnAnimatedValue<float> {
 public:
  template <typename F> static void Describe(F& f) { MnAnimatedValue<float>::Describe(f); }
  // |to - from| / Speed; with no positive Speed the tween is immediate (logged).
  float GetDuration(float pFrom, float pTo) override;
  float Lerp(float pFrom, float pTo, float pTime, float pDuration) override;
};

}  // namespace MorvinEngine::Animation
