/*
 * Keeps one Box2D world in step with the game's transforms and turns its contacts into enter, stay
 * and exit callbacks. A step runs in a fixed order: Sync pushes changed poses, layers and shapes
 * into Box2D, the world steps, moved bodies are written back to their transforms, and Deliver
 * calls the handlers. Box2D's contact callbacks just fill a pair list and an event queue during
 * the step, so game code runs when the world is unlocked and may destroy what it likes. A pair
 * stands for two colliders however many of their shapes touch, and a hash table finds its place in
 * the list. The static Physics2D functions are a thin layer over the single PhysicsWorld, which
 * loads its settings and makes its Box2D world on first need.
 */
#include "Physics2D.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <variant>
#include <nlohmann/json.hpp>

#include "PhysicsWorld.h"
#include "platform/core/Log.h"

VK_REGISTER_TYPE(PhysicsMaterial2D);

namespace {
// Both counts go to b2World::Step: more passes make contacts stiffer and cost more time in each
// step.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

bool ActiveReceiver(GameObject* g) { return g && g->IsLive() && g->ActiveInHierarchy() && !g->IsDestroying(); }

// Turns counter-clockwise for positive angles. Zero degrees returns the input untouched, so
// unrotated chains carry no rounding from sin and cos.
Vec2 RotateDegrees(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The newest scale write on the object or an ancestor. The world scale is built from the whole
// chain, so a write to any link makes an earlier result stale.
uint64_t LossyScaleStamp(const Transform& t) {
  uint64_t s = 0;
  for (const Transform* k = &t; k; k = k->Parent()) s = std::max(s, k->ScaleStamp());
  return s;
}

// A collider with no rigidbody sits on a static body and counts as standing still.
Vec2 BodyVelocity(const Collider2D* c) {
  Rigidbody2D* rb = c ? c->AttachedRigidbody() : nullptr;
  return rb ? rb->Velocity() : Vec2{};
}
}  // namespace

Transform* Collision2D::GetTransform() const { return GameObject ? &GameObject->GetTransform() : nullptr; }
Transform* RaycastHit2D::GetTransform() const { return Collider ? &Collider->GetTransform() : nullptr; }

// Names that are not found add nothing. With names on layers 3 and 5 the result is 8 | 32 = 40.
int LayerMask::GetMask(std::initializer_list<const char*> names) {
  int m = 0;
  for (const char* n : names) {
    int l = Layers::NameToLayer(n);
    if (l >= 0) m |= 1 << l;
  }
  return m;
}

// ---------------------------------------------------------------- the world

namespace {
Physics2D::StepWatcher g_stepWatcher = nullptr;
void* g_stepWatcherUser = nullptr;
}  // namespace

namespace {
// Box2D's broad phase keeps its moved proxies and found pairs in buffers that it doubles on the heap
// in the middle of a step when a step needs more. Both are refilled from nothing each step, so their
// room can be made once with the world, changing nothing but when the memory is taken. They are
// private: an explicit instantiation may name private members, and hands out pointers to them.
template <typename Tag, typename Tag::Type M> struct Grant {
  // The tag structs declare Member as a friend, so argument-dependent lookup finds it from the tag
  // alone; instantiating Grant for that tag supplies the body. Each tag may be instantiated once,
  // or Member would be defined twice.
  friend typename Tag::Type Member(Tag) { return M; }
};
struct MoveBuffer {
  using Type = int32 b2BroadPhase::*;
  friend Type Member(MoveBuffer);
};
struct MoveBufferData {
  using Type = int32* b2BroadPhase::*;
  friend Type Member(MoveBufferData);
};
struct PairBuffer {
  using Type = int32 b2BroadPhase::*;
  friend Type Member(PairBuffer);
};
struct PairBufferData {
  using Type = b2Pair* b2BroadPhase::*;
  friend Type Member(PairBufferData);
};
template struct Grant<MoveBuffer, &b2BroadPhase::m_moveCapacity>;
template struct Grant<MoveBufferData, &b2BroadPhase::m_moveBuffer>;
template struct Grant<PairBuffer, &b2BroadPhase::m_pairCapacity>;
template struct Grant<PairBufferData, &b2BroadPhase::m_pairBuffer>;

// Only for an empty buffer: what it held is not copied.
template <typename T>
void Widen(b2BroadPhase& pPhase, T* b2BroadPhase::*pData, int32 b2BroadPhase::*pCapacity, int32 pRoom) {
  // Room that is already large enough is kept, so this cannot shrink a buffer.
  if (pPhase.*pCapacity >= pRoom) return;
  // The broad phase later frees or grows this memory with b2Free, so the replacement must come
  // from b2Alloc and the capacity must change along with the pointer.
  b2Free(pPhase.*pData);
  pPhase.*pData = static_cast<T*>(b2Alloc(pRoom * static_cast<int32>(sizeof(T))));
  pPhase.*pCapacity = pRoom;
}

// Room for far more than the busiest arena moves and pairs in one step (about 36 KB).
constexpr int32 kMoveRoom = 1024;
// A move is a 4-byte id and a pair two of them: 1024 * 4 + 4096 * 8 = 36864 bytes.
constexpr int32 kPairRoom = 4096;

// Only for a world that has not stepped yet: nothing is buffered then.
void MakeBroadPhaseRoom(b2World& pWorld) {
  // The world hands out its contact manager as const only, hence the cast.
  b2BroadPhase& phase = const_cast<b2ContactManager&>(pWorld.GetContactManager()).m_broadPhase;
  Widen(phase, Member(MoveBufferData{}), Member(MoveBuffer{}), kMoveRoom);
  Widen(phase, Member(PairBufferData{}), Member(PairBuffer{}), kPairRoom);
}
}  // namespace

// Made on first use and never deleted, so it stays valid while other static objects are torn down.
PhysicsWorld& PhysicsWorld::Get() {
  static PhysicsWorld* instance = new PhysicsWorld();
  return *instance;
}

PhysicsWorld::PhysicsWorld() {
  // A set bit b in mask[a] lets layers a and b collide; here every layer meets every other.
  for (auto& m : mask) m = 0xffffffffu;
  // Room for a busy scene's worth, so that a pool's object enabled for the first time in play
  // seldom finds a list full (the lists keep their room across worlds).
  _bodies.reserve(1024);
  _colliders.reserve(1024);
  _pairs.reserve(256);
  _events.reserve(256);
  _stays.reserve(256);
  _dropped.reserve(64);
  Engine::AddSystem(this);
}

// The settings are read before the world is made, so that the constructor gets the right gravity.
// The listener and filter are in place before any body exists, so no contact can begin unseen.
// After OnWorldReset the next call goes through all of this again.
b2World& PhysicsWorld::World() {
  if (!_settingsLoaded) LoadSettings();
  if (!_world) {
    _world = new b2World(ToB2(gravity));
    MakeBroadPhaseRoom(*_world);
    _world->SetContactListener(this);
    _world->SetContactFilter(this);
  }
  return *_world;
}

void PhysicsWorld::OnWorldReset() {
  // Every component is gone by now; whatever is left is dropped with the Box2D world.
  for (auto* rb : _bodies) rb->_inWorld = false;
  // With the count at zero, a late DropContacts on this collider has no pairs to search for.
  for (auto* c : _colliders) c->_inWorld = false, c->_pairCount = 0;
  _bodies.clear();
  _colliders.clear();
  _pairs.clear();
  _pairIndex.Clear();
  // Indices into the pair list taken before this point must not be trusted any more; the counter
  // is how Deliver notices.
  ++_pairEdits;
  _events.clear();
  _stays.clear();
  ignoredPairs.clear();
  delete _world;
  _world = nullptr;
  _step = 0;
  queriesHitTriggers = true;
  // The next World() call reads physics.json again, which also brings back the gravity and layer
  // mask that code may have changed.
  _settingsLoaded = false;
}

// Starts from the defaults, so a second load does not keep exceptions from the first. A missing
// file is normal and leaves the defaults without an error message. A bad gravity or ignore entry
// is logged and skipped, and the rest of the file still counts.
void PhysicsWorld::LoadSettings() {
  _settingsLoaded = true;
  gravity = {0, -9.81f};
  for (auto& m : mask) m = 0xffffffffu;
  std::error_code ec;
  if (!std::filesystem::exists(Resources::ContentRoot() / "physics.json", ec)) {
    ApplyGravity();
    return;
  }
  Json j;
  if (!Resources::ReadJson("physics.json", j) || !j.is_object()) {
    ApplyGravity();
    return;
  }
  if (auto it = j.find("gravity"); it != j.end()) {
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
      gravity = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    else Log::Error("physics.json: gravity must be [x, y]");
  }
  // A layer may be given as a number from 0 to 31 or by name; everything else gives -1, which the
  // caller reports.
  auto layerOf = [](const Json& v) -> int {
    if (v.is_number_integer()) {
      int l = v.get<int>();
      return l >= 0 && l < 32 ? l : -1;
    }
    if (v.is_string()) return Layers::NameToLayer(v.get<std::string>());
    return -1;
  };
  if (auto it = j.find("ignore"); it != j.end() && it->is_array()) {
    for (auto& p : *it) {
      int a = p.is_array() && p.size() == 2 ? layerOf(p[0]) : -1;
      int b = p.is_array() && p.size() == 2 ? layerOf(p[1]) : -1;
      if (a < 0 || b < 0) {
        Log::Error("physics.json: ignore entry " + p.dump() + " does not name two layers");
        continue;
      }
      // ShouldCollide looks at one side of the matrix only, so both must agree. For the entry [3,
      // 5], bit 5 leaves mask[3] and bit 3 leaves mask[5].
      mask[a] &= ~(1u << b);
      mask[b] &= ~(1u << a);
    }
  }
  ApplyGravity();
  // Box2D does not ask the filter again for contacts it already has; the next Sync refilters every
  // fixture.
  refilterAll = true;
}

void PhysicsWorld::ApplyGravity() {
  if (_world) _world->SetGravity(ToB2(gravity));
}

// A pair matches in either order. The search is linear, so its cost grows with the number of
// ignored pairs.
bool PhysicsWorld::Ignored(const Collider2D* a, const Collider2D* b) const {
  for (auto& p : ignoredPairs)
    if ((p.first == a && p.second == b) || (p.first == b && p.second == a)) return true;
  return false;
}

bool PhysicsWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  // The layers ride in the fixtures (LayerOf): most pairs the matrix drops never reach the colliders.
  if (!(mask[LayerOf(fa)] & (1u << LayerOf(fb)))) return false;
  const Collider2D* a = ColliderOf(fa);
  const Collider2D* b = ColliderOf(fb);
  // A collider can own several fixtures, which must not be paired with each other.
  if (!a || !b || a == b) return false;
  return ignoredPairs.empty() || !Ignored(a, b);
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::AddBody(Rigidbody2D* rb) {
  if (rb->_inWorld) return;
  rb->_inWorld = true;
  // Zero makes the next Sync compare the pose, since a transform that has been written has a
  // larger stamp.
  rb->_syncedStamp = 0;
  rb->_index = _bodies.size();
  _bodies.push_back(rb);
}

void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
  if (!rb->_inWorld) return;
  // Exits are sent while the body is still listed. The colliders stay attached to it; this ends
  // their contacts and takes the body off the list.
  for (auto* c : rb->_colliders) DropContacts(c);
  rb->_inWorld = false;
  size_t i = rb->_index;
  // The last entry fills the gap, so removal takes constant time and the list has no lasting
  // order. The moved entry must learn its new index, or its own removal would take out the wrong
  // body.
  _bodies[i] = _bodies.back();
  _bodies[i]->_index = i;
  _bodies.pop_back();
}

