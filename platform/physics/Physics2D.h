#pragma once
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"

class GameObject;
class Collider2D;
class Rigidbody2D;
class Transform;
class b2World;

// Friction and bounciness of a collider (or of every collider of a body).
class PhysicsMaterial2D : public DataAsset {
 public:
  float Friction = 0.4f;
  float Bounciness = 0;
  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("Friction", &PhysicsMaterial2D::Friction, {0, 10});
    f.Field("Bounciness", &PhysicsMaterial2D::Bounciness, {0, 1});
  }
};

struct ContactPoint2D {
  Vec2 Point;
  Vec2 Normal;  // from the other collider toward this one
  float Separation = 0;
};

// What a collision handler receives. Collider is the other side's collider; OtherCollider is the
// receiving object's own one.
struct Collision2D {
  Collider2D* Collider = nullptr;
  Collider2D* OtherCollider = nullptr;
  Rigidbody2D* Rigidbody = nullptr;  // the other side's body, none for a static collider
  Rigidbody2D* OtherRigidbody = nullptr;
  ::GameObject* GameObject = nullptr;  // the other side's object
  Vec2 RelativeVelocity;               // the other side's velocity minus this side's
  int ContactCount = 0;
  ContactPoint2D Contacts[2];
  const ContactPoint2D& GetContact(int i) const { return Contacts[i < 0 ? 0 : (i > 1 ? 1 : i)]; }
  Transform* GetTransform() const;
};

struct RaycastHit2D {
  Collider2D* Collider = nullptr;
  Rigidbody2D* Rigidbody = nullptr;
  Vec2 Point;
  Vec2 Normal;
  float Distance = 0;
  float Fraction = 0;
  explicit operator bool() const { return Collider != nullptr; }
  Transform* GetTransform() const;
};

// Layer masks: bit n is layer n.
namespace LayerMask {
// The mask of the named layers; unknown names add nothing.
int GetMask(std::initializer_list<const char*> names);
inline bool Contains(int mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }
}  // namespace LayerMask

// The 2D physics world: gravity, the layer collision matrix, casts and overlaps.
// Settings come from content/physics.json: {"gravity": [x, y], "ignore": [["LayerA", "LayerB"], ...]}.
class Physics2D {
 public:
  static constexpr int AllLayers = -1;
  static constexpr int DefaultRaycastLayers = ~(1 << 2);  // all but "Ignore Raycast"
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static Vec2 Gravity();
  static void SetGravity(Vec2 gravity);
  // Whether casts and overlaps report trigger colliders (on by default).
  static bool QueriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  // The collision matrix, symmetric; a change re-filters existing contacts on the next step.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  static int GetLayerCollisionMask(int layer);
  // Two colliders that never touch each other, whatever their layers.
  static void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
  static bool GetIgnoreCollision(Collider2D* a, Collider2D* b);

  // Casts and overlaps see the world as of the last step (or SyncTransforms).
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = Infinity,
                              int layerMask = DefaultRaycastLayers);
  // Every hit along the ray, nearest first; returns the count.
  static int RaycastAll(Vec2 origin, Vec2 direction, std::vector<RaycastHit2D>& out, float distance = Infinity,
                        int layerMask = DefaultRaycastLayers);
  static Collider2D* OverlapPoint(Vec2 point, int layerMask = AllLayers);
  static Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask = AllLayers);
  static int OverlapCircleAll(Vec2 center, float radius, std::vector<Collider2D*>& out, int layerMask = AllLayers);
  // A box of the given size turned by angle degrees.
  static Collider2D* OverlapBox(Vec2 center, Vec2 size, float angle, int layerMask = AllLayers);
  static int OverlapBoxAll(Vec2 center, Vec2 size, float angle, std::vector<Collider2D*>& out,
                           int layerMask = AllLayers);

  // Moves bodies to transforms moved by code, as the next step would.
  static void SyncTransforms();
  // One step by hand: sync, simulate, write poses back, deliver contacts (the frame loop does this).
  static void Simulate(float dt);
  // Reads content/physics.json again (gravity and the matrix).
  static void LoadSettings();
  // Adds the physics service to the frame loop; safe to call more than once.
  static void Install();
  // The Box2D world behind it all, for tools and benchmarks.
  static b2World* World();
  // Called just before each Box2D step, with its time step, once the bodies are where the step starts
  // them, and just after it (done); benchmarks copy the world there. Null for none.
  using StepWatcher = void (*)(void* user, float dt, bool done);
  static void SetStepWatcher(StepWatcher watcher, void* user);
};
