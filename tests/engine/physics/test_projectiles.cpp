/*
 * Checks the arcs of the predictable projectiles against their targets, heights and times, and
 * then the motion of launched objects frame by frame. ComputeParameters solves an arc from the
 * fields and ComputePosition evaluates it at a given time, so fields are set first, then solved,
 * then sampled. One kind takes the flight time and derives gravity, the other takes gravity and
 * derives the time, and both run through the cases in kArcs.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/physics/MnPredictableProjectile.h"
#include "engine/physics/MnProjectile.h"
#include "platform/physics/Physics2D.h"

using namespace MorvinEngine::Physics;

namespace {
// Highest point of a solved arc, sampled finely over its flight.
template <typename P> float Apex(P* p, float T) {
  // The start value lies below every height used here. With 4001 samples, both ends included, one
  // falls within T / 8000 of the peak, so the error is far below the 2e-3 tolerance.
  float top = -1e9f;
  for (int i = 0; i <= 4000; ++i) top = std::max(top, p->ComputePosition(T * i / 4000.0f).y);
  return top;
}
void ExpectNear(Vec3 a, Vec3 b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

struct ArcCase {
  const char* name;
  Vec3 target;
  float height;
  float apexAboveStart;  // the expected apex
};
// Starts are at y = 1. A target at y = 3 is 2 up, below its apex of 4, but one at y = 4 is 3 up
// and out of reach of a height of 1, so the apex ends just over 3.
const ArcCase kArcs[] = {
    {"level", {6, 1, 0}, 2, 2},
    {"above", {4, 3, 0}, 4, 4},
    {"below", {-5, -3, 0}, 1.5f, 1.5f},
    {"above the apex", {3, 4, 0}, 1, 3.0001f},  // the apex is raised to the target
};
}  // namespace

TEST(MnPredictableProjectile, ReachesItsTargetAtTheTimeOfFlightWithItsApexAtTheHeight) {
  Harness h;
  for (const auto& c : kArcs) {
    auto* go = GameObject::Create("Grenade");
    go->GetTransform().SetPosition(Vec3{0, 1, 0});
    auto* p = go->AddComponent<MnPredictableProjectile>();
    p->TargetPosition = c.target;
    p->Height = c.height;
    p->TimeOfFlight = 1.5f;
    p->ComputeParameters();
    SCOPED_TRACE(c.name);
    ExpectNear(p->ComputePosition(0), {0, 1, 0}, 1e-5f);
    ExpectNear(p->ComputePosition(1.5f), c.target, 1e-3f);
    EXPECT_NEAR(Apex(p, 1.5f) - 1, c.apexAboveStart, 2e-3f);
  }
}

TEST(MnPredictableProjectile, LevelTargetDerivesGravityAndTheGravityKindDerivesTime) {
  Harness h;
  auto* p = GameObject::Create("A")->AddComponent<MnPredictableProjectile>();
  p->TargetPosition = {4, 0, 0};
  p->Height = 2;
  p->TimeOfFlight = 2;
  p->ComputeParameters();
  // On level ground the fall from the apex takes half the flight, so h = g / 2 * (T / 2)^2 and g =
  // 8h / T^2, here 8 * 2 / 4 = 4.
  EXPECT_NEAR(p->Gravity(), 8 * 2 / 4.0f, 1e-4f);
  EXPECT_FLOAT_EQ(p->Range(), 4);

  Physics2D::SetGravity({0, -9.81f});
  for (const auto& c : kArcs) {
    auto* go = GameObject::Create("B");
    go->GetTransform().SetPosition(Vec3{0, 1, 0});
    auto* q = go->AddComponent<MnPredictableProjectileWithGravity>();
    q->TargetPosition = c.target;
    q->Height = c.height;
    q->GravityScale = 2;
    q->ComputeParameters();
    SCOPED_TRACE(c.name);
    float T = q->TimeOfFlight();
    // Only the level case has this closed form: with a height of 2 and an effective gravity of
    // 19.62, T is sqrt(16 / 19.62), about 0.903.
    if (c.target.y == 1) { EXPECT_NEAR(T, std::sqrt(8 * c.height / (9.81f * 2)), 1e-4f); }
    ExpectNear(q->ComputePosition(T), c.target, 1e-3f);
    EXPECT_NEAR(Apex(q, T) - 1, c.apexAboveStart, 2e-3f);
  }
}

TEST(MnPredictableProjectile, MovingTargetWinsOverTheFixedOne) {
  Harness h;
  auto* target = GameObject::Create("Target");
  target->GetTransform().SetPosition(Vec3{2, 0, 0});
  auto* p = GameObject::Create("P")->AddComponent<MnPredictableProjectile>();
  p->TargetPosition = {9, 9, 0};
  p->TargetTransform = target;
  // The move comes after the assignment, so the position has to be read when the arc is solved.
  target->GetTransform().SetPosition(Vec3{-3, 1, 0});
  p->ComputeParameters();
  ExpectNear(p->ComputePosition(p->TimeOfFlight), {-3, 1, 0}, 1e-3f);
}

TEST(MnPredictableProjectile, LaunchFollowsTheArcOnScaledTimeUntilStopped) {
  Harness h{0.1};
  auto* go = GameObject::Create("P");
  auto* p = go->AddComponent<MnPredictableProjectile>();
  p->TargetPosition = {5, 0, 0};
  p->TimeOfFlight = 1;
  h.Step();
  p->Launch(true);
  EXPECT_TRUE(p->HasBeenLaunch());
  h.Step(9);  // 0.1 s at launch, then nine frames
  ExpectNear(go->GetTransform().Position(), {5, 0, 0}, 1e-3f);
  h.Step(2);  // it goes on falling past the target
  EXPECT_LT(go->GetTransform().Position().y, -0.1f);
  // A scale of 0 holds the object in the air although frames go on. It is set back to 1 before
  // Stop, so that the second hold is due to Stop alone.
  Time::SetTimeScale(0);
  Vec3 held = go->GetTransform().Position();
  h.Step(5);
  ExpectNear(go->GetTransform().Position(), held, 1e-6f);
  Time::SetTimeScale(1);
  p->Stop();
  EXPECT_FALSE(p->HasBeenLaunch());
  held = go->GetTransform().Position();
  h.Step(3);
  ExpectNear(go->GetTransform().Position(), held, 1e-6f);
  p->ResetPosition();
  ExpectNear(go->GetTransform().Position(), {0, 0, 0}, 1e-6f);

  // Launch(false, p) reuses the solved arc from a new start.
  p->Launch(false, Vec3{10, 2, 0});
  // The solved arc goes 5 to the right and back to its starting level, so from (10, 2) it ends at
  // (15, 2).
  h.Step(9);
  ExpectNear(go->GetTransform().Position(), {15, 2, 0}, 1e-3f);
}

TEST(MnProjectile, FollowsItsAngleSpeedAndGravity) {
  Harness h;
  auto* p = GameObject::Create("Ball")->AddComponent<MnProjectile>();
  p->Angle = 90;
  p->InitialSpeed = {1, 10, 1};
  p->Gravity = 10;
  // At 90 degrees the horizontal part vanishes, so x and z stay 0 despite their speeds of 1, and y
  // is 10 * 1 - 10 * 1 / 2 = 5.
  ExpectNear(p->ComputePosition(1), {0, 5, 0}, 1e-4f);
}

TEST(MnPredictableProjectile, DegenerateInputsGiveFinitePositions) {
  Harness h;
  auto* p = GameObject::Create("P")->AddComponent<MnPredictableProjectile>();
  struct Case {
    Vec3 target;
    float height, time;
  };
  // A target at the start with no height, a flight time of 0 and a negative height can each lead
  // to a division by zero or the root of a negative number. Only finiteness is asked for, not a
  // particular position.
  for (auto c : {Case{{0, 0, 0}, 0, 1}, Case{{2, 0, 0}, 1, 0}, Case{{2, -3, 0}, -5, 1}}) {
    p->TargetPosition = c.target;
    p->Height = c.height;
    p->TimeOfFlight = c.time;
    p->ComputeParameters();
    Vec3 v = p->ComputePosition(0.5f);
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
  }
}