void PhysicsWorld::AddCollider(Collider2D* c) {
  if (c->_inWorld) return;
  c->_inWorld = true;
  c->_index = _colliders.size();
  _colliders.push_back(c);
  // Attach comes last: it builds the fixtures and needs the collider's layer and parents as they
  // are now.
  Attach(c);
}

void PhysicsWorld::RemoveCollider(Collider2D* c) {
  if (!c->_inWorld) return;
  // Detach runs exit handlers, which may remove other colliders and so move this one in the list.
  // That is why _index is read after it.
  Detach(c);
  c->_inWorld = false;
  size_t i = c->_index;
  _colliders[i] = _colliders.back();
  _colliders[i]->_index = i;
  _colliders.pop_back();
}

// Puts the collider's fixtures on the nearest rigidbody in its parents, or on a static body of its
// own at its pose. It detaches first, so it also serves to move a collider from one body to
// another.
void PhysicsWorld::Attach(Collider2D* c) {
  Detach(c);
  c->_layer = c->GetGameObject()->layer;
  Rigidbody2D* rb = c->GetComponentInParent<Rigidbody2D>();
  b2Body* body;
  // A rigidbody that is not in the world or has no Box2D body yet cannot carry fixtures, so the
  // collider stands on its own for now.
  if (rb && rb->_inWorld && rb->_body) {
    c->_attached = rb;
    rb->_colliders.push_back(c);
    body = rb->_body;
  } else {
    Transform& t = c->GetTransform();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(t.Position().XY());
    def.angle = t.Rotation() * kDeg2Rad;
    def.userData.pointer = 0;
    c->_ownBody = World().CreateBody(&def);
    c->_syncedPosition = t.Position().XY();
    c->_syncedRotation = t.Rotation();
    body = c->_ownBody;
  }
  // Makes the next Sync compare pose and shapes once more. The affine must be filled before the
  // fixtures, which are built through it.
  c->_syncedStamp = 0;
  UpdateAffine(c, c->_m);
  BuildFixtures(c, body);
  if (c->_attached) c->_attached->UpdateMass();
}

// Contacts end first, while the fixtures and the attached body can still be read by handlers. When
// Box2D then reports the end of the same contacts, EndContact finds no pair and does nothing.
void PhysicsWorld::Detach(Collider2D* c) {
  DropContacts(c);
  if (c->_ownBody) {
    // Destroying the static body destroys its fixtures too; on a shared rigidbody they must be
    // taken off one by one.
    World().DestroyBody(c->_ownBody);
    c->_ownBody = nullptr;
  } else if (c->_attached && c->_attached->_body) {
    for (auto* f : c->_fixtures) c->_attached->_body->DestroyFixture(f);
  }
  c->_fixtures.clear();
  if (Rigidbody2D* rb = c->_attached) {
    // The collider leaves the body's list before the mass is worked out again.
    std::erase(rb->_colliders, c);
    c->_attached = nullptr;
    rb->UpdateMass();
  }
}

// Replaces the fixtures but keeps the pairs. Destroying them lowers a pair's count to zero with no
// exit sent, since no step is running. If the new shapes touch again in the next step, the count
// goes back to 1 with no second enter; if not, Simulate sends the exit.
void PhysicsWorld::Rebuild(Collider2D* c) {
  c->_dirty = false;
  b2Body* body = c->_ownBody ? c->_ownBody : (c->_attached ? c->_attached->_body : nullptr);
  if (!body) return;
  // Contacts of the old shapes end outside the step; pairs left at zero end after the next one.
  WakeAround(c);
  for (auto* f : c->_fixtures) body->DestroyFixture(f);
  c->_fixtures.clear();
  UpdateAffine(c, c->_m);
  BuildFixtures(c, body);
  if (c->_attached) c->_attached->UpdateMass();
}

namespace {
// Collider space to body space, then into Box2D shapes, each handed to Add.
class ShapeMaker : public ShapeSink {
 public:
  explicit ShapeMaker(const float* m) : _m(m) {}
  // The array holds two column vectors and an offset: x axis in 0 and 1, y axis in 2 and 3,
  // translation in 4 and 5.
  b2Vec2 Map(Vec2 p) const { return {_m[0] * p.x + _m[2] * p.y + _m[4], _m[1] * p.x + _m[3] * p.y + _m[5]}; }
  void Circle(Vec2 center, float radius) override {
    // A circle cannot become an ellipse, so the longer axis sets its size: radius 0.5 under scale
    // (2, 3) becomes 1.5. The floor of 0.005 keeps a circle scaled to nothing from having no
    // extent.
    float s = std::max(std::hypot(_m[0], _m[1]), std::hypot(_m[2], _m[3]));
    b2CircleShape shape;
    shape.m_p = Map(center);
    shape.m_radius = std::max(std::fabs(radius) * s, 0.005f);
    Add(shape);
  }
  void Polygon(const Vec2* points, int count) override {
    if (count < 3 || count > b2_maxPolygonVertices) return;
    // Box2D replaces a degenerate polygon by a unit box: weld and check first.
    b2Vec2 v[b2_maxPolygonVertices];
    int n = 0;
    for (int i = 0; i < count; ++i) {
      b2Vec2 p = Map(points[i]);
      bool unique = true;
      // Points closer than half of Box2D's linear slop count as one; the comparison is on squared
      // distances, hence the 0.25.
      for (int k = 0; k < n && unique; ++k) unique = b2DistanceSquared(p, v[k]) > 0.25f * b2_linearSlop * b2_linearSlop;
      if (unique) v[n++] = p;
    }
    if (n < 3) return;
    float area = 0;
    // The sum is twice the signed area, so a unit square gives 2 and points on one line give 0.
    // The absolute value is tested because a mirroring scale reverses the winding.
    for (int i = 0; i < n; ++i) area += b2Cross(v[i], v[(i + 1) % n]);
    if (std::fabs(area) < 1e-5f) return;
    count = n;
    b2PolygonShape shape;
    shape.Set(v, count);
    Add(shape);
  }
  void Edge(Vec2 a, Vec2 b) override {
    b2Vec2 va = Map(a), vb = Map(b);
    // Segments shorter than the linear slop are left out, as they give no usable direction for a
    // normal.
    if (b2DistanceSquared(va, vb) < b2_linearSlop * b2_linearSlop) return;
    b2EdgeShape shape;
    shape.SetTwoSided(va, vb);
    Add(shape);
  }

