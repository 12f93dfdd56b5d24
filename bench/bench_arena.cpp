// One frame of an arena with 4 fighters and 12 bullets in flight (fighters, gun controllers,
// bullets, physics, contacts and routines; nothing drawn), side by side with the bare Box2D step
// of the same bodies moved the same way.
#include <box2d/box2d.h>
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>

#include "BulletRig.h"
#include "alloc_counter.h"
#include "game/characters/VkPlayer.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/settings/VkSettings.h"
#include "game/characters/weapons/VkGun.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "game/characters/weapons/VkPlayerBullet.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {
constexpr float kStep = 0.02f;
constexpr int kFighters = 4;
constexpr int kBulletsEach = 3;
constexpr float kWalk = 2, kBulletSpeed = 6;
constexpr float kTurnAt = 7, kWrapAt = 8;  // fighters turn, bullets come back in from the other side
using namespace vktest;  // the layers

struct BoxSpec {
  float x, y, w, h;
};
const BoxSpec kStatics[] = {{0, -3, 20, 1}, {0, 6, 20, 1}, {-9.5f, 1.5f, 1, 10}, {9.5f, 1.5f, 1, 10},
                            {-5, 0, 3, 0.3f}, {5, 0, 3, 0.3f}, {0, 2, 4, 0.3f}};
constexpr float kFeet = -2.5f + 0.45f;
float FighterX(int i) { return -6.0f + 4 * i; }

// ---------------------------------------------------------------- the game's arena

struct GameArena {
  std::array<VkPlayer*, kFighters> players{};
  std::array<VkManualShooterController*, kFighters> guns{};
  std::vector<VkPlayerBullet*> bullets;
};

VkPlayerBullet* MakeBullet(GameObject* pParent) {
  VkPlayerBullet* bullet = vktest::MakeRecoverableBullet(pParent);
  bullet->_canHarmPlayer = false;  // they cross the other fighters again and again
  return bullet;
}

// What the bench does for the fighters' brains: turn before the walls, keep the bullets in the air.
void SteerGameArena(GameArena& pArena) {
  for (auto* p : pArena.players) {
    float x = p->GetTransform().Position().x;
    if (x > kTurnAt && p->Direction() > 0) p->SetDirection(-1);
    if (x < -kTurnAt && p->Direction() < 0) p->SetDirection(1);
  }
  for (auto* b : pArena.bullets) {
    Vec3 at = b->GetTransform().Position();
    if (std::abs(at.x) > kWrapAt) b->GetTransform().SetPosition(Vec3(at.x - std::copysign(2 * kWrapAt, at.x), at.y, at.z));
  }
}

void BuildGameArena(GameArena& pArena) {
  auto* settingsObject = GameObject::Create("Settings");
  auto* settings = settingsObject->AddComponent<VkSettings>();
  settings->CharacterLayerMask = (1 << kPlayer) | (1 << 13);
  settings->WallLayerMask = 1 << kWall;
  settings->WallBulletLayerMask = 1 << kWall;
  settings->TagWall = "Wall";
  VkGameManager::Instance()->GravityScale = 1;
  Physics2D::SetGravity({0, -30});
  Physics2D::IgnoreLayerCollision(kBullet, kPlayer);
  Physics2D::IgnoreLayerCollision(kBullet, kBullet);
  Physics2D::IgnoreLayerCollision(kTrigger, kTrigger);

  for (auto& s : kStatics) {
    auto* g = GameObject::Create("Wall");
    g->layer = s.w > s.h ? kGround : kWall;
    g->tag = s.w > s.h ? "" : "Wall";
    g->GetTransform().SetPosition(Vec2{s.x, s.y});
    g->AddComponent<BoxCollider2D>()->SetSize({s.w, s.h});
  }
  for (int i = 0; i < kFighters; ++i) {
    auto* g = GameObject::Create("Fighter");
    g->layer = kPlayer;
    g->GetTransform().SetPosition(Vec2{FighterX(i), kFeet});
    g->AddComponent<Rigidbody2D>()->SetFreezeRotation(true);
    g->AddComponent<BoxCollider2D>()->SetSize({0.6f, 0.9f});
    auto* player = g->AddComponent<VkPlayer>();
    player->Life = 3;
    player->SetCurrentLife(3);
    player->CurrentSpeed = kWalk;
    player->SetPlayerIndex(i);
    player->SetDirection(i % 2 ? -1 : 1);

    auto* weapon = GameObject::Create("Weapon", g);
    weapon->GetTransform().SetLocalPosition(Vec3(0.4f, 0, 0));
    auto* gun = weapon->AddComponent<VkGun>();
    gun->BulletSpeed = kBulletSpeed;
    auto* controller = weapon->AddComponent<VkManualShooterController>();
    controller->Gun = Ref<VkGun>(gun);
    controller->PlayerBullets = {Ref<VkPlayerBullet>(MakeBullet(weapon))};
    controller->Init(player);
    controller->SetAmunitionsCount(kBulletsEach, nullptr);
    pArena.players[i] = player;
    pArena.guns[i] = controller;
  }
  // Three shots each, a few frames apart, so the bullets spread out.
  for (int shot = 0; shot < kBulletsEach; ++shot) {
    for (auto* gun : pArena.guns) gun->Shoot();
    for (auto* gun : pArena.guns) pArena.bullets.push_back(gun->ShotBullets().back().Get());
    for (int f = 0; f < 25; ++f) {
      SteerGameArena(pArena);
      Engine::Frame();
    }
  }
}

// ---------------------------------------------------------------- the same bodies in Box2D

struct BareArena {
  std::array<b2Body*, kFighters> fighters{};
  std::array<int, kFighters> directions{};
  std::vector<b2Body*> bullets;
  std::vector<int> bulletDirections;
};

