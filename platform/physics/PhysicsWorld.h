#pragma once
// The physics service behind the components. Internal to platform/physics.
#include <box2d/box2d.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "Collider2D.h"
#include "Rigidbody2D.h"
#include "platform/core/Engine.h"

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
inline Collider2D* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}
// A fixture keeps its collider's layer (0 to 31) in its filter's category, which the contact filter
// reads without going to the collider; Box2D's own use of the filter is replaced by ours.
inline int LayerOf(const b2Fixture* f) { return f->GetFilterData().categoryBits & 31; }
inline void SetLayer(b2Fixture* f, int layer) {
  b2Filter filter = f->GetFilterData();
  filter.categoryBits = static_cast<uint16>(layer & 31);
  f->SetFilterData(filter);
}

// Unordered collider pairs to an index, in constant time: open addressing with linear probing,
// erased by shifting back, so a steady world neither allocates nor leaves tombstones.
class PairTable {
 public:
  PairTable() { Grow(256); }
  int Find(const Collider2D* a, const Collider2D* b) const;
  void Insert(const Collider2D* a, const Collider2D* b, int index);  // the pair must be absent
  void SetIndex(const Collider2D* a, const Collider2D* b, int index);
  void Erase(const Collider2D* a, const Collider2D* b);
  void Clear();
  size_t Size() const { return _size; }

 private:
  struct Slot {
    const Collider2D* lo = nullptr;  // null: free
    const Collider2D* hi = nullptr;
    int index = -1;
  };
  static void Order(const Collider2D*& a, const Collider2D*& b) {
    if (b < a) std::swap(a, b);
  }
  size_t Home(const Collider2D* lo, const Collider2D* hi) const;
  size_t Locate(const Collider2D* lo, const Collider2D* hi) const;  // its slot, or the free slot where it would go
  void Grow(size_t capacity);
  std::vector<Slot> _slots;
  size_t _size = 0;
};

class PhysicsWorld final : public EngineSystem, public b2ContactListener, public b2ContactFilter {
 public:
  // The one instance, added to the frame loop on first use. Never freed, so that components
  // destroyed at exit can still leave it.
  static PhysicsWorld& Get();
  b2World& World();
  bool HasWorld() const { return _world != nullptr; }

  void AddBody(Rigidbody2D* rb);
  void RemoveBody(Rigidbody2D* rb);  // drops its contacts, keeps the b2Body disabled
  void AddCollider(Collider2D* c);
  void RemoveCollider(Collider2D* c);
  // Puts the collider's shapes on its body (its rigidbody's, or a static one of its own).
  void Attach(Collider2D* c);
  void Detach(Collider2D* c);
  void Rebuild(Collider2D* c);
  // Ends every contact of the collider at once: the other sides that are active get their exits.
  void DropContacts(Collider2D* c);
  bool IsTouching(const Collider2D* a, const Collider2D* b) const;
  bool IsTouchingLayers(const Collider2D* c, int mask) const;

  void Sync();
  void Simulate(float dt);

  // Settings.
  Vec2 gravity{0, -9.81f};
  bool queriesHitTriggers = true;
  uint32_t mask[32];
  std::vector<std::pair<const Collider2D*, const Collider2D*>> ignoredPairs;
  bool refilterAll = false;
  void LoadSettings();
  void ApplyGravity();
  bool Ignored(const Collider2D* a, const Collider2D* b) const;

  // EngineSystem
  void FixedStep(float dt) override { Simulate(dt); }
  void OnWorldReset() override;

  // Box2D callbacks
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

 private:
  PhysicsWorld();
  enum class Kind { Enter, Stay, Exit };
  struct ContactData {
    int count = 0;
    b2Vec2 points[2];
    float separations[2] = {0, 0};
    b2Vec2 normal{0, 0};       // from first to second
    bool hasVelocity = false;  // velocities as the contact began
    b2Vec2 velocityFirst{0, 0}, velocitySecond{0, 0};
  };
  struct Pair {
    Collider2D* a;
    Collider2D* b;
    int count;
    bool trigger;
    bool entered;
    uint64_t step;                 // step of its creation
    b2Contact* contact = nullptr;  // its one touching contact while count is 1 and it is known
  };
  struct Event {
    Kind kind;
    Collider2D* first;  // null once dropped
    Collider2D* second;
    bool trigger;
    ContactData data;
  };
  int FindPair(const Collider2D* a, const Collider2D* b) const { return _pairIndex.Find(a, b); }
  void AddPair(const Pair& p);
  void ErasePair(int i);
  void Deliver();
  // A queued event's contact to both sides.
  void SendPair(Kind kind, bool trigger, Collider2D* first, Collider2D* second, const ContactData* data,
                size_t eventIndex);
  // To one side, if it handles the kind of contact.
  void SendSide(Kind kind, bool trigger, Collider2D* self, Collider2D* other, const ContactData* data,
                bool selfIsFirst);
  // To one side known to handle it.
  void Dispatch(Kind kind, bool trigger, Collider2D* self, Collider2D* other, const ContactData* data,
                bool selfIsFirst);
  static unsigned HandlerBit(Kind kind, bool trigger);
  // Some component on the collider's object, or on its body's, overrides the handler.
  static bool Handles(const Collider2D* self, unsigned bit);
  bool FindContact(Collider2D* a, Collider2D* b, ContactData& out) const;
  // The same, from the pair's own contact when it has one.
  bool PairContact(const Pair& p, Collider2D* a, Collider2D* b, ContactData& out) const;
  static void Capture(b2Contact* c, ContactData& out);
  void UpdateAffine(Collider2D* c, float m[6]) const;
  // The latest transform write that UpdateAffine reads.
  static uint64_t AffineStamp(const Collider2D* c);
  void BuildFixtures(Collider2D* c, b2Body* body);
  // Writes the shapes for the body-space axes m into the fixtures in place when their kinds and
  // number stay the same; false when they must be built again.
  bool Reshape(Collider2D* c, const float m[6]);
  void WakeAround(Collider2D* c);

  b2World* _world = nullptr;
  std::vector<Rigidbody2D*> _bodies;
  std::vector<Collider2D*> _colliders;
  std::vector<Pair> _pairs;
  PairTable _pairIndex;  // pair to its place in _pairs
  std::vector<Event> _events;
  struct Stay {
    Collider2D* a;
    Collider2D* b;
    int pair;  // its place in _pairs while _pairEdits has not moved
  };
  std::vector<Stay> _stays;
  uint64_t _pairEdits = 0;  // pairs added, erased or cleared
  std::vector<Collider2D*> _dropped;
  size_t _deliverIndex = SIZE_MAX;  // the event being delivered
  uint64_t _step = 0;
  bool _stepping = false;
  bool _settingsLoaded = false;
};
