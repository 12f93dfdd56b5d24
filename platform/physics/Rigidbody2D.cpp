/*
 * Wraps a Box2D body in a component. OnEnable creates the body the first time and lists it with
 * PhysicsWorld, OnDisable only switches it off, and DestroyBody frees it and hands its colliders
 * on. Setters store the value first and pass it on if a body exists, so what is set earlier
 * reaches the body through CreateBody and ApplyProps. Angles are degrees in the fields and radians
 * in Box2D, so they are converted on the way in and out.
 */
#include "Rigidbody2D.h"

#include <cmath>

#include "PhysicsWorld.h"

VK_REGISTER_TYPE(Rigidbody2D);

namespace {
b2BodyType BodyTypeOf(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}
}  // namespace

void Rigidbody2D::Awake() { PhysicsWorld::Get(); }

void Rigidbody2D::CreateBody() {
  auto& pw = PhysicsWorld::Get();
  Transform& t = GetTransform();
  b2BodyDef def;
  def.type = BodyTypeOf(_bodyType);
  def.position = ::ToB2(t.Position().XY());
  def.angle = t.Rotation() * kDeg2Rad;
  def.linearVelocity = ::ToB2(_velocity);
  def.angularVelocity = _angularVelocity * kDeg2Rad;
  // Lets code that holds only the b2Body find this component again.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  _body = pw.World().CreateBody(&def);
  // Records the pose the body starts with, so that comparing it with the transform later shows no
  // move.
  _syncedPosition = t.Position().XY();
  _syncedRotation = t.Rotation();
  ApplyProps();
}

// Negative drags are clamped for the body only; the fields keep what was set, so a drag of -1
// reads back as -1 while the body uses 0.
void Rigidbody2D::ApplyProps() {
  if (!_body) return;
  _body->SetLinearDamping(std::max(_linearDrag, 0.0f));
  _body->SetAngularDamping(std::max(_angularDrag, 0.0f));
  _body->SetGravityScale(_gravityScale);
  _body->SetFixedRotation(FreezeRotation());
  _body->SetBullet(_collisionDetection == CollisionDetectionMode2D::Continuous);
  // Comes after SetFixedRotation, because Box2D recomputes the mass from the fixtures there and
  // would overwrite the mass set here.
  UpdateMass();
}

// Gives the body exactly _mass while keeping the mass distribution of its shapes. Box2D reports
// inertia about the body's origin, so the centre's share is taken off, the rest scaled, and the
// share added back for the new mass. With shape mass 2, centre (1, 0) and I 3, a _mass of 4 gives
// (3 - 2) * 4 / 2 = 2, then 2 + 4 = 6.
void Rigidbody2D::UpdateMass() {
  if (!_body || _bodyType != RigidbodyType2D::Dynamic) return;
  // Starts again from the fixtures' densities, so the result does not build on an earlier
  // override.
  _body->ResetMassData();
  b2MassData md;
  _body->GetMassData(&md);
  // Keeps the mass above zero, as it must be for a dynamic body.
  float mass = std::max(_mass, 1e-4f);
  float c2 = b2Dot(md.center, md.center);
  // Without any shape mass there is nothing to scale, so the inertia of a disc of radius 1 is
  // used.
  float inertia = md.mass > 0 ? (md.I - md.mass * c2) * (mass / md.mass) : 0.5f * mass;
  md.mass = mass;
  md.I = inertia + mass * c2;
  _body->SetMassData(&md);
}

