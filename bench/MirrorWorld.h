#pragma once
// A bare Box2D world that copies another one before each step: the same bodies, shapes, layer filters,
// poses, velocities and sleep, with no listener and a filter that reads the 32-layer matrix. Stepping it
// times what Box2D alone costs for the bodies of a frame. Copying is not part of that time, with one
// exception: a body its own step did not bring to where the game's world has it was placed there by the
// game (a fighter walks by moves of its transform, each one a b2Body::SetTransform in the game's frame),
// and the mirror makes the same placement as part of its timed step (`Teleport`). A pose its own step
// already reached within a millimetre is left alone; a shape the game rewrote in its fixture is
// rewritten in the copy, whose bounds the same placement then takes.
#include <box2d/box2d.h>

#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

class MirrorWorld : b2ContactFilter {
 public:
  explicit MirrorWorld(const b2World& source) : _source(source), _world(source.GetGravity()) {
    _world.SetContactFilter(this);
    for (int l = 0; l < 32; ++l) _mask[l] = static_cast<uint32_t>(Physics2D::GetLayerCollisionMask(l));
  }

  void Sync() {
    ++_stamp;
    _teleports.clear();
    for (const b2Body* b = _source.GetBodyList(); b; b = b->GetNext()) {
      Entry& e = _bodies[b];
      if (!e.copy) e.copy = Create(*b);
      e.stamp = _stamp;
      bool reshaped = false;
      if (!SameFixtures(*b, e)) CopyFixtures(*b, e);
      else reshaped = Reshape(e);
      b2Body* c = e.copy;
      if (c->IsEnabled() != b->IsEnabled()) c->SetEnabled(b->IsEnabled());
      bool moving = b->IsEnabled() && b->GetType() != b2_staticBody;
      if (reshaped || Apart(*c, *b, moving ? kNear : 0)) _teleports.push_back({c, b->GetPosition(), b->GetAngle()});
      if (!moving) continue;
      c->SetLinearVelocity(b->GetLinearVelocity());
      c->SetAngularVelocity(b->GetAngularVelocity());
      c->SetGravityScale(b->GetGravityScale());
      c->SetAwake(b->IsAwake());
    }
    for (auto it = _bodies.begin(); it != _bodies.end();) {
      if (it->second.stamp == _stamp) {
        ++it;
        continue;
      }
      _world.DestroyBody(it->second.copy);
      it = _bodies.erase(it);
    }
  }

  // The placements Sync found, as the game's frame made them before its step.
  void Teleport() {
    for (const Placement& t : _teleports) t.body->SetTransform(t.position, t.angle);
    _teleports.clear();
  }
  void Step(float dt) { _world.Step(dt, 8, 3); }
  int Teleports() const { return static_cast<int>(_teleports.size()); }
  int BodyCount() const { return _world.GetBodyCount(); }
  int ContactCount() const { return _world.GetContactCount(); }

 private:
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    auto la = a->GetUserData().pointer, lb = b->GetUserData().pointer;
    return (_mask[la] >> lb) & 1u;
  }

  static constexpr float kNear = 1e-3f;
  static bool Apart(const b2Body& a, const b2Body& b, float pBy) {
    return b2DistanceSquared(a.GetPosition(), b.GetPosition()) > pBy * pBy ||
           std::fabs(a.GetAngle() - b.GetAngle()) > pBy ||
           (pBy == 0 && (a.GetPosition() != b.GetPosition() || a.GetAngle() != b.GetAngle()));
  }

  struct Entry {
    b2Body* copy = nullptr;
    std::vector<const b2Fixture*> fixtures;  // of the source, when copied
    std::vector<b2Fixture*> copies;
    uint64_t stamp = 0;
  };

  b2Body* Create(const b2Body& b) {
    b2BodyDef d;
    d.type = b.GetType();
    d.position = b.GetPosition();
    d.angle = b.GetAngle();
    d.fixedRotation = b.IsFixedRotation();
    d.bullet = b.IsBullet();
    d.gravityScale = b.GetGravityScale();
    d.linearDamping = b.GetLinearDamping();
    d.angularDamping = b.GetAngularDamping();
    return _world.CreateBody(&d);
  }

  static bool SameFixtures(const b2Body& b, const Entry& e) {
    size_t i = 0;
    for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext(), ++i)
      if (i >= e.fixtures.size() || e.fixtures[i] != f) return false;
    return i == e.fixtures.size();
  }

  // Shapes the game wrote into its fixtures in place are written into the copies the same way; their
  // bounds are taken by the placement that follows, as the game's are.
  static bool Reshape(Entry& e) {
    bool any = false;
    for (size_t i = 0; i < e.fixtures.size(); ++i) {
      const b2Shape* from = const_cast<b2Fixture*>(e.fixtures[i])->GetShape();
      b2Shape* to = e.copies[i]->GetShape();
      if (from->GetType() != to->GetType()) continue;
      switch (from->GetType()) {
        case b2Shape::e_circle:
          any |= Assign(*static_cast<const b2CircleShape*>(from), *static_cast<b2CircleShape*>(to));
          break;
        case b2Shape::e_polygon:
          any |= Assign(*static_cast<const b2PolygonShape*>(from), *static_cast<b2PolygonShape*>(to));
          break;
        case b2Shape::e_edge:
          any |= Assign(*static_cast<const b2EdgeShape*>(from), *static_cast<b2EdgeShape*>(to));
          break;
        default: break;
      }
    }
    if (any) e.copy->ResetMassData();
    return any;
  }
  template <typename S> static bool Assign(const S& from, S& to) {
    if (Same(from, to)) return false;
    to = from;
    return true;
  }
  static bool Same(const b2CircleShape& a, const b2CircleShape& b) {
    return a.m_radius == b.m_radius && a.m_p == b.m_p;
  }
  static bool Same(const b2PolygonShape& a, const b2PolygonShape& b) {
    if (a.m_count != b.m_count || a.m_radius != b.m_radius) return false;
    for (int i = 0; i < a.m_count; ++i)
      if (!(a.m_vertices[i] == b.m_vertices[i])) return false;
    return true;
  }
  static bool Same(const b2EdgeShape& a, const b2EdgeShape& b) {
    return a.m_vertex0 == b.m_vertex0 && a.m_vertex1 == b.m_vertex1 && a.m_vertex2 == b.m_vertex2 &&
           a.m_vertex3 == b.m_vertex3 && a.m_oneSided == b.m_oneSided && a.m_radius == b.m_radius;
  }

  void CopyFixtures(const b2Body& b, Entry& e) {
    for (b2Fixture* f : e.copies) e.copy->DestroyFixture(f);
    e.copies.clear();
    e.fixtures.clear();
    for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) {
      auto* collider = reinterpret_cast<const Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
      int layer = collider && collider->GetGameObject() ? collider->GetGameObject()->layer & 31 : 0;
      b2FixtureDef d;
      d.shape = f->GetShape();
      d.density = f->GetDensity();
      d.friction = f->GetFriction();
      d.restitution = f->GetRestitution();
      d.isSensor = f->IsSensor();
      d.userData.pointer = static_cast<uintptr_t>(layer);
      e.copies.push_back(e.copy->CreateFixture(&d));
      e.fixtures.push_back(f);
    }
    e.copy->ResetMassData();
  }

  struct Placement {
    b2Body* body;
    b2Vec2 position;
    float angle;
  };

  const b2World& _source;
  b2World _world;
  std::unordered_map<const b2Body*, Entry> _bodies;
  uint64_t _stamp = 0;
  uint32_t _mask[32];
  std::vector<Placement> _teleports;
};
