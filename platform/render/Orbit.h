#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

// Moves its object round a circle about where it started (demo and test scenes: trails, cameras).
class Orbit : public Component {
 public:
  float Radius = 1;
  float DegreesPerSecond = 90;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Radius", &Orbit::Radius, {0, 1000});
    f.Field("DegreesPerSecond", &Orbit::DegreesPerSecond, {-3600, 3600});
  }

  void Start() override;
  void Update() override;

 private:
  Vec3 _centre{};
  float _angle = 0;
};
