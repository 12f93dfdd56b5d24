/*
 * Each update advances an angle and sets the object on a circle round the position it started
 * from.
 */
#include "platform/render/Orbit.h"

#include <cmath>

#include "platform/core/Time.h"

VK_REGISTER_TYPE(Orbit);

void Orbit::Start() {
  _centre = GetTransform().Position();
  _angle = 0;
}

void Orbit::Update() {
  _angle += DegreesPerSecond * Time::DeltaTime() * kDeg2Rad;
  GetTransform().SetPosition(_centre + Vec3{std::cos(_angle) * Radius, std::sin(_angle) * Radius, 0});
}