void Rigidbody2D::OnEnable() {
  auto& pw = PhysicsWorld::Get();
  if (!_body) {
    CreateBody();
  } else {
    // It may have been moved while it was away.
    Transform& t = GetTransform();
    _body->SetTransform(::ToB2(t.Position().XY()), t.Rotation() * kDeg2Rad);
    _syncedPosition = t.Position().XY();
    _syncedRotation = t.Rotation();
  }
  pw.AddBody(this);
  _body->SetEnabled(_simulated);
  // Colliders below that came first sit on static bodies of their own: take them over.
  // One list kept for every call (pooled objects come back each frame), used as a stack.
  static thread_local std::vector<Collider2D*> found;
  // A call made inside another starts at the current end and cuts back to it when done, so the
  // outer call's entries stay in place.
  const size_t from = found.size();
  GetGameObject()->GetComponentsInChildren(found);
  for (size_t i = from; i < found.size(); ++i) {
    Collider2D* c = found[i];
    // Takes only colliders whose nearest body upwards is this one; those under a nested
    // Rigidbody2D stay with it.
    if (c->IsInWorld() && c->AttachedRigidbody() != this && c->GetComponentInParent<Rigidbody2D>() == this)
      pw.Attach(c);
  }
  found.resize(from);
}

void Rigidbody2D::OnDisable() {
  auto& pw = PhysicsWorld::Get();
  pw.RemoveBody(this);
  if (_body) {
    // Saved in the fields that CreateBody starts a body from, should this one be destroyed before
    // it is enabled again.
    _velocity = FromB2(_body->GetLinearVelocity());
    _angularVelocity = _body->GetAngularVelocity() * kRad2Deg;
    _body->SetEnabled(false);
  }
}

void Rigidbody2D::OnDestroy() { DestroyBody(); }

void Rigidbody2D::DestroyBody() {
  if (!_body) return;
  auto& pw = PhysicsWorld::Get();
  pw.RemoveBody(this);
  // Colliders that stay get a body of their own.
  std::vector<Collider2D*> left = _colliders;
  for (Collider2D* c : left) pw.Detach(c);
  _colliders.clear();
  // With the world gone its bodies are gone too, and only the pointer is left to clear.
  if (pw.HasWorld()) pw.World().DestroyBody(_body);
  // Cleared before the colliders are attached again, so that Live() is already false for this
  // component.
  _body = nullptr;
  for (Collider2D* c : left)
    if (c->IsInWorld() && !c->IsDestroying()) pw.Attach(c);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (_bodyType == type) return;
  _bodyType = type;
  if (_body) {
    _body->SetType(BodyTypeOf(type));
    // Box2D resets the mass data when the type changes, so _mass has to be applied again.
    UpdateMass();
  }
}
void Rigidbody2D::SetMass(float mass) {
  _mass = mass;
  UpdateMass();
}
void Rigidbody2D::SetLinearDrag(float d) {
  _linearDrag = d;
  if (_body) _body->SetLinearDamping(std::max(d, 0.0f));
}
void Rigidbody2D::SetAngularDrag(float d) {
  _angularDrag = d;
  if (_body) _body->SetAngularDamping(std::max(d, 0.0f));
}
void Rigidbody2D::SetGravityScale(float s) {
  _gravityScale = s;
  if (_body) {
    _body->SetGravityScale(s);
    _body->SetAwake(true);
  }
}
void Rigidbody2D::SetConstraints(RigidbodyConstraints2D c) {
  _constraints = c;
  if (_body) {
    _body->SetFixedRotation(FreezeRotation());
    if (FreezeRotation()) _body->SetAngularVelocity(0);
  }
}
void Rigidbody2D::SetFreezeRotation(bool f) {
  int bits = static_cast<int>(_constraints);
  bits = f ? bits | static_cast<int>(RigidbodyConstraints2D::FreezeRotation)
           : bits & ~static_cast<int>(RigidbodyConstraints2D::FreezeRotation);
  SetConstraints(static_cast<RigidbodyConstraints2D>(bits));
}
void Rigidbody2D::SetCollisionDetection(CollisionDetectionMode2D m) {
  _collisionDetection = m;
  if (_body) _body->SetBullet(m == CollisionDetectionMode2D::Continuous);
}
void Rigidbody2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> m) {
  _material = std::move(m);
  // Only colliders without a material of their own depend on the body's, so the others need no
  // update.
  for (Collider2D* c : _colliders)
    if (!c->SharedMaterial()) c->MarkDirty();
}