 protected:
  virtual void Add(const b2Shape& s) = 0;

 private:
  const float* _m;
};

// Makes a fixture of each shape it is given and records it in out, which is the collider's own
// fixture list. The definition is filled once and shared by all the shapes; only the shape pointer
// changes.
class FixtureBuilder final : public ShapeMaker {
 public:
  FixtureBuilder(b2Body* body, Collider2D* c, int layer, const float* m, std::vector<b2Fixture*>& out)
      : ShapeMaker(m), _body(body), _out(out) {
    _def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    // The category bits hold the layer number itself, not a bit for it. That works because
    // ShouldCollide replaces Box2D's own mask test, and it fits 32 layers into a 16-bit field.
    _def.filter.categoryBits = static_cast<uint16>(layer & 31);  // see LayerOf
    _def.isSensor = c->IsTrigger();
    _def.friction = c->Friction();
    _def.restitution = c->Bounciness();
    // Triggers have no density, so they add nothing to their body's mass.
    _def.density = c->IsTrigger() ? 0.0f : 1.0f;
  }

 private:
  void Add(const b2Shape& s) override {
    // CreateFixture clones the shape, so a pointer to the caller's local is enough.
    _def.shape = &s;
    _out.push_back(_body->CreateFixture(&_def));
  }
  b2Body* _body;
  std::vector<b2Fixture*>& _out;
  b2FixtureDef _def;
};

// Calls f with the shape as its own kind; false for a kind it does not know.
template <typename F> bool AsKind(const b2Shape& s, F&& f) {
  switch (s.GetType()) {
    case b2Shape::e_circle: f(static_cast<const b2CircleShape&>(s)); return true;
    case b2Shape::e_polygon: f(static_cast<const b2PolygonShape&>(s)); return true;
    case b2Shape::e_edge: f(static_cast<const b2EdgeShape&>(s)); return true;
    default: return false;
  }
}

// Copies a made shape over a fixture's shape of the same kind.
template <typename S> void CopyOver(const S& from, b2Shape* to) { *static_cast<S*>(to) = from; }

// New shapes of the same kinds, one for each fixture in order, written into those fixtures; or,
// with write false, only whether they would be, the first few kept so that WriteKept can write
// them without making them again.
class ShapeWriter final : public ShapeMaker {
 public:
  ShapeWriter(const std::vector<b2Fixture*>& fixtures, const float* m, bool write)
      : ShapeMaker(m), _fixtures(fixtures), _write(write) {}
  // Every fixture must have received a shape as well: one new shape for two fixtures is no match.
  bool Matched() const { return _matched && _next == _fixtures.size(); }
  // Writes the kept shapes into their fixtures; false, writing nothing, when there were more.
  bool WriteKept() const {
    // Beyond kKept the shapes were checked but not stored, so the caller has to build them again
    // in write mode.
    if (_next > kKept) return false;
    for (size_t i = 0; i < _next; ++i)
      std::visit([&](const auto& shape) { CopyOver(shape, _fixtures[i]->GetShape()); }, _kept[i]);
    return true;
  }

 private:
  static constexpr size_t kKept = 4;
  void Add(const b2Shape& s) override {
    // A live contact is of a class chosen by the kinds of its two shapes, so a fixture may change
    // its size but not its kind. One mismatch fails the whole run.
    if (!_matched || _next >= _fixtures.size() || _fixtures[_next]->GetType() != s.GetType()) {
      _matched = false;
      return;
    }
    size_t at = _next++;
    bool known = true;
    if (_write) known = AsKind(s, [&](const auto& shape) { CopyOver(shape, _fixtures[at]->GetShape()); });
    else if (at < kKept) known = AsKind(s, [&](const auto& shape) { _kept[at] = shape; });
    if (!known) _matched = false;
  }
  const std::vector<b2Fixture*>& _fixtures;
  size_t _next = 0;
  bool _matched = true;
  bool _write;
  std::variant<b2CircleShape, b2PolygonShape, b2EdgeShape> _kept[kKept];
};
}  // namespace

// Appends to the collider's fixture list, so callers must have emptied it first.
void PhysicsWorld::BuildFixtures(Collider2D* c, b2Body* body) {
  FixtureBuilder builder(body, c, c->_layer, c->_m, c->_fixtures);
  c->BuildShapes(builder);
  WakeAround(c);
}

namespace {
// Wakes the owner of every non-static fixture that the query box touches; returning true keeps the
// query going.
class WakeQuery final : public b2QueryCallback {
 public:
  bool ReportFixture(b2Fixture* f) override {
    if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
    return true;
  }
};
}  // namespace

void PhysicsWorld::WakeAround(Collider2D* c) {
  // Sleeping bodies do not look at new or changed shapes: wake what the shapes reach.
  WakeQuery q;
  for (b2Fixture* f : c->_fixtures) {
    // The collider's own body is woken too, not only its neighbours.
    if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), i);
      World().QueryAABB(&q, box);
    }
  }
}

namespace {
// Where a collider's shapes reach with its body where it is; false when it has none.
bool Reach(const std::vector<b2Fixture*>& fixtures, b2AABB& out) {
  bool any = false;
  for (const b2Fixture* f : fixtures)
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), i);
      // A new b2AABB holds no set values, so the first box is copied, not combined.
      if (any) out.Combine(box);
      else out = box;
      any = true;
    }
  return any;
}
}  // namespace

// Writes the shapes for a new affine into the existing fixtures, so that contacts live on with no
// exit or enter. It returns false, with nothing changed, when there are no fixtures or when the
// new shapes differ in number or kind. That can happen when a scale shrinks a polygon to nothing
// and it is left out; the caller then rebuilds.
bool PhysicsWorld::Reshape(Collider2D* c, const float m[6]) {
  if (c->_fixtures.empty()) return false;
  // The dry run comes before any write, so that a mismatch at the last shape cannot leave the
  // first ones already altered.
  ShapeWriter check(c->_fixtures, m, false);
  c->BuildShapes(check);
  if (!check.Matched()) return false;
  b2AABB before{}, after{};
  // The old bounds must be taken now, before the shapes are overwritten.
  bool reached = Reach(c->_fixtures, before);
  if (!check.WriteKept()) {
    ShapeWriter write(c->_fixtures, m, true);
    c->BuildShapes(write);
  }
  std::copy(m, m + 6, c->_m);
  // The broad phase takes the new bounds, as after a placement; the pose stays as it is.
  b2Body* body = c->_fixtures.front()->GetBody();
  body->SetTransform(body->GetPosition(), body->GetAngle());
  if (c->_attached) c->_attached->UpdateMass();
  // Bodies asleep where the old or the new shapes reach must look at them: one query for both.
  if (Reach(c->_fixtures, after)) {
    if (reached) before.Combine(after);
    else before = after;
    reached = true;
  }
  if (body->GetType() != b2_staticBody) body->SetAwake(true);
  WakeQuery q;
  if (reached) World().QueryAABB(&q, before);
  return true;
}

