#pragma once
#include <vector>

#include "Physics2D.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

class b2Body;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };
enum class CollisionDetectionMode2D { Discrete, Continuous };
enum class RigidbodyConstraints2D : int {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePosition = 3,
  FreezeRotation = 4,
  FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints2D set, RigidbodyConstraints2D c) {
  return (static_cast<int>(set) & static_cast<int>(c)) != 0;
}

VK_ENUM_NAMES(RigidbodyType2D, {"Dynamic", RigidbodyType2D::Dynamic}, {"Kinematic", RigidbodyType2D::Kinematic},
              {"Static", RigidbodyType2D::Static})
VK_ENUM_NAMES(CollisionDetectionMode2D, {"Discrete", CollisionDetectionMode2D::Discrete},
              {"Continuous", CollisionDetectionMode2D::Continuous})
VK_ENUM_NAMES(RigidbodyConstraints2D, {"None", RigidbodyConstraints2D::None},
              {"FreezePositionX", RigidbodyConstraints2D::FreezePositionX},
              {"FreezePositionY", RigidbodyConstraints2D::FreezePositionY},
              {"FreezePosition", RigidbodyConstraints2D::FreezePosition},
              {"FreezeRotation", RigidbodyConstraints2D::FreezeRotation},
              {"FreezeAll", RigidbodyConstraints2D::FreezeAll})

// A simulated body. Colliders on its object and on children without a body of their own belong
// to it. The body follows its transform when code moves the transform, and writes its pose
// back after each step. Angles are in degrees.
class Rigidbody2D : public Component {
 public:
  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("BodyType", &Rigidbody2D::_bodyType);
    f.Field("Mass", &Rigidbody2D::_mass, {0, 10000});
    f.Field("LinearDrag", &Rigidbody2D::_linearDrag, {0, 1000});
    f.Field("AngularDrag", &Rigidbody2D::_angularDrag, {0, 1000});
    f.Field("GravityScale", &Rigidbody2D::_gravityScale, {-10, 10});
    f.Field("Constraints", &Rigidbody2D::_constraints);
    f.Field("Simulated", &Rigidbody2D::_simulated);
    f.Field("CollisionDetection", &Rigidbody2D::_collisionDetection);
    f.Field("Material", &Rigidbody2D::_material);
  }

  RigidbodyType2D BodyType() const { return _bodyType; }
  void SetBodyType(RigidbodyType2D type);
  bool IsKinematic() const { return _bodyType == RigidbodyType2D::Kinematic; }
  float Mass() const { return _mass; }
  void SetMass(float mass);
  float LinearDrag() const { return _linearDrag; }
  void SetLinearDrag(float drag);
  float AngularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);
  float GravityScale() const { return _gravityScale; }
  void SetGravityScale(float scale);
  RigidbodyConstraints2D Constraints() const { return _constraints; }
  void SetConstraints(RigidbodyConstraints2D c);
  bool FreezeRotation() const { return HasConstraint(_constraints, RigidbodyConstraints2D::FreezeRotation); }
  void SetFreezeRotation(bool freeze);
  CollisionDetectionMode2D CollisionDetection() const { return _collisionDetection; }
  void SetCollisionDetection(CollisionDetectionMode2D mode);
  const std::shared_ptr<PhysicsMaterial2D>& SharedMaterial() const { return _material; }
  void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> m);

  Vec2 Velocity() const;
  void SetVelocity(Vec2 v);
  float AngularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);
  Vec2 Position() const;
  void SetPosition(Vec2 p);  // moves the body and its transform at once
  float Rotation() const;
  void SetRotation(float degrees);

  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vec2 force, Vec2 position, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  // Moves to the point during the next step, pushing what is in the way.
  void MovePosition(Vec2 p);
  void MoveRotation(float degrees);

  // A body that is not simulated has no contacts and does not move.
  bool Simulated() const { return _simulated; }
  void SetSimulated(bool simulated);
  bool IsSleeping() const;
  bool IsAwake() const { return !IsSleeping(); }
  void Sleep();
  void WakeUp();

  int AttachedColliderCount() const { return static_cast<int>(_colliders.size()); }
  Collider2D* GetAttachedCollider(int i) const {
    return i >= 0 && i < AttachedColliderCount() ? _colliders[i] : nullptr;
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Internal to the physics layer.
  b2Body* Body() const { return _body; }

 private:
  friend class PhysicsWorld;
  friend class Collider2D;
  void CreateBody();
  void DestroyBody();
  void ApplyProps();
  void UpdateMass();
  bool Live() const { return _body && _inWorld; }

  // What the sync and the step read for every body, together after the base's fields.
  b2Body* _body = nullptr;
  uint64_t _syncedStamp = 0;  // Transform::Writes() when the pose below was last compared
  Vec2 _syncedPosition;
  float _syncedRotation = 0;
  RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
  RigidbodyConstraints2D _constraints = RigidbodyConstraints2D::None;
  bool _hasMove = false, _hasMoveRotation = false;
  bool _inWorld = false;  // listed in the world (enabled on an active object)

  float _mass = 1;
  float _linearDrag = 0;
  float _angularDrag = 0.05f;
  float _gravityScale = 1;
  bool _simulated = true;
  CollisionDetectionMode2D _collisionDetection = CollisionDetectionMode2D::Discrete;
  std::shared_ptr<PhysicsMaterial2D> _material;

  size_t _index = 0;  // place in the world's list
  std::vector<Collider2D*> _colliders;
  Vec2 _velocity;  // kept while there is no body
  float _angularVelocity = 0;
  Vec2 _movePosition;
  float _moveRotation = 0;
  Vec2 _savedVelocity;
  float _savedAngular = 0;
  Vec2 _lockedPosition;
};
