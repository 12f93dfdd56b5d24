#pragma once
// A bare Box2D world that copies the game's one just before each of its steps: the same bodies, shapes,
// layer filters, poses, velocities (those the game's fixed update set included) and sleep, with no
// listener and a filter that reads the 32-layer matrix. Stepping it times what Box2D alone costs for the
// bodies of a frame. Copying is not part of that time, with one exception: a body the game placed
// between two of its steps (a fighter walks by moves of its transform, each one a b2Body::SetTransform
// in the game's step; a shot puts its bullet at the gun) is placed in the copy the same way, as part of
// its timed step (`Teleport`). The game's poses are read just after each of its steps, so the copy places
// no body the game did not; a copy that drifted from a pose the game did not touch (their solvers met
// the same contacts in another order) is put back outside the timing and counted apart. A shape the game
// rewrote in its fixture is rewritten in the copy, whose bounds the same placement then takes.
//
// While it lives it watches the game's steps (one watcher at a time): each one is copied as it starts
// (timed apart as copy time) and the copy stepped by `StepDue`, so that a frame of the game is timed
// beside as many bare steps as it made, at 60 frames a second with 50 fixed steps.
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "alloc_counter.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

class MirrorWorld : b2ContactFilter {
  using Clock = std::chrono::steady_clock;
  static double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

 public:
  explicit MirrorWorld(const b2World& source) : _source(source), _world(source.GetGravity()) {
    _world.SetContactFilter(this);
    for (int l = 0; l < 32; ++l) _mask[l] = static_cast<uint32_t>(Physics2D::GetLayerCollisionMask(l));
    Physics2D::SetStepWatcher(&MirrorWorld::Watch, this);
  }
  ~MirrorWorld() override { Physics2D::SetStepWatcher(nullptr, nullptr); }
  MirrorWorld(const MirrorWorld&) = delete;
  MirrorWorld& operator=(const MirrorWorld&) = delete;

  // Since the last TakeWatched: time spent copying inside the game's steps (and stepping a copy still due
  // when the next step came), what that copying allocated on this thread, the bare steps' time and the
  // placements they made, the drifted copies put back, and the time of the game's own Box2D steps.
  struct Watched {
    double copySeconds = 0, bareSeconds = 0, placingSeconds = 0, gameStepSeconds = 0;
    uint64_t allocs = 0;
    int placements = 0, drifts = 0;
  };
  // Steps the copy of the game's last step, if it was not stepped yet, with the placements the game made
  // before it; adds the time it took (placements included) to pInto.
  void StepDue(Watched& pInto) {
    if (!_due) return;
    _due = false;
    auto t0 = Clock::now();
    pInto.placements += Teleports();
    Teleport();
    auto t1 = Clock::now();
    Step(_dueStep);
    ++_steps;
    pInto.placingSeconds += Seconds(t1 - t0);
    pInto.bareSeconds += Seconds(Clock::now() - t0);
  }
  void StepDue() {
    Watched ignored;
    StepDue(ignored);
  }
  Watched TakeWatched() { return std::exchange(_watched, Watched{}); }
  // Bare steps made since the last call.
  int TakeSteps() { return std::exchange(_steps, 0); }

  // Copies the game's world as it stands, noting the placements the game made since its last step.
  void Sync() {
    ++_stamp;
    _teleports.clear();
    for (const b2Body* b = _source.GetBodyList(); b; b = b->GetNext()) {
      Entry& e = _bodies[b];
      bool fresh = !e.copy;
      if (fresh) e.copy = Create(*b);
      e.stamp = _stamp;
      bool reshaped = false;
      if (!SameFixtures(*b, e)) CopyFixtures(*b, e);
      else reshaped = Reshape(e);
      b2Body* c = e.copy;
      if (c->IsEnabled() != b->IsEnabled()) c->SetEnabled(b->IsEnabled());
      bool placed = !fresh && e.seen && (b->GetPosition() != e.position || b->GetAngle() != e.angle);
      if (reshaped || placed) {
        _teleports.push_back({c, b->GetPosition(), b->GetAngle()});
      } else if (!fresh && Apart(*c, *b, b->IsEnabled() && b->GetType() != b2_staticBody ? kNear : 0)) {
        c->SetTransform(b->GetPosition(), b->GetAngle());
        ++_watched.drifts;
      }
      if (!b->IsEnabled() || b->GetType() == b2_staticBody) continue;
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

  // The placements Sync found, as the game made them before its step.
  void Teleport() {
    for (const Placement& t : _teleports) t.body->SetTransform(t.position, t.angle);
    _teleports.clear();
  }
  void Step(float dt) { _world.Step(dt, 8, 3); }
  int Teleports() const { return static_cast<int>(_teleports.size()); }
  int BodyCount() const { return _world.GetBodyCount(); }
  int ContactCount() const { return _world.GetContactCount(); }

 private:
  // Inside the game's step: before Box2D's own, the copy; after it, the poses it left.
  static void Watch(void* pSelf, float pDt, bool pDone) {
    auto& self = *static_cast<MirrorWorld*>(pSelf);
    uint64_t allocs = AllocCounter::ThreadCount();
    if (!pDone) self.StepDue(self._watched);  // two game steps in one frame: the first one's copy is stepped now
    auto t0 = Clock::now();
    if (pDone) {
      self.NoteStepped();
    } else {
      self.Sync();
      self._due = true;
      self._dueStep = pDt;
    }
    auto t1 = Clock::now();
    self._watched.copySeconds += Seconds(t1 - t0);
    if (pDone) self._watched.gameStepSeconds += Seconds(t0 - self._copied);
    else self._copied = t1;
    self._watched.allocs += AllocCounter::ThreadCount() - allocs;
  }
  void NoteStepped() {
    for (const b2Body* b = _source.GetBodyList(); b; b = b->GetNext()) {
      auto it = _bodies.find(b);
      if (it == _bodies.end()) continue;
      it->second.position = b->GetPosition();
      it->second.angle = b->GetAngle();
      it->second.seen = true;
    }
  }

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
    b2Vec2 position{0, 0};  // the game's pose after its last step
    float angle = 0;
    bool seen = false;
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
  bool _due = false;
  float _dueStep = 0;
  Clock::time_point _copied;  // the game's step starts
  int _steps = 0;
  Watched _watched;
};