// Fills m with the map from collider space to body space. Without a rigidbody, or with one on the
// same object, the body already carries position and rotation, so only the world scale is left.
void PhysicsWorld::UpdateAffine(Collider2D* c, float m[6]) const {
  Transform& t = c->GetTransform();
  Rigidbody2D* rb = c->_attached;
  if (!rb || rb->GetGameObject() == c->GetGameObject()) {
    Vec2 s = t.LossyScale();
    m[0] = s.x;
    m[1] = 0;
    m[2] = 0;
    m[3] = s.y;
    m[4] = 0;
    m[5] = 0;
    return;
  }
  // A collider on a child: its local axes seen from the body, composed from the local poses in
  // between so that moving the body leaves them bit for bit the same.
  Transform& bt = rb->GetTransform();
  Transform* chain[16];
  int depth = 0;
  for (Transform* k = &t; k && k != &bt && depth < 16; k = k->Parent()) chain[depth++] = k;
  // The chain is usable if it ended right below the body within 15 links; deeper ones take the
  // world-space way below.
  if (depth > 0 && depth < 16 && chain[depth - 1]->Parent() == &bt) {
    float rotation = 0;
    Vec2 scale = bt.LossyScale(), offset{0, 0};
    // Runs from the body down to the collider. With body scale (2, 1) and a child at (1, 0),
    // turned 90 degrees and scaled (1, 3), the offset is (2, 0), the scale (2, 3), and m becomes
    // {0, 2, -3, 0, 2, 0}. The collider's point (1, 1) then lands at (-1, 2). Scales multiply axis
    // by axis, so a rotated child of a stretched parent is not sheared.
    for (int i = depth - 1; i >= 0; --i) {
      Vec3 lp = chain[i]->LocalPosition();
      offset += RotateDegrees({lp.x * scale.x, lp.y * scale.y}, rotation);
      rotation += chain[i]->LocalRotation();
      Vec2 ls = chain[i]->LocalScale();
      scale = {scale.x * ls.x, scale.y * ls.y};
    }
    Vec2 ex = RotateDegrees({scale.x, 0}, rotation), ey = RotateDegrees({0, scale.y}, rotation);
    m[0] = ex.x;
    m[1] = ex.y;
    m[2] = ey.x;
    m[3] = ey.y;
    m[4] = offset.x;
    m[5] = offset.y;
    return;
  }
  // Takes the collider's origin and unit axes to world space, then turns them back by the body's
  // rotation. Moving the body can change the last bits here, which Sync then sees as a new shape.
  Vec2 bp = bt.Position().XY();
  float a = -bt.Rotation() * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
  auto rot = [&](Vec2 v) { return Vec2{cs * v.x - sn * v.y, sn * v.x + cs * v.y}; };
  Vec2 o = t.TransformPoint({0, 0});
  Vec2 ex = rot(t.TransformPoint({1, 0}) - o), ey = rot(t.TransformPoint({0, 1}) - o), oo = rot(o - bp);
  m[0] = ex.x;
  m[1] = ex.y;
  m[2] = ey.x;
  m[3] = ey.y;
  m[4] = oo.x;
  m[5] = oo.y;
}

// The newest write that could change what UpdateAffine returns; if it is no newer than the last
// sync, the affine need not be computed. It must cover everything UpdateAffine reads, so the two
// have to be changed together.
uint64_t PhysicsWorld::AffineStamp(const Collider2D* c) {
  const Transform& t = c->GetTransform();
  const Rigidbody2D* rb = c->_attached;
  if (!rb || rb->GetGameObject() == c->GetGameObject()) return LossyScaleStamp(t);
  // The same walk as UpdateAffine: local poses up to the body, then the body's scale.
  const Transform& bt = rb->GetTransform();
  uint64_t s = 0;
  int depth = 0;
  const Transform* k = &t;
  for (; k && k != &bt && depth < 16; k = k->Parent(), ++depth) s = std::max(s, k->WriteStamp());
  // Moving the body itself does not count on this path, only its scale does, so a moving body does
  // not cause its children's shapes to be compared.
  if (k == &bt && depth < 16) return std::max(s, LossyScaleStamp(bt));
  return std::max(t.ChainStamp(), bt.ChainStamp());
}

// ---------------------------------------------------------------- contacts

size_t PairTable::Home(const Collider2D* lo, const Collider2D* hi) const {
  // Each pointer gets its own odd multiplier and the high bits are folded down, because aligned
  // pointers differ little in their low bits. The final mask needs a table size that is a power of
  // two.
  uint64_t h =
      reinterpret_cast<uintptr_t>(lo) * 0x9e3779b97f4a7c15ull ^ reinterpret_cast<uintptr_t>(hi) * 0xc2b2ae3d27d4eb4full;
  return static_cast<size_t>(h ^ (h >> 29)) & (_slots.size() - 1);
}

// Linear probing: gives the pair's slot, or the empty slot where it would go. The loop ends
// because Insert keeps at least half the slots empty.
size_t PairTable::Locate(const Collider2D* lo, const Collider2D* hi) const {
  size_t mask = _slots.size() - 1;
  for (size_t i = Home(lo, hi);; i = (i + 1) & mask) {
    const Slot& s = _slots[i];
    if (!s.lo || (s.lo == lo && s.hi == hi)) return i;
  }
}

// Order brings the two into one fixed order, so (a, b) and (b, a) find the same slot. The result
// is -1 when there is no such pair.
int PairTable::Find(const Collider2D* a, const Collider2D* b) const {
  Order(a, b);
  const Slot& s = _slots[Locate(a, b)];
  return s.lo ? s.index : -1;
}

void PairTable::Insert(const Collider2D* a, const Collider2D* b, int index) {
  // Grows before the table would be more than half full: with 8 slots, the fifth entry doubles it
  // to 16.
  if (2 * (_size + 1) > _slots.size()) Grow(_slots.size() * 2);
  Order(a, b);
  _slots[Locate(a, b)] = Slot{a, b, index};
  ++_size;
}

void PairTable::SetIndex(const Collider2D* a, const Collider2D* b, int index) {
  Order(a, b);
  Slot& s = _slots[Locate(a, b)];
  if (s.lo) s.index = index;
}

void PairTable::Erase(const Collider2D* a, const Collider2D* b) {
  Order(a, b);
  size_t mask = _slots.size() - 1;
  size_t hole = Locate(a, b);
  if (!_slots[hole].lo) return;
  --_size;
  // Shift back every later entry of the run that may sit in the hole.
  for (size_t i = (hole + 1) & mask; _slots[i].lo; i = (i + 1) & mask) {
    size_t home = Home(_slots[i].lo, _slots[i].hi);
    // Compares how far the entry sits from its home with how far it sits from the hole, both
    // modulo the table size. With the hole at 2 and an entry at 4, home 2 gives 2 >= 2 and it
    // moves; home 3 gives 1 >= 2 and it stays, since a search from 3 would never look at 2.
    if (((i - home) & mask) >= ((i - hole) & mask)) {
      _slots[hole] = _slots[i];
      hole = i;
    }
  }
  _slots[hole] = Slot{};
}

void PairTable::Clear() {
  std::fill(_slots.begin(), _slots.end(), Slot{});
  _size = 0;
}

// Every entry is placed anew because its home depends on the table size. Insert counts them again,
// hence the reset of _size; with doubled room it does not grow from inside.
void PairTable::Grow(size_t capacity) {
  std::vector<Slot> old(capacity);
  old.swap(_slots);
  _size = 0;
  for (const Slot& s : old)
    if (s.lo) Insert(s.lo, s.hi, s.index);
}

void PhysicsWorld::AddPair(const Pair& p) {
  ++_pairEdits;
  // The index is the place the pair is about to take, so this must come before the push_back.
  _pairIndex.Insert(p.a, p.b, static_cast<int>(_pairs.size()));
  _pairs.push_back(p);
  ++p.a->_pairCount;
  ++p.b->_pairCount;
}

// Fills the gap with the last pair, so any index or reference into the list may be stale
// afterwards. The erased pair's table entry goes while _pairs[i] still names it, and the moved
// pair's entry is then pointed at i.
void PhysicsWorld::ErasePair(int i) {
  ++_pairEdits;
  --_pairs[i].a->_pairCount;
  --_pairs[i].b->_pairCount;
  _pairIndex.Erase(_pairs[i].a, _pairs[i].b);
  if (static_cast<size_t>(i) + 1 != _pairs.size()) {
    _pairs[i] = _pairs.back();
    _pairIndex.SetIndex(_pairs[i].a, _pairs[i].b, i);
  }
  _pairs.pop_back();
}

