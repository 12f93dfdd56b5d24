#pragma once
// Spins about the view axis, counter-clockwise for a positive speed: arena props, and the
// dodgeball's ball in flight.
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

class VkRotatingObject : public Component {
 public:
  float Speed = 30;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Speed", &VkRotatingObject::Speed, {-3600, 3600});
  }

  void Update() override;
  void Stop();
};
