#pragma once
// Debug previews of the arcs of the projectile on their own object, drawn in the debug pass
// while it is not launched.
#include <vector>

#include "engine/physics/MnPredictableProjectile.h"
#include "engine/physics/MnProjectile.h"
#include "engine/utils/MnDebugDrawer.h"

namespace MorvinEngine::Physics {

// A sphere at From, or a line from From to To.
struct MnDebugShape {
  enum class E_Kind { Sphere, Line };
  E_Kind Kind = E_Kind::Sphere;
  Vec3 From{};
  Vec3 To{};
  float Radius = 0;
  Color Tint;
};

// The arc of an MnProjectile: a sphere every Step seconds up to RecordedTime, joined by lines.
class MnDebugProjectile : public Utils::MnDebugDrawer {
 public:
  float Step = 0.16f;  // seconds; at least 0.01
  float RecordedTime = 1;
  float SphereRadius = 0.05f;
  Color SphereColor{0, 0, 1, 1};
  Color RayColor{0, 0, 1, 1};

  template <typename F> static void Describe(F& f) {
    MnDebugDrawer::Describe(f);
    f.Field("Step", &MnDebugProjectile::Step, {0, 10});
    f.Field("RecordedTime", &MnDebugProjectile::RecordedTime, {0, 60});
    f.Field("SphereRadius", &MnDebugProjectile::SphereRadius, {0, 10});
    f.Field("SphereColor", &MnDebugProjectile::SphereColor);
    f.Field("RayColor", &MnDebugProjectile::RayColor);
  }

  void DrawGizmosDebug() override;
  // What the preview draws now, after solving the arc again; nothing once launched or without
  // a projectile.
  virtual std::vector<MnDebugShape> Shapes();

 protected:
  virtual MnProjectileBase* Projectile();
  void AddArc(MnProjectileBase& pProjectile, std::vector<MnDebugShape>& pShapes);
};

// The arc of an MnPredictableProjectile, then its target, the start's level under the target and
// the apex line.
class MnDebugPredictableProjectile : public MnDebugProjectile {
 public:
  float ImpactPointRadius = 0.075f;
  Color ImpactPointColor{1, 0, 0, 1};
  Color LineColor{1, 0.92f, 0.016f, 1};

  template <typename F> static void Describe(F& f) {
    MnDebugProjectile::Describe(f);
    f.Field("ImpactPointRadius", &MnDebugPredictableProjectile::ImpactPointRadius, {0, 10});
    f.Field("ImpactPointColor", &MnDebugPredictableProjectile::ImpactPointColor);
    f.Field("LineColor", &MnDebugPredictableProjectile::LineColor);
  }

  std::vector<MnDebugShape> Shapes() override;

 protected:
  MnProjectileBase* Projectile() override;
};

}  // namespace MorvinEngine::Physics