void PhysicsWorld::Capture(b2Contact* c, ContactData& out) {
  b2WorldManifold wm;
  c->GetWorldManifold(&wm);
  out.count = c->GetManifold()->pointCount;
  out.normal = wm.normal;
  for (int i = 0; i < out.count && i < 2; ++i) {
    out.points[i] = wm.points[i];
    out.separations[i] = wm.separations[i];
  }
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b) return;
  int i = FindPair(a, b);
  if (i >= 0) {  // another shape of a known pair, or shapes rebuilt
    Pair& p = _pairs[i];
    // The contact is remembered only while it is the sole one. A pair at count 0 after a rebuild
    // goes to 1 and keeps it; a second shape makes the count 2 and clears it.
    p.contact = ++p.count == 1 ? contact : nullptr;
    return;
  }
  bool trigger = a->IsTrigger() || b->IsTrigger();
  // The pair starts as not entered: the enter is only queued, and Deliver sets the flag when the
  // handlers get it.
  AddPair(Pair{a, b, 1, trigger, false, _step, contact});
  Event e{Kind::Enter, a, b, trigger, {}};
  if (!trigger) {
    Capture(contact, e.data);
    // The velocities are taken at the first touch, before this contact is solved, so handlers see
    // the speed of the impact and not that of the rebound.
    e.data.hasVelocity = true;
    e.data.velocityFirst = contact->GetFixtureA()->GetBody()->GetLinearVelocity();
    e.data.velocitySecond = contact->GetFixtureB()->GetBody()->GetLinearVelocity();
  }
  _events.push_back(e);
}

void PhysicsWorld::EndContact(b2Contact* contact) {
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  int i = FindPair(a, b);
  if (i < 0) return;  // dropped already
  Pair& p = _pairs[i];
  p.contact = nullptr;  // with two or more left, which one stays is not kept
  // The exit waits until the last touching shapes of the two colliders part.
  if (--p.count > 0) return;
  if (!_stepping) return;  // shapes rebuilt by code: decided after the next step
  _events.push_back(Event{Kind::Exit, p.a, p.b, p.trigger, {}});
  ErasePair(i);
}

void PhysicsWorld::DropContacts(Collider2D* c) {
  // Contacts of this collider end now, while it can still be read by the other side.
  // Handlers may end other contacts: look the list up again after each exit.
  while (c->_pairCount > 0) {
    int i = -1;
    for (size_t k = 0; k < _pairs.size() && i < 0; ++k)
      if (_pairs[k].a == c || _pairs[k].b == c) i = static_cast<int>(k);
    if (i < 0) break;
    // A copy, because erasing overwrites this place in the list. The pair is erased before the
    // handlers run, so they no longer see it as touching.
    Pair p = _pairs[i];
    ErasePair(i);
    // The enter is still in the queue, so no handler knows of this contact; the loop below cancels
    // it.
    if (!p.entered) continue;
    Collider2D* other = p.a == c ? p.b : p.a;
    SendSide(Kind::Exit, p.trigger, other, c, nullptr, false);
    SendSide(Kind::Exit, p.trigger, c, other, nullptr, false);
  }
  // Queued events not yet delivered.
  if (_events.empty()) return;
  // SIZE_MAX means that no delivery is running, so the whole queue is searched; otherwise events
  // already handled are skipped.
  size_t start = _deliverIndex == SIZE_MAX ? 0 : _deliverIndex;
  // Handlers called below can come back here for another collider. Each call uses just its own
  // tail of _dropped and cuts it off at the end.
  size_t mark = _dropped.size();
  for (size_t i = start; i < _events.size(); ++i) {
    Event& e = _events[i];
    if (e.first != c && e.second != c) continue;
    Collider2D* other = e.first == c ? e.second : e.first;
    bool current = i == _deliverIndex;
    Kind kind = e.kind;
    bool trigger = e.trigger;
    // Deliver and SendPair take a null side as cancelled, so the entry can stay where it is
    // without shifting the others.
    e.first = e.second = nullptr;
    // This event is being delivered right now; clearing it is enough to stop its second side.
    if (current) continue;
    // An enter that was never delivered vanishes, and so does a later exit with the same collider.
    // An exit whose enter was seen is sent at once instead of being lost.
    if (kind == Kind::Enter) {
      _dropped.push_back(other);
      continue;
    }
    if (std::find(_dropped.begin() + mark, _dropped.end(), other) != _dropped.end()) continue;
    SendSide(Kind::Exit, trigger, other, c, nullptr, false);
    SendSide(Kind::Exit, trigger, c, other, nullptr, false);
  }
  _dropped.resize(mark);
}

bool PhysicsWorld::IsTouching(const Collider2D* a, const Collider2D* b) const {
  int i = FindPair(a, b);
  return i >= 0 && _pairs[i].count > 0;
}

bool PhysicsWorld::IsTouchingLayers(const Collider2D* c, int m) const {
  if (c->_pairCount == 0) return false;
  for (auto& p : _pairs) {
    if (p.count <= 0 || (p.a != c && p.b != c)) continue;
    const Collider2D* o = p.a == c ? p.b : p.a;
    if (LayerMask::Contains(m, o->GetGameObject()->layer)) return true;
  }
  return false;
}

bool PhysicsWorld::PairContact(const Pair& p, Collider2D* a, Collider2D* b, ContactData& out) const {
  // The only touching contact of the two is the one the search below would find.
  if (!p.contact || p.count != 1) return FindContact(a, b, out);
  Capture(p.contact, out);
  // Box2D's normal runs from fixture A to fixture B; it is turned round where needed so that out
  // goes from a to b.
  if (ColliderOf(p.contact->GetFixtureA()) != a) out.normal = -out.normal;
  return true;
}

// Walks the contacts of a's body, which may carry other colliders as well, until one joins exactly
// these two. The normal in out points from a to b.
bool PhysicsWorld::FindContact(Collider2D* a, Collider2D* b, ContactData& out) const {
  b2Body* body = a->_ownBody ? a->_ownBody : (a->_attached ? a->_attached->_body : nullptr);
  if (!body) return false;
  for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next) {
    b2Contact* k = ce->contact;
    if (!k->IsTouching()) continue;
    Collider2D* ka = ColliderOf(k->GetFixtureA());
    Collider2D* kb = ColliderOf(k->GetFixtureB());
    if (ka == a && kb == b) {
      Capture(k, out);
      return true;
    }
    if (ka == b && kb == a) {
      Capture(k, out);
      out.normal = -out.normal;
      return true;
    }
  }
  return false;
}

unsigned PhysicsWorld::HandlerBit(Kind kind, bool trigger) {
  switch (kind) {
    case Kind::Enter: return trigger ? Component::kTriggerEnter : Component::kCollisionEnter;
    case Kind::Stay: return trigger ? Component::kTriggerStay : Component::kCollisionStay;
    default: return trigger ? Component::kTriggerExit : Component::kCollisionExit;
  }
}

// True if a component on the collider's object, or on its rigidbody's object when that is another
// one, has the handler. This lets SendSide skip building the collision data.
bool PhysicsWorld::Handles(const Collider2D* self, unsigned bit) {
  const GameObject* g = self->GetGameObject();
  if (g->CallbackUnion() & bit) return true;
  const Rigidbody2D* rb = self->_attached;
  return rb && rb->GetGameObject() != g && (rb->GetGameObject()->CallbackUnion() & bit);
}

void PhysicsWorld::SendSide(Kind kind, bool trigger, Collider2D* self, Collider2D* other, const ContactData* data,
                            bool selfIsFirst) {
  if (self && Handles(self, HandlerBit(kind, trigger))) Dispatch(kind, trigger, self, other, data, selfIsFirst);
}

