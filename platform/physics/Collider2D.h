#pragma once
#include <vector>

#include "Physics2D.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

class b2Body;
class b2Fixture;
class b2Shape;
class Rigidbody2D;

// Receives a collider's shapes in its own local space (offset included).
class ShapeSink {
 public:
  virtual ~ShapeSink() = default;
  virtual void Circle(Vec2 center, float radius) = 0;
  virtual void Polygon(const Vec2* points, int count) = 0;  // convex, at most 8 points
  virtual void Edge(Vec2 a, Vec2 b) = 0;
};

// Base of the colliders. Offset, shape, trigger flag and enable can change at run time; a
// collider without a body in its parents gets a static body of its own.
class Collider2D : public Component {
 public:
  ~Collider2D() override;
  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Offset", &Collider2D::_offset);
    f.Field("IsTrigger", &Collider2D::_isTrigger);
    f.Field("Material", &Collider2D::_material);
  }

  Vec2 Offset() const { return _offset; }
  void SetOffset(Vec2 o);
  bool IsTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool trigger);
  const std::shared_ptr<PhysicsMaterial2D>& SharedMaterial() const { return _material; }
  void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> m);
  float Friction() const;
  float Bounciness() const;

  Rigidbody2D* AttachedRigidbody() const { return _attached; }
  // Whether its shapes are in the world (enabled on an active object).
  bool IsInWorld() const { return _inWorld; }
  bool OverlapPoint(Vec2 worldPoint) const;
  bool IsTouching(const Collider2D* other) const;
  bool IsTouchingLayers(int layerMask = Physics2D::AllLayers) const;
  // World-space bounds of its shapes (empty when not in the world).
  Rect Bounds() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Internal to the physics layer.
  virtual void BuildShapes(ShapeSink& sink) const = 0;
  const std::vector<b2Fixture*>& Fixtures() const { return _fixtures; }

 protected:
  // Shapes must be rebuilt before the next step or query.
  void MarkDirty();

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;

  // What the sync before each step reads, together after the base's fields.
  b2Body* _ownBody = nullptr;  // static body when no rigidbody is attached
  Rigidbody2D* _attached = nullptr;
  uint64_t _syncedStamp = 0;  // Transform::Writes() when its pose and shapes were last compared
  int _layer = 0;
  bool _inWorld = false;
  bool _dirty = false;
  Vec2 _syncedPosition;  // own static body
  float _syncedRotation = 0;

  Vec2 _offset;
  bool _isTrigger = false;
  std::shared_ptr<PhysicsMaterial2D> _material;

  std::vector<b2Fixture*> _fixtures;
  size_t _index = 0;
  int _pairCount = 0;  // contact pairs it is in
  // Collider space to body space when the shapes were built.
  float _m[6] = {1, 0, 0, 1, 0, 0};
};

class BoxCollider2D : public Collider2D {
 public:
  template <typename F> static void Describe(F& f) {
    Collider2D::Describe(f);
    f.Field("Size", &BoxCollider2D::_size);
  }
  Vec2 Size() const { return _size; }
  void SetSize(Vec2 s);
  void BuildShapes(ShapeSink& sink) const override;

 private:
  Vec2 _size{1, 1};
};

class CircleCollider2D : public Collider2D {
 public:
  template <typename F> static void Describe(F& f) {
    Collider2D::Describe(f);
    f.Field("Radius", &CircleCollider2D::_radius, {0, 100});
  }
  float Radius() const { return _radius; }
  void SetRadius(float r);
  void BuildShapes(ShapeSink& sink) const override;

 private:
  float _radius = 0.5f;
};

enum class CapsuleDirection2D { Vertical, Horizontal };
VK_ENUM_NAMES(CapsuleDirection2D, {"Vertical", CapsuleDirection2D::Vertical},
              {"Horizontal", CapsuleDirection2D::Horizontal})

// A box with round ends: two circles and the box between them.
class CapsuleCollider2D : public Collider2D {
 public:
  template <typename F> static void Describe(F& f) {
    Collider2D::Describe(f);
    f.Field("Size", &CapsuleCollider2D::_size);
    f.Field("Direction", &CapsuleCollider2D::_direction);
  }
  Vec2 Size() const { return _size; }
  void SetSize(Vec2 s);
  CapsuleDirection2D Direction() const { return _direction; }
  void SetDirection(CapsuleDirection2D d);
  void BuildShapes(ShapeSink& sink) const override;

 private:
  Vec2 _size{0.5f, 1};
  CapsuleDirection2D _direction = CapsuleDirection2D::Vertical;
};

// A closed outline; concave outlines are cut into triangles.
class PolygonCollider2D : public Collider2D {
 public:
  template <typename F> static void Describe(F& f) {
    Collider2D::Describe(f);
    f.Field("Points", &PolygonCollider2D::_points);
  }
  const std::vector<Vec2>& Points() const { return _points; }
  void SetPoints(std::vector<Vec2> points);
  void BuildShapes(ShapeSink& sink) const override;

 private:
  std::vector<Vec2> _points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

// An open line of two-sided segments.
class EdgeCollider2D : public Collider2D {
 public:
  template <typename F> static void Describe(F& f) {
    Collider2D::Describe(f);
    f.Field("Points", &EdgeCollider2D::_points);
  }
  const std::vector<Vec2>& Points() const { return _points; }
  void SetPoints(std::vector<Vec2> points);
  void BuildShapes(ShapeSink& sink) const override;

 private:
  std::vector<Vec2> _points{{-0.5f, 0}, {0.5f, 0}};
};
