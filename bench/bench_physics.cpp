// One fixed step of a small arena through the platform physics, side by side with the bare
// Box2D step of the same bodies in a world of its own.
#include <box2d/box2d.h>
#include <benchmark/benchmark.h>

#include <chrono>

#include "alloc_counter.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {
// Fifty steps a second. Both worlds advance by this same value, so each timed pair covers the same
// stretch of simulated time.
constexpr float kStep = 0.02f;

// What a fighter does with its contacts: a little bookkeeping, as the game's controllers do.
struct ContactCounter : Component {
  int contacts = 0;
  void OnCollisionEnter2D(const Collision2D&) override { ++contacts; }
  void OnCollisionStay2D(const Collision2D&) override { ++contacts; }
  void OnTriggerEnter2D(Collider2D*) override { ++contacts; }
};

// Centre and full width and height. The platform colliders take the size whole, while Box2D takes
// halves.
struct BoxSpec {
  float x, y, w, h;
};
// Floor, ceiling, two walls and eight platforms.
const BoxSpec kStatics[12] = {{0, -4.5f, 20, 1},          {0, 5.5f, 20, 1},          {-9.5f, 0, 1, 10},
                              {9.5f, 0, 1, 10},           {-5, -1.5f, 3, 0.3f},      {5, -1.5f, 3, 0.3f},
                              {0, 0.5f, 4, 0.3f},         {-6, 2.5f, 2.5f, 0.3f},    {6, 2.5f, 2.5f, 0.3f},
                              {-2.5f, -2.8f, 1.5f, 0.3f}, {2.5f, -2.8f, 1.5f, 0.3f}, {0, 3.5f, 2, 0.3f}};

Vec2 FighterAt(int i) { return {-6.0f + 4 * i, -3.4f}; }
// One unit apart from x = -7.5 to 7.5, odd ones in the upper row. Bullet 3 starts at (-4.5, 1.8)
// and, by BulletVelocity, flies at (6, -2).
Vec2 BulletAt(int i) { return {-7.5f + i, (i % 2 ? 1.5f : -0.5f) + 0.1f * (i % 5)}; }
Vec2 BulletVelocity(int i) { return {(i % 2 ? 6.0f : -6.0f), (i % 3 - 1) * 2.0f}; }

// Must stay in step with BuildBareArena: a shape, material or body setting changed in only one of
// them makes the two timings incomparable.
void BuildPlatformArena() {
  for (auto& s : kStatics) {
    auto* g = GameObject::Create("Wall");
    g->GetTransform().SetPosition(Vec2{s.x, s.y});
    g->AddComponent<BoxCollider2D>()->SetSize({s.w, s.h});
  }
  for (int i = 0; i < 4; ++i) {
    auto* g = GameObject::Create("Fighter");
    g->GetTransform().SetPosition(FighterAt(i));
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->SetFreezeRotation(true);
    g->AddComponent<BoxCollider2D>()->SetSize({0.6f, 0.9f});
    g->AddComponent<ContactCounter>();
  }
  auto bouncy = std::make_shared<PhysicsMaterial2D>();
  bouncy->Friction = 0;
  bouncy->Bounciness = 1;
  for (int i = 0; i < 16; ++i) {
    auto* g = GameObject::Create("Bullet");
    g->GetTransform().SetPosition(BulletAt(i));
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    // The counterpart of d.bullet in the bare arena.
    rb->SetCollisionDetection(CollisionDetectionMode2D::Continuous);
    auto* c = g->AddComponent<CircleCollider2D>();
    c->SetRadius(0.15f);
    c->SetSharedMaterial(bouncy);
    rb->SetVelocity(BulletVelocity(i));
    g->AddComponent<ContactCounter>();
  }
}