void PhysicsWorld::Dispatch(Kind kind, bool trigger, Collider2D* self, Collider2D* other, const ContactData* data,
                            bool selfIsFirst) {
  if (!self || !other || self->IsDestroying()) return;
  unsigned bit = HandlerBit(kind, trigger);
  // The collider's own object hears first, then the rigidbody's if it is a different one, so no
  // object is called twice.
  GameObject* receivers[2] = {self->GetGameObject(), nullptr};
  if (Rigidbody2D* rb = self->_attached; rb && rb->GetGameObject() != receivers[0]) receivers[1] = rb->GetGameObject();
  Collision2D col;
  if (!trigger) {
    col.Collider = other;
    col.OtherCollider = self;
    col.Rigidbody = other->_attached;
    col.OtherRigidbody = self->_attached;
    col.GameObject = other->GetGameObject();
    col.RelativeVelocity = BodyVelocity(other) - BodyVelocity(self);
    if (data && data->hasVelocity) {
      Vec2 v1 = FromB2(data->velocityFirst), v2 = FromB2(data->velocitySecond);
      // The velocity of the other side as seen from self. If the first moves at (3, 0) and the
      // second stands still, the first is told (-3, 0) and the second (3, 0).
      col.RelativeVelocity = selfIsFirst ? v2 - v1 : v1 - v2;
    }
    if (data) {
      col.ContactCount = std::min(data->count, 2);
      // The stored normal points from first to second; handlers see it pointing at themselves.
      Vec2 n = FromB2(data->normal) * (selfIsFirst ? -1.0f : 1.0f);
      for (int i = 0; i < col.ContactCount; ++i)
        col.Contacts[i] = ContactPoint2D{FromB2(data->points[i]), n, data->separations[i]};
    }
  }
  // Handlers may deactivate or even destroy either side at once: check before each call.
  Ref<Collider2D> selfRef(self), otherRef(other);
  for (GameObject* g : receivers) {
    // An object none of whose components has the handler would call nothing.
    if (!g || !(g->CallbackUnion() & bit) || !selfRef || !ActiveReceiver(g)) continue;
    Ref<GameObject> alive(g);
    auto& comps = g->Components();
    // Components without a handler are passed over; the checks run before each call, and the
    // object's own after it, before its list is read again.
    // Those before the first or after the last with the handler are not looked at.
    for (size_t i = g->FirstWith(bit); i < comps.size() && i <= g->LastWith(bit); ++i) {
      Component* k = comps[i].get();
      if (!(k->CallbackMask() & bit) || k->IsDestroying()) continue;
      // Enter and stay stop once self has left the world; exits go on, because leaving the world
      // is a common cause of them.
      if (!selfRef || !otherRef || !ActiveReceiver(g) || (!self->_inWorld && kind != Kind::Exit)) break;
      if (trigger) {
        switch (kind) {
          case Kind::Enter: k->OnTriggerEnter2D(other); break;
          case Kind::Stay: k->OnTriggerStay2D(other); break;
          case Kind::Exit: k->OnTriggerExit2D(other); break;
        }
      } else {
        switch (kind) {
          case Kind::Enter: k->OnCollisionEnter2D(col); break;
          case Kind::Stay: k->OnCollisionStay2D(col); break;
          case Kind::Exit: k->OnCollisionExit2D(col); break;
        }
      }
      if (!alive) break;
    }
  }
}

void PhysicsWorld::SendPair(Kind kind, bool trigger, Collider2D* first, Collider2D* second, const ContactData* data,
                            size_t eventIndex) {
  SendSide(kind, trigger, first, second, data, true);
  // The first side's handlers may have ended the contact.
  const Event& e = _events[eventIndex];
  if (e.first && e.second) SendSide(kind, trigger, second, first, data, false);
}

void PhysicsWorld::Deliver() {
  for (size_t i = 0; i < _events.size(); ++i) {
    _deliverIndex = i;
    // A copy, so that the sides named here stay the same if a handler clears the queued entry.
    Event e = _events[i];
    if (!e.first || !e.second) continue;
    if (e.kind == Kind::Enter) {
      int p = FindPair(e.first, e.second);
      // Set before the handlers run: if one of them ends this contact, DropContacts then knows
      // that an exit is due.
      if (p >= 0) _pairs[p].entered = true;
    }
    SendPair(e.kind, e.trigger, e.first, e.second, e.trigger ? nullptr : &_events[i].data, i);
  }
  _deliverIndex = SIZE_MAX;
  _events.clear();

  // Contacts that go on from an earlier step.
  _stays.clear();
  for (size_t k = 0; k < _pairs.size(); ++k) {
    const Pair& p = _pairs[k];
    // Pairs begun in this step have p.step equal to _step; they got an enter just now and wait for
    // the next step for their first stay. Two sleeping bodies send no stay.
    if (p.count > 0 && p.entered && p.step < _step) {
      b2Body* ba = p.a->_ownBody ? p.a->_ownBody : p.a->_attached->_body;
      b2Body* bb = p.b->_ownBody ? p.b->_ownBody : p.b->_attached->_body;
      if (ba->IsAwake() || bb->IsAwake()) _stays.push_back(Stay{p.a, p.b, static_cast<int>(k)});
    }
  }
  // Until a handler adds or ends a pair, each one is where the list above found it.
  const uint64_t edits = _pairEdits;
  for (size_t i = 0; i < _stays.size(); ++i) {
    auto [a, b, known] = _stays[i];
    // The stored index is good as long as no pair was added or erased; after that the pair is
    // looked up, and skipped if it is gone.
    int p = _pairEdits == edits ? known : FindPair(a, b);
    if (p < 0) continue;
    bool trigger = _pairs[p].trigger;
    unsigned bit = HandlerBit(Kind::Stay, trigger);
    // Each side's handlers are looked for once a contact.
    bool first = Handles(a, bit), second = Handles(b, bit);
    if (!first && !second) continue;
    // The contact is read only for handlers that look at it.
    constexpr unsigned kReads = Component::kCollisionStayContacts;
    ContactData data;
    const bool read = !trigger && ((first && Handles(a, kReads)) || (second && Handles(b, kReads)));
    if (read) PairContact(_pairs[p], a, b, data);
    if (first) Dispatch(Kind::Stay, trigger, a, b, read ? &data : nullptr, true);
    // The first side's handlers may have ended the contact.
    if (second && (!first || _pairEdits == edits || FindPair(a, b) >= 0))
      Dispatch(Kind::Stay, trigger, b, a, read ? &data : nullptr, false);
  }
}

// ---------------------------------------------------------------- stepping

namespace {
// The walks below read a component's first two lines, then its object's first one: fetched two and
// one steps ahead.
template <typename C> void FetchAhead(const std::vector<C*>& pList, size_t pAt) {
  // The bounds test matters because the pointer is read from the list; the prefetch itself is a
  // mere hint and cannot fault.
  if (pAt + 2 < pList.size()) {
    __builtin_prefetch(pList[pAt + 2]);
    __builtin_prefetch(reinterpret_cast<const char*>(pList[pAt + 2]) + 64);
  }
  if (pAt + 1 < pList.size()) __builtin_prefetch(pList[pAt + 1]->GetGameObject());
}
// The same for the walks that read a body's component, then its Box2D body.
void FetchBodiesAhead(const std::vector<Rigidbody2D*>& pList, size_t pAt) {
  if (pAt + 2 < pList.size()) __builtin_prefetch(reinterpret_cast<const char*>(pList[pAt + 2]) + 64);
  if (pAt + 1 < pList.size()) __builtin_prefetch(pList[pAt + 1]->Body());
}
}  // namespace

// Brings Box2D up to date with transforms, layers and shapes. Bodies go first, so that shapes are
// compared and rebuilt on bodies already in their new place.
void PhysicsWorld::Sync() {
  if (!_world) return;
  // Only what was written since it was last compared can differ from what the world holds.
  for (size_t i = 0; i < _bodies.size(); ++i) {
    FetchAhead(_bodies, i);
    Rigidbody2D* rb = _bodies[i];
    Transform& t = rb->GetTransform();
    if (t.ChainStamp() <= rb->_syncedStamp) continue;
    rb->_syncedStamp = Transform::Writes();
    Vec2 p = t.Position().XY();
    float r = t.Rotation();
    // A write that leaves the pose the same does not disturb the body or wake it.
    if (p != rb->_syncedPosition || r != rb->_syncedRotation) {
      rb->_body->SetTransform(ToB2(p), r * kDeg2Rad);
      if (rb->_bodyType != RigidbodyType2D::Static) rb->_body->SetAwake(true);
      rb->_syncedPosition = p;
      rb->_syncedRotation = r;
    }
  }
  bool all = refilterAll;
  // Cleared before the walk, so a request made after this point is kept for the next Sync.
  refilterAll = false;
  for (size_t i = 0; i < _colliders.size(); ++i) {
    FetchAhead(_colliders, i);
    Collider2D* c = _colliders[i];
    int layer = c->GetGameObject()->layer;
    if (layer != c->_layer || all) {
      c->_layer = layer;
      for (auto* f : c->_fixtures) SetLayer(f, layer);  // refilters
      WakeAround(c);
    }
    // The old stamp is kept for the comparisons below, and the new one is stored at once because
    // several paths leave the loop early.
    uint64_t seen = c->_syncedStamp;
    c->_syncedStamp = Transform::Writes();
    if (c->_ownBody) {
      Transform& t = c->GetTransform();
      // Its shapes read only the scales of the same chain, whose writes the pose stamp counts too.
      if (t.ChainStamp() <= seen) {
        if (!c->_dirty) continue;
      } else {
        Vec2 p = t.Position().XY();
        float r = t.Rotation();
        if (p != c->_syncedPosition || r != c->_syncedRotation) {
          c->_ownBody->SetTransform(ToB2(p), r * kDeg2Rad);
          c->_syncedPosition = p;
          c->_syncedRotation = r;
        }
      }
    }
    // A dirty collider changed its own shape data, which no transform stamp shows, so it gets past
    // this test.
    if (!c->_dirty && AffineStamp(c) <= seen) continue;
    float m[6];
    UpdateAffine(c, m);
    // A new scale or place under the body keeps the fixtures and their contacts where it can.
    if (c->_dirty || (!std::equal(m, m + 6, c->_m) && !Reshape(c, m))) Rebuild(c);
  }
}

