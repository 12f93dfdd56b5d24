/*
 * Holds the closed-form paths of the three projectile kinds and the solvers for the two that aim
 * at a target. A solver first lets the base class record the start, then Prepare measures the way
 * to the target and settles the apex, and a branch on the height difference finds the launch
 * values. Store writes them to the fields that ComputePosition reads through Along.
 * ComputeParameters must therefore run before positions are asked for, and again when the target
 * moves.
 */
#include <cmath>

#include "engine/physics/MnPredictableProjectile.h"
#include "engine/physics/MnProjectile.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics2D.h"

namespace MorvinEngine::Physics {

Vec3 MnProjectile::ComputePosition(float t) {
  const Vec3 s = _initialPosition;
  // Degrees to radians: 45 becomes about 0.785. The cosine scales both horizontal axes and the
  // sine the vertical one, so at 90 degrees the object goes straight up.
  const float a = Angle * 0.017453292f;
  return {s.x + std::cos(a) * t * InitialSpeed.x, s.y + InitialSpeed.y * std::sin(a) * t - 0.5f * Gravity * t * t,
          s.z + std::cos(a) * t * InitialSpeed.z};
}

namespace {
// The solved split of a launch velocity.
struct Arc {
  double angle = 0, sx = 0, sy = 0, gravity = 0, time = 0;
  bool ok = true;
};

// Start, target, range and apex shared by both kinds; false when no arc can be drawn.
struct Setup {
  double range = 0, offset = 0, h = 0;
  Vec3 direction{};
};
// Ensures an apex above both the start and the target, which keeps the square roots in the solvers
// real. A target 2 up with height 1 gets an apex of 2.0001.
Setup Prepare(Vec3 s, Vec3 p, float height, Component* owner) {
  Setup u;
  u.offset = static_cast<double>(p.y) - s.y;
  Vec3 d{p.x - s.x, 0, p.z - s.z};
  u.range = d.Length();
  u.direction = u.range > 0 ? Vec3{static_cast<float>(d.x / u.range), 0, static_cast<float>(d.z / u.range)} : Vec3{};
  u.h = u.offset < height ? static_cast<double>(height) : u.offset + 0.0001;
  if (u.h <= 0) {
    // A negative apex cannot rise from the start: the arc peaks just above it.
    Log::Warning("Projectile on " + owner->GetGameObject()->name + ": the apex is below the start; it is raised to it");
    u.h = 0.0001;
  }
  return u;
}
// A target straight above or below has no horizontal range, so the angle becomes vertical instead
// of dividing by zero.
double AngleFor(double numerator, double range) { return range > 1e-9 ? std::atan(numerator / range) : kPi / 2; }
double SpeedX(double range, double angle, double T) {
  double c = std::cos(angle) * T;
  // For a vertical launch the cosine is almost zero, and the quotient would blow up; the
  // horizontal speed is then 0.
  return std::fabs(c) > 1e-12 ? range / c : 0.0;
}

void Store(const Arc& arc, float& angle, Vec2& speed, double& gravity) {
  angle = static_cast<float>(arc.angle);
  speed = {static_cast<float>(arc.sx), static_cast<float>(arc.sy)};
  gravity = arc.gravity;
}

// Multiplies the speeds by the cosine and sine that the solvers divided by, so the range is
// covered evenly over the flight time.
Vec3 Along(Vec3 s, Vec3 dir, float angle, Vec2 speed, float g, float t) {
  float horizontal = speed.x * std::cos(angle) * t;
  return {s.x + dir.x * horizontal, s.y + (speed.y * std::sin(angle) * t - 0.5f * g * t * t), s.z + dir.z * horizontal};
}
}  // namespace

Vec3 MnTargetedProjectile::Target() const {
  if (GameObject* g = TargetTransform.Get()) return g->GetTransform().Position();
  return TargetPosition;
}

Vec3 MnTargetedProjectile::ComputePosition(float t) {
  return Along(_initialPosition, _direction, _angle, _initialSpeed, _gravity, t);
}

void MnPredictableProjectile::ComputeParameters() {
  // Sets _initialPosition, which Prepare needs on the next line.
  MnProjectileBase::ComputeParameters();
  Setup u = Prepare(_initialPosition, Target(), Height, this);
  _offsetHeight = static_cast<float>(u.offset);
  _direction = u.direction;
  _range = static_cast<float>(u.range);
  const double a = u.offset, h = u.h, R = u.range, T = TimeOfFlight;
  Arc arc;
  if (!(T > 0)) {
    Log::Warning("MnPredictableProjectile on " + GetGameObject()->name +
                 ": the time of flight must be positive; it stays put");
    // The speeds and gravity stay 0, so ComputePosition gives the start for any time.
    arc.angle = kPi / 4;
  } else if (a == 0) {
    arc.angle = AngleFor(4 * h, R);
    arc.sx = SpeedX(R, arc.angle, T);
    arc.gravity = 8 * h / (T * T);
    arc.sy = arc.gravity * T / (2 * std::sin(arc.angle));
  } else if (a > 0) {
    arc.angle = AngleFor(2 * (h + std::sqrt(h * (h - a))), R);
    arc.sx = SpeedX(R, arc.angle, T);
    // Chosen so that the rise to h and the fall to a together take T. With h 4, a 3 and T 3,
    // gravity is 2 and the upward speed (3 + 9) / 3 = 4, which peaks at 4 and is back at 3 after 3
    // s.
    arc.gravity = (2 / (T * T)) * (2 * h - a + 2 * std::sqrt(h * h - h * a));
    arc.sy = (a + 0.5 * arc.gravity * T * T) / (std::sin(arc.angle) * T);
  } else {
    arc.gravity = (4 * (h + std::sqrt(h * h - a * h)) - 2 * a) / (T * T);
    arc.angle = AngleFor(2 * (h - a) + std::sqrt(2 * arc.gravity * (h - a)) + std::sqrt(2 * h / arc.gravity), R);
    arc.sx = SpeedX(R, arc.angle, T);
    arc.sy = (a + 0.5 * arc.gravity * T * T) / (std::sin(arc.angle) * T);
  }
  double g;
  Store(arc, _angle, _initialSpeed, g);
  _gravity = static_cast<float>(g);
}

void MnPredictableProjectileWithGravity::ComputeParameters() {
  MnProjectileBase::ComputeParameters();
  Setup u = Prepare(_initialPosition, Target(), Height, this);
  _offsetHeight = static_cast<float>(u.offset);
  _direction = u.direction;
  _range = static_cast<float>(u.range);
  const double a = u.offset, h = u.h, R = u.range;
  // Only the strength counts, as the path subtracts gravity: -10 with a scale of 2 gives 20.
  const double g = std::fabs(static_cast<double>(::Physics2D::Gravity().y) * GravityScale);
  _gravity = static_cast<float>(g);
  Arc arc;
  if (!(g > 0)) {
    Log::Warning("MnPredictableProjectileWithGravity on " + GetGameObject()->name +
                 ": no gravity to fall by; it stays put");
    arc.angle = kPi / 4;
  } else if (a == 0) {
    arc.angle = AngleFor(4 * h, R);
    arc.time = std::sqrt(8 * h / g);
    arc.sx = SpeedX(R, arc.angle, arc.time);
    arc.sy = arc.time * g / (2 * std::sin(arc.angle));
  } else if (a > 0) {
    arc.angle = AngleFor(2 * (h + std::sqrt(h * (h - a))), R);
    // The same relation solved for time: h 4, a 3 and gravity 2 give the square root of 9, so 3 s.
    arc.time = std::sqrt((2 / g) * (2 * h - a + 2 * std::sqrt(h * h - h * a)));
    arc.sx = SpeedX(R, arc.angle, arc.time);
    arc.sy = (a + 0.5 * g * arc.time * arc.time) / (std::sin(arc.angle) * arc.time);
  } else {
    arc.time = std::sqrt((4 * (h + std::sqrt(h * h - a * h)) - 2 * a) / g);
    arc.angle = AngleFor(2 * (h - a) + std::sqrt(2 * g * (h - a)) + std::sqrt(2 * h / g), R);
    arc.sx = SpeedX(R, arc.angle, arc.time);
    arc.sy = (a + 0.5 * g * arc.time * arc.time) / (std::sin(arc.angle) * arc.time);
  }
  double unused;
  // arc.gravity is not filled in by this solver; _gravity was set from the world's gravity above.
  Store(arc, _angle, _initialSpeed, unused);
  _timeOfFlight = static_cast<float>(arc.time);
}

VK_REGISTER_TYPE_AS(MnProjectile, "MnProjectile");
VK_REGISTER_TYPE_AS(MnPredictableProjectile, "MnPredictableProjectile");
VK_REGISTER_TYPE_AS(MnPredictableProjectileWithGravity, "MnPredictableProjectileWithGravity");

}  // namespace MorvinEngine::Physics