// The same bodies, fixtures and settings straight in Box2D.
void BuildBareArena(b2World& w) {
  for (auto& s : kStatics) {
    b2BodyDef d;
    d.position.Set(s.x, s.y);
    b2Body* b = w.CreateBody(&d);
    b2PolygonShape shape;
    // SetAsBox wants half extents: the 20 by 1 floor becomes 10 by 0.5.
    shape.SetAsBox(s.w / 2, s.h / 2);
    b2FixtureDef f;
    f.shape = &shape;
    // Set explicitly because Box2D's own fixture default is 0.2.
    f.friction = 0.4f;
    b->CreateFixture(&f);
  }
  for (int i = 0; i < 4; ++i) {
    b2BodyDef d;
    d.type = b2_dynamicBody;
    d.position.Set(FighterAt(i).x, FighterAt(i).y);
    d.fixedRotation = true;
    b2Body* b = w.CreateBody(&d);
    b2PolygonShape shape;
    shape.SetAsBox(0.3f, 0.45f);
    b2FixtureDef f;
    f.shape = &shape;
    // Box2D's default density is 0. With 1, a fighter's mass is its area, 0.6 * 0.9 = 0.54.
    f.density = 1;
    f.friction = 0.4f;
    b->CreateFixture(&f);
  }
  for (int i = 0; i < 16; ++i) {
    b2BodyDef d;
    d.type = b2_dynamicBody;
    d.position.Set(BulletAt(i).x, BulletAt(i).y);
    d.gravityScale = 0;
    d.bullet = true;
    d.linearVelocity.Set(BulletVelocity(i).x, BulletVelocity(i).y);
    b2Body* b = w.CreateBody(&d);
    b2CircleShape shape;
    shape.m_radius = 0.15f;
    b2FixtureDef f;
    f.shape = &shape;
    f.density = 1;
    f.friction = 0;
    // Box2D takes the larger restitution of a touching pair, so bullets bounce fully even off
    // walls that set none.
    f.restitution = 1;
    b->CreateFixture(&f);
  }
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Steps both worlds in turn within one loop, so a change in machine load falls on both sums alike.
// The worlds share no bodies, only the starting layout.
void BM_PhysicsStepPlatformVsBareBox2D(benchmark::State& state) {
  Log::SetLevel(LogLevel::Error);
  EngineOptions o;
  o.headless = true;
  o.virtualClock = true;
  Engine::Init(o);
  // Clears objects left by an earlier run in this process, which would otherwise be stepped and
  // timed too.
  Engine::ResetWorld();
  Physics2D::SetGravity({0, -9.81f});
  BuildPlatformArena();
  b2World bare(b2Vec2(0, -9.81f));
  BuildBareArena(bare);
  // Twenty steps are 0.4 s, while the fighters' 0.15 fall takes about 0.17 s, so they have landed
  // before timing starts.
  for (int i = 0; i < 20; ++i) {  // first contacts and list growth out of the way
    Physics2D::Simulate(kStep);
    bare.Step(kStep, 8, 3);
  }
  double platform = 0, raw = 0;
  uint64_t platformAllocs = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    AllocScope a;
    auto t0 = Clock::now();
    Physics2D::Simulate(kStep);
    auto t1 = Clock::now();
    // Read before the bare step, so Box2D's own allocations there stay out of the platform's
    // count.
    platformAllocs += a.Since();
    bare.Step(kStep, 8, 3);
    auto t2 = Clock::now();
    platform += Seconds(t1 - t0);
    raw += Seconds(t2 - t1);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["platform_us"] = benchmark::Counter(platform / n * 1e6);
  state.counters["box2d_us"] = benchmark::Counter(raw / n * 1e6);
  state.counters["ratio"] = benchmark::Counter(raw > 0 ? platform / raw : 0);
  state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(platformAllocs) / n);
  Engine::ResetWorld();
}
// With no fixed iteration count the library may call the function several times to settle on one,
// so each call builds both arenas afresh.
BENCHMARK(BM_PhysicsStepPlatformVsBareBox2D)->Unit(benchmark::kMicrosecond);
}  // namespace