// Runs one whole step. With dt at zero or below it still makes the world, but does not sync, step
// or deliver; the divisions by dt below rely on that.
void PhysicsWorld::Simulate(float dt) {
  b2World& w = World();
  if (dt <= 0) return;
  Sync();
  for (size_t i = 0; i < _bodies.size(); ++i) {
    FetchBodiesAhead(_bodies, i);
    Rigidbody2D* rb = _bodies[i];
    if (!rb->_body->IsEnabled()) continue;
    b2Body* b = rb->_body;
    if (rb->_hasMove || rb->_hasMoveRotation) {
      // A requested move is made by lending the body the speed that covers the distance in one
      // step: from 1.0 to 1.5 in 0.02 s is 25 units a second. It then meets contacts on the way
      // instead of jumping, and gets its own velocity back afterwards.
      rb->_savedVelocity = FromB2(b->GetLinearVelocity());
      rb->_savedAngular = b->GetAngularVelocity();
      if (rb->_hasMove) b->SetLinearVelocity(ToB2((rb->_movePosition - FromB2(b->GetPosition())) / dt));
      if (rb->_hasMoveRotation) b->SetAngularVelocity((rb->_moveRotation * kDeg2Rad - b->GetAngle()) / dt);
      b->SetAwake(true);
    }
    auto c = rb->_constraints;
    if (HasConstraint(c, RigidbodyConstraints2D::FreezePosition)) {
      // Remembers where the axis is held. This comes after the move, so a frozen axis also cancels
      // a requested move along it.
      rb->_lockedPosition = FromB2(b->GetPosition());
      b2Vec2 v = b->GetLinearVelocity();
      if (HasConstraint(c, RigidbodyConstraints2D::FreezePositionX)) v.x = 0;
      if (HasConstraint(c, RigidbodyConstraints2D::FreezePositionY)) v.y = 0;
      b->SetLinearVelocity(v);
    }
  }
  // Counted up before the world steps, so pairs begun inside carry this step's number.
  ++_step;
  if (g_stepWatcher) g_stepWatcher(g_stepWatcherUser, dt, false);
  // Tells EndContact that a contact really ended, as opposed to its shapes being replaced between
  // steps.
  _stepping = true;
  w.Step(dt, kVelocityIterations, kPositionIterations);
  _stepping = false;
  if (g_stepWatcher) g_stepWatcher(g_stepWatcherUser, dt, true);
  // Pairs whose shapes were rebuilt and found nothing again.
  for (int i = static_cast<int>(_pairs.size()) - 1; i >= 0; --i)
    if (_pairs[i].count <= 0) {
      _events.push_back(Event{Kind::Exit, _pairs[i].a, _pairs[i].b, _pairs[i].trigger, {}});
      ErasePair(i);
    }
  for (size_t i = 0; i < _bodies.size(); ++i) {
    FetchBodiesAhead(_bodies, i);
    Rigidbody2D* rb = _bodies[i];
    b2Body* b = rb->_body;
    if (!b->IsEnabled() || rb->_bodyType == RigidbodyType2D::Static) continue;
    if (rb->_hasMove || rb->_hasMoveRotation) {
      if (rb->_hasMove) b->SetLinearVelocity(ToB2(rb->_savedVelocity));
      if (rb->_hasMoveRotation) b->SetAngularVelocity(rb->_savedAngular);
      rb->_hasMove = rb->_hasMoveRotation = false;
    }
    auto c = rb->_constraints;
    if (HasConstraint(c, RigidbodyConstraints2D::FreezePosition)) {
      // The solver can still push a body along a frozen axis, so its position is put back and its
      // speed there cleared.
      b2Vec2 p = b->GetPosition(), v = b->GetLinearVelocity();
      if (HasConstraint(c, RigidbodyConstraints2D::FreezePositionX)) {
        p.x = rb->_lockedPosition.x;
        v.x = 0;
      }
      if (HasConstraint(c, RigidbodyConstraints2D::FreezePositionY)) {
        p.y = rb->_lockedPosition.y;
        v.y = 0;
      }
      if (p != b->GetPosition()) b->SetTransform(p, b->GetAngle());
      b->SetLinearVelocity(v);
    }
    // A sleeping body has not moved, so its transform needs no write.
    if (!b->IsAwake()) continue;
    Transform& t = rb->GetTransform();
    Vec2 p = FromB2(b->GetPosition());
    float r = b->GetAngle() * kRad2Deg;
    // Written only when it differs from the last synced value, which avoids needless transform
    // writes. The z comes from the transform, as Box2D has none.
    if (p != rb->_syncedPosition) t.SetPosition(Vec3(p, t.Position().z));
    if (r != rb->_syncedRotation) t.SetRotation(r);
    // What the transform reads back is what the next step compares with.
    rb->_syncedPosition = t.Position().XY();
    rb->_syncedRotation = t.Rotation();
    // Marks the write just made as known, so that the next Sync does not take it for a change by
    // game code.
    rb->_syncedStamp = Transform::Writes();
  }
  // Comes last, so handlers see every transform already at its place after the step.
  Deliver();
}

// ---------------------------------------------------------------- queries

namespace {
// The filter shared by all queries: it drops fixtures without a collider, triggers when queries
// are set to skip them, and layers outside the mask. The layer is read from the object itself, so
// a change counts before the next Sync.
bool Accept(const b2Fixture* f, int layerMask) {
  const Collider2D* c = ColliderOf(f);
  if (!c) return false;
  if (f->IsSensor() && !PhysicsWorld::Get().queriesHitTriggers) return false;
  return LayerMask::Contains(layerMask, c->GetGameObject()->layer);
}

class RayCollector final : public b2RayCastCallback {
 public:
  RayCollector(int mask, std::vector<RaycastHit2D>* all, b2Vec2 origin, float length)
      : _mask(mask), _all(all), _origin(origin), _length(length) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    // For Box2D -1 means to ignore this fixture and go on with the ray as it is.
    if (!Accept(f, _mask)) return -1;
    RaycastHit2D h;
    h.Collider = ColliderOf(f);
    h.Rigidbody = h.Collider->AttachedRigidbody();
    h.Point = FromB2(point);
    h.Normal = FromB2(normal);
    h.Fraction = fraction;
    h.Distance = fraction * _length;
    if (_all) {
      // One entry for each collider, with its nearest hit: a ray through a capsule may meet
      // several of its shapes. Returning 1 leaves the ray at full length.
      for (auto& e : *_all)
        if (e.Collider == h.Collider) {
          if (h.Fraction < e.Fraction) e = h;
          return 1;
        }
      _all->push_back(h);
      return 1;
    }
    best = h;
    // Cuts the ray off at this hit, so anything reported later is nearer and the last one stored
    // is the nearest.
    return fraction;
  }
  RaycastHit2D best;

 private:
  int _mask;
  std::vector<RaycastHit2D>* _all;
  b2Vec2 _origin;
  float _length;
};

// Finds colliders whose shapes overlap a query shape.
class OverlapCollector final : public b2QueryCallback {
 public:
  OverlapCollector(const b2Shape* shape, const b2Transform& xf, int mask, std::vector<Collider2D*>* all)
      : _shape(shape), _xf(xf), _mask(mask), _all(all) {}
  bool ReportFixture(b2Fixture* f) override {
    if (!Accept(f, _mask)) return true;
    Collider2D* c = ColliderOf(f);
    // A collider already found by another of its shapes is skipped before the costlier overlap
    // test.
    if (_all && std::find(_all->begin(), _all->end(), c) != _all->end()) return true;
    const b2Shape* s = f->GetShape();
    bool hit = false;
    for (int i = 0; i < s->GetChildCount() && !hit; ++i)
      hit = b2TestOverlap(s, i, _shape, 0, f->GetBody()->GetTransform(), _xf);
    if (!hit) return true;
    if (!_all) {
      first = c;
      // Any one hit answers the question, so false ends the query. Which collider comes first
      // depends on Box2D's tree, not on distance.
      return false;
    }
    _all->push_back(c);
    return true;
  }
  Collider2D* first = nullptr;