Vec2 Rigidbody2D::Velocity() const { return _body ? FromB2(_body->GetLinearVelocity()) : _velocity; }
void Rigidbody2D::SetVelocity(Vec2 v) {
  _velocity = v;
  if (_body) {
    _body->SetLinearVelocity(::ToB2(v));
    // A zero velocity does not wake a sleeping body.
    if (v.SqrLength() > 0) _body->SetAwake(true);
  }
}
float Rigidbody2D::AngularVelocity() const { return _body ? _body->GetAngularVelocity() * kRad2Deg : _angularVelocity; }
void Rigidbody2D::SetAngularVelocity(float w) {
  _angularVelocity = w;
  if (_body) {
    _body->SetAngularVelocity(w * kDeg2Rad);
    if (w != 0) _body->SetAwake(true);
  }
}
Vec2 Rigidbody2D::Position() const { return _body ? FromB2(_body->GetPosition()) : GetTransform().Position().XY(); }
void Rigidbody2D::SetPosition(Vec2 p) {
  Transform& t = GetTransform();
  t.SetPosition(p);
  if (_body) {
    _body->SetTransform(::ToB2(p), _body->GetAngle());
    _body->SetAwake(true);
    // Marks the new position as already synced, so this move is not taken for an outside change of
    // the transform.
    _syncedPosition = t.Position().XY();
  }
}
float Rigidbody2D::Rotation() const { return _body ? _body->GetAngle() * kRad2Deg : GetTransform().Rotation(); }
void Rigidbody2D::SetRotation(float degrees) {
  Transform& t = GetTransform();
  t.SetRotation(degrees);
  if (_body) {
    _body->SetTransform(_body->GetPosition(), degrees * kDeg2Rad);
    _body->SetAwake(true);
    _syncedRotation = t.Rotation();
  }
}

// Without a dynamic body the call is dropped, not queued. An impulse changes the velocity at once,
// while a force acts over the next step; both wake the body.
void Rigidbody2D::AddForce(Vec2 f, ForceMode2D mode) {
  if (!_body || _bodyType != RigidbodyType2D::Dynamic) return;
  if (mode == ForceMode2D::Impulse) _body->ApplyLinearImpulseToCenter(::ToB2(f), true);
  else _body->ApplyForceToCenter(::ToB2(f), true);
}
void Rigidbody2D::AddForceAtPosition(Vec2 f, Vec2 p, ForceMode2D mode) {
  if (!_body || _bodyType != RigidbodyType2D::Dynamic) return;
  if (mode == ForceMode2D::Impulse) _body->ApplyLinearImpulse(::ToB2(f), ::ToB2(p), true);
  else _body->ApplyForce(::ToB2(f), ::ToB2(p), true);
}
void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!_body || _bodyType != RigidbodyType2D::Dynamic) return;
  if (mode == ForceMode2D::Impulse) _body->ApplyAngularImpulse(torque * kDeg2Rad, true);
  else _body->ApplyTorque(torque * kDeg2Rad, true);
}
// Only stores the target; the flag is needed because (0, 0) is a valid one. A later call replaces
// the earlier target.
void Rigidbody2D::MovePosition(Vec2 p) {
  _hasMove = true;
  _movePosition = p;
}
void Rigidbody2D::MoveRotation(float degrees) {
  _hasMoveRotation = true;
  _moveRotation = degrees;
}

void Rigidbody2D::SetSimulated(bool s) {
  if (_simulated == s) return;
  _simulated = s;
  // While the body is out of the world only the flag changes; OnEnable applies it.
  if (!_body || !_inWorld) return;
  if (!s)
    for (auto* c : _colliders) PhysicsWorld::Get().DropContacts(c);
  _body->SetEnabled(s);
}
// Having no body counts as sleeping.
bool Rigidbody2D::IsSleeping() const { return !_body || !_body->IsAwake(); }
void Rigidbody2D::Sleep() {
  if (_body) _body->SetAwake(false);
}
void Rigidbody2D::WakeUp() {
  if (_body) _body->SetAwake(true);
}