uint16 Bit(int pLayer) { return static_cast<uint16>(1u << (pLayer - 8)); }

void BuildBareArena(b2World& pWorld, const GameArena& pGame, BareArena& pArena) {
  for (auto& s : kStatics) {
    b2BodyDef d;
    d.position.Set(s.x, s.y);
    b2Body* b = pWorld.CreateBody(&d);
    b2PolygonShape shape;
    shape.SetAsBox(s.w / 2, s.h / 2);
    b2FixtureDef f;
    f.shape = &shape;
    f.filter.categoryBits = Bit(s.w > s.h ? kGround : kWall);
    b->CreateFixture(&f);
  }
  for (int i = 0; i < kFighters; ++i) {
    b2BodyDef d;
    d.type = b2_dynamicBody;
    Vec3 at = pGame.players[i]->GetTransform().Position();
    d.position.Set(at.x, at.y);
    d.fixedRotation = true;
    b2Body* b = pWorld.CreateBody(&d);
    b2PolygonShape shape;
    shape.SetAsBox(0.3f, 0.45f);
    b2FixtureDef f;
    f.shape = &shape;
    f.density = 1;
    f.filter.categoryBits = Bit(kPlayer);
    f.filter.maskBits = static_cast<uint16>(~Bit(kBullet));
    b->CreateFixture(&f);
    pArena.fighters[i] = b;
    pArena.directions[i] = pGame.players[i]->Direction();
  }
  for (auto* bullet : pGame.bullets) {
    b2BodyDef d;
    d.type = b2_dynamicBody;
    Vec3 at = bullet->GetTransform().Position();
    d.position.Set(at.x, at.y);
    d.gravityScale = 0;
    d.fixedRotation = true;
    b2Body* b = pWorld.CreateBody(&d);
    b2CircleShape circle;
    circle.m_radius = 0.1f;
    b2FixtureDef solid;
    solid.shape = &circle;
    solid.density = 1;
    solid.filter.categoryBits = Bit(kBullet);
    solid.filter.maskBits = static_cast<uint16>(~(Bit(kBullet) | Bit(kPlayer)));
    b->CreateFixture(&solid);
    b2PolygonShape box;
    box.SetAsBox(0.2f, 0.1f);
    b2FixtureDef hit;
    hit.shape = &box;
    hit.isSensor = true;
    hit.filter.categoryBits = Bit(kTrigger);
    hit.filter.maskBits = static_cast<uint16>(~Bit(kTrigger));
    b->CreateFixture(&hit);
    pArena.bullets.push_back(b);
    pArena.bulletDirections.push_back(bullet->Direction());
  }
}

// The moves the game makes by code: fighters walk and turn, bullets fly straight and wrap.
void MoveBareArena(BareArena& pArena) {
  for (int i = 0; i < kFighters; ++i) {
    b2Body* b = pArena.fighters[i];
    b2Vec2 p = b->GetPosition();
    if (p.x > kTurnAt && pArena.directions[i] > 0) pArena.directions[i] = -1;
    if (p.x < -kTurnAt && pArena.directions[i] < 0) pArena.directions[i] = 1;
    b->SetTransform(b2Vec2(p.x + kStep * kWalk * static_cast<float>(pArena.directions[i]), p.y), 0);
    b->SetAwake(true);  // as the platform does for a body moved by code
  }
  for (size_t i = 0; i < pArena.bullets.size(); ++i) {
    b2Body* b = pArena.bullets[i];
    b2Vec2 p = b->GetPosition();
    float x = p.x + kStep * kBulletSpeed * static_cast<float>(pArena.bulletDirections[i]);
    if (std::abs(x) > kWrapAt) x -= std::copysign(2 * kWrapAt, x);
    b->SetTransform(b2Vec2(x, p.y), 0);
    b->SetAwake(true);
  }
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_ArenaFrameVsBareBox2D(benchmark::State& state) {
  Log::SetLevel(LogLevel::Error);
  EngineOptions o;
  o.headless = true;
  o.virtualClock = true;
  o.virtualFrameSeconds = kStep;  // one fixed step a frame
  Engine::Init(o);
  Engine::ResetWorld();
  GameArena game;
  BuildGameArena(game);
  b2World bare(b2Vec2(0, -30));
  BareArena bareArena;
  BuildBareArena(bare, game, bareArena);
  for (int i = 0; i < 200; ++i) {  // contacts, routines and list growth out of the way
    SteerGameArena(game);
    Engine::Frame();
    MoveBareArena(bareArena);
    bare.Step(kStep, 8, 3);
  }
  double frame = 0, raw = 0;
  uint64_t allocs = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    AllocScope a;
    auto t0 = Clock::now();
    SteerGameArena(game);
    Engine::Frame();
    auto t1 = Clock::now();
    allocs += a.Since();
    MoveBareArena(bareArena);
    bare.Step(kStep, 8, 3);
    auto t2 = Clock::now();
    frame += Seconds(t1 - t0);
    raw += Seconds(t2 - t1);
  }
  int inFlight = 0;
  for (auto* b : game.bullets) inFlight += b->IsActive() ? 1 : 0;
  double n = static_cast<double>(state.iterations());
  state.counters["frame_us"] = benchmark::Counter(frame / n * 1e6);
  state.counters["box2d_us"] = benchmark::Counter(raw / n * 1e6);
  state.counters["ratio"] = benchmark::Counter(raw > 0 ? frame / raw : 0);
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocs) / n);
  state.counters["bullets_in_flight"] = benchmark::Counter(inFlight);
  Engine::ResetWorld();
  Physics2D::IgnoreLayerCollision(kBullet, kPlayer, false);
}
BENCHMARK(BM_ArenaFrameVsBareBox2D)->Unit(benchmark::kMicrosecond);
}  // namespace
