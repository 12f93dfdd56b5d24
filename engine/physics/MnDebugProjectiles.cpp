/*
 * Builds the preview of a projectile's arc as a list of spheres and lines, then draws that list.
 * DrawGizmosDebug asks the virtual Shapes for the list, Shapes finds the component through the
 * virtual Projectile, and AddArc samples the path. The predictable variant adds target and apex
 * marks, which rely on the arc AddArc has just solved.
 */
#include "engine/physics/MnDebugProjectiles.h"

#include <algorithm>
#include <cmath>

#include "engine/utils/MnGui.h"
#include "platform/core/Reflect.h"

namespace MorvinEngine::Physics {

namespace {
MnDebugShape SphereAt(Vec3 pAt, float pRadius, Color pTint) {
  return {MnDebugShape::E_Kind::Sphere, pAt, pAt, pRadius, pTint};
}
MnDebugShape LineFrom(Vec3 pFrom, Vec3 pTo, Color pTint) { return {MnDebugShape::E_Kind::Line, pFrom, pTo, 0, pTint}; }
}  // namespace

void MnDebugProjectile::DrawGizmosDebug() {
  for (const MnDebugShape& s : Shapes()) {
    if (s.Kind == MnDebugShape::E_Kind::Sphere) Utils::MnGui::Sphere(s.From, s.Radius, s.Tint);
    else Utils::MnGui::Line(s.From, s.To, s.Tint);
  }
}

MnProjectileBase* MnDebugProjectile::Projectile() { return GetComponent<MnProjectile>(); }

std::vector<MnDebugShape> MnDebugProjectile::Shapes() {
  std::vector<MnDebugShape> shapes;
  MnProjectileBase* projectile = Projectile();
  if (projectile && !projectile->HasBeenLaunch()) AddArc(*projectile, shapes);
  return shapes;
}

void MnDebugProjectile::AddArc(MnProjectileBase& pProjectile, std::vector<MnDebugShape>& pShapes) {
  // The field itself is raised, since the designer range admits 0 and a zero step would never
  // reach RecordedTime.
  Step = std::max(Step, 0.01f);
  pProjectile.ComputeParameters();
  Vec3 previous{};
  // Counted in steps, so that rounding never adds or drops a point.
  for (int i = 0; static_cast<float>(i) * Step < RecordedTime; ++i) {
    Vec3 at = pProjectile.ComputePosition(static_cast<float>(i) * Step);
    pShapes.push_back(SphereAt(at, SphereRadius, SphereColor));
    if (i > 0) pShapes.push_back(LineFrom(previous, at, RayColor));
    previous = at;
  }
}

MnProjectileBase* MnDebugPredictableProjectile::Projectile() { return GetComponent<MnPredictableProjectile>(); }

std::vector<MnDebugShape> MnDebugPredictableProjectile::Shapes() {
  std::vector<MnDebugShape> shapes;
  // The downcast holds because this class's Projectile looks up an MnPredictableProjectile; an
  // override returning another kind would break it.
  auto* projectile = static_cast<MnPredictableProjectile*>(Projectile());
  if (!projectile || projectile->HasBeenLaunch()) return shapes;
  // Must come before the reads below, as it solves the arc from where the object stands now.
  AddArc(*projectile, shapes);
  Vec3 start = projectile->ComputePosition(0);
  Vec3 target = projectile->Target();
  Vec3 level{target.x, start.y, target.z};
  shapes.push_back(SphereAt(target, ImpactPointRadius, ImpactPointColor));
  shapes.push_back(LineFrom(level, target, ImpactPointColor));
  shapes.push_back(LineFrom(start, level, LineColor));
  // The apex lies where the rise ends: after sy·sin θ / g seconds at the horizontal speed sx·cos θ.
  Vec2 speed = projectile->InitialSpeed();
  float angle = projectile->Angle();
  float gravity = projectile->Gravity();
  // For a level target with apex 1 and flight time 1, gravity is 8 and the upward speed 4, so the
  // apex comes after 0.5 s, at half the range. Zero gravity puts the line at the start.
  float distance = gravity != 0 ? speed.y * std::sin(angle) / gravity * (speed.x * std::cos(angle)) : 0;
  Vec3 foot = start + projectile->Direction() * distance;
  shapes.push_back(LineFrom(foot, foot + Vec3{0, projectile->Height, 0}, LineColor));
  return shapes;
}

VK_REGISTER_TYPE(MnDebugProjectile);
VK_REGISTER_TYPE(MnDebugPredictableProjectile);

}  // namespace MorvinEngine::Physics