 private:
  const b2Shape* _shape;
  b2Transform _xf;
  int _mask;
  std::vector<Collider2D*>* _all;
};

class PointCollector final : public b2QueryCallback {
 public:
  PointCollector(b2Vec2 p, int mask) : _p(p), _mask(mask) {}
  bool ReportFixture(b2Fixture* f) override {
    // TestPoint asks for the inside of a shape. Box2D's edge shapes have none, so edge colliders
    // are not found here.
    if (!Accept(f, _mask) || !f->TestPoint(_p)) return true;
    first = ColliderOf(f);
    return false;
  }
  Collider2D* first = nullptr;

 private:
  b2Vec2 _p;
  int _mask;
};

Collider2D* Overlap(const b2Shape& shape, const b2Transform& xf, int mask, std::vector<Collider2D*>* all) {
  auto& pw = PhysicsWorld::Get();
  if (!pw.HasWorld()) return nullptr;
  b2AABB box;
  // Child 0 is the whole shape for the circles and boxes that are passed in. The query finds
  // candidates by bounding box, and the collector does the exact test.
  shape.ComputeAABB(&box, xf, 0);
  OverlapCollector q(&shape, xf, mask, all);
  pw.World().QueryAABB(&q, box);
  return q.first;
}
}  // namespace

Vec2 Physics2D::Gravity() {
  auto& pw = PhysicsWorld::Get();
  // The call is made for its side effect: it loads the settings, so the value read next is the one
  // from the file.
  pw.World();
  return pw.gravity;
}
void Physics2D::SetGravity(Vec2 g) {
  auto& pw = PhysicsWorld::Get();
  // The settings must be loaded first, or a later first use of the world would load them over the
  // value set here.
  pw.World();
  pw.gravity = g;
  pw.ApplyGravity();
  // Sleeping bodies would not notice the change.
  for (b2Body* b = pw.World().GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}
bool Physics2D::QueriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool hit) { PhysicsWorld::Get().queriesHitTriggers = hit; }

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  // Outside 0 to 31 the shifts below would be undefined and the mask would be read out of bounds.
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Error("IgnoreLayerCollision: layers must be 0 to 31");
    return;
  }
  auto& pw = PhysicsWorld::Get();
  pw.World();
  if (ignore) {
    pw.mask[a] &= ~(1u << b);
    pw.mask[b] &= ~(1u << a);
  } else {
    pw.mask[a] |= 1u << b;
    pw.mask[b] |= 1u << a;
  }
  // Contacts that exist already are looked at again in the next Sync, not at once.
  pw.refilterAll = true;
}
bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  auto& pw = PhysicsWorld::Get();
  pw.World();
  return !(pw.mask[a] & (1u << b));
}
int Physics2D::GetLayerCollisionMask(int layer) {
  if (layer < 0 || layer > 31) return 0;
  auto& pw = PhysicsWorld::Get();
  pw.World();
  return static_cast<int>(pw.mask[layer]);
}
void Physics2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
  if (!a || !b || a == b) return;
  auto& pw = PhysicsWorld::Get();
  auto& v = pw.ignoredPairs;
  // Earlier entries for the two go first, in either order, so a pair is listed at most once and a
  // single call with ignore false clears it.
  std::erase_if(v, [&](auto& p) { return (p.first == a && p.second == b) || (p.first == b && p.second == a); });
  if (ignore) v.emplace_back(a, b);
  for (auto* c : {a, b})
    for (auto* f : c->Fixtures()) f->Refilter();
}
bool Physics2D::GetIgnoreCollision(Collider2D* a, Collider2D* b) { return PhysicsWorld::Get().Ignored(a, b); }

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  std::vector<RaycastHit2D>* none = nullptr;
  auto& pw = PhysicsWorld::Get();
  // With a unit direction, distance is in world units: a hit at fraction 0.25 of a ray of length
  // 10 lies 2.5 away. A zero direction finds nothing.
  Vec2 d = direction.Normalized();
  if (!pw.HasWorld() || d.SqrLength() == 0 || distance <= 0) return {};
  // An endless ray needs a finite end point for Box2D, so it is given a length of a million units.
  float len = std::isfinite(distance) ? distance : 1e6f;
  RayCollector rc(layerMask, none, ToB2(origin), len);
  pw.World().RayCast(&rc, ToB2(origin), ToB2(origin + d * len));
  return rc.best;
}

int Physics2D::RaycastAll(Vec2 origin, Vec2 direction, std::vector<RaycastHit2D>& out, float distance, int layerMask) {
  out.clear();
  auto& pw = PhysicsWorld::Get();
  Vec2 d = direction.Normalized();
  if (!pw.HasWorld() || d.SqrLength() == 0 || distance <= 0) return 0;
  float len = std::isfinite(distance) ? distance : 1e6f;
  RayCollector rc(layerMask, &out, ToB2(origin), len);
  pw.World().RayCast(&rc, ToB2(origin), ToB2(origin + d * len));
  // Box2D reports hits in the order of its tree; sorting puts the nearest first.
  std::sort(out.begin(), out.end(), [](auto& x, auto& y) { return x.Fraction < y.Fraction; });
  return static_cast<int>(out.size());
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
  auto& pw = PhysicsWorld::Get();
  if (!pw.HasWorld()) return nullptr;
  b2AABB box;
  // The broad phase searches by box, so the point gets a tiny one around it; the exact test is in
  // PointCollector.
  box.lowerBound = ToB2(point) - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = ToB2(point) + b2Vec2(1e-4f, 1e-4f);
  PointCollector q(ToB2(point), layerMask);
  pw.World().QueryAABB(&q, box);
  return q.first;
}

namespace {
b2CircleShape CircleShape(float r) {
  b2CircleShape s;
  s.m_radius = std::max(r, 0.0f);
  return s;
}
b2PolygonShape BoxShape(Vec2 size) {
  b2PolygonShape s;
  // SetAsBox takes half sizes. A negative size counts as positive, and each half has a floor of
  // 0.005, so a box of size zero is still a valid polygon.
  s.SetAsBox(std::max(std::fabs(size.x) / 2, 0.005f), std::max(std::fabs(size.y) / 2, 0.005f));
  return s;
}
}  // namespace

Collider2D* Physics2D::OverlapCircle(Vec2 c, float r, int layerMask) {
  auto s = CircleShape(r);
  // The shape is centred on its own origin, and the transform carries it to the place asked for.
  return Overlap(s, b2Transform(ToB2(c), b2Rot(0)), layerMask, nullptr);
}
int Physics2D::OverlapCircleAll(Vec2 c, float r, std::vector<Collider2D*>& out, int layerMask) {
  out.clear();
  auto s = CircleShape(r);
  Overlap(s, b2Transform(ToB2(c), b2Rot(0)), layerMask, &out);
  return static_cast<int>(out.size());
}
Collider2D* Physics2D::OverlapBox(Vec2 c, Vec2 size, float angle, int layerMask) {
  auto s = BoxShape(size);
  return Overlap(s, b2Transform(ToB2(c), b2Rot(angle * kDeg2Rad)), layerMask, nullptr);
}
int Physics2D::OverlapBoxAll(Vec2 c, Vec2 size, float angle, std::vector<Collider2D*>& out, int layerMask) {
  out.clear();
  auto s = BoxShape(size);
  Overlap(s, b2Transform(ToB2(c), b2Rot(angle * kDeg2Rad)), layerMask, &out);
  return static_cast<int>(out.size());
}

// Moves transform writes into the world without a step, so that queries asked afterwards see them.
void Physics2D::SyncTransforms() { PhysicsWorld::Get().Sync(); }
void Physics2D::Simulate(float dt) { PhysicsWorld::Get().Simulate(dt); }
void Physics2D::LoadSettings() { PhysicsWorld::Get().LoadSettings(); }
// Getting the instance is the whole work: its constructor adds it to the engine's systems.
void Physics2D::Install() { PhysicsWorld::Get(); }
b2World* Physics2D::World() { return &PhysicsWorld::Get().World(); }
// The watcher is called twice a step, with false just before Box2D steps and with true right
// after, ahead of the write-back and the handlers. There is one slot, so a new watcher replaces
// the old, and null turns it off.
void Physics2D::SetStepWatcher(StepWatcher watcher, void* user) {
  g_stepWatcher = watcher;
  g_stepWatcherUser = user;
}
