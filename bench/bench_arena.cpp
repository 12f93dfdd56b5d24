// Frames of the game's arenas at 60 frames a second with 50 fixed steps, nothing drawn: the shipped
// stage (walls, ground, effect pools), the physics layers of content/physics.json, and four fighters an
// arena on the fighter template's body and layer with the shipped blaster, walking to and fro. Bullets
// hit fighters and walls for real, spark their effects and fall; a spent bullet goes straight back to
// its owner's gun, which shoots it again, so that the bullets of an arena stay in flight.
// Arguments: arenas stacked one above the other in one world (each centred on x 0, as the game's walls
// and bounces expect), bullets in flight an arena (bullets_in_flight reports what flew). Side by side
// with the bare Box2D steps of the same bodies: a mirror world copied from the game's just before each
// of its steps, outside the timing.
#include <box2d/box2d.h>
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <vector>

#include "BesideBare.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "game/characters/weapons/VkPlayerBullet.h"
#include "game/core/flow/VkGameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {
constexpr int kFighters = 4;
constexpr float kSpacing = 40;   // between arena floors
constexpr int kShotsSpread = 8;  // a full hand goes out over this many frames
constexpr float kFloorTop = 0.5f;
constexpr float kTurnAt = 3;  // from the arena's centre; its walls stand at 5.5

struct Fighter {
  VkPlayer* player = nullptr;
  VkManualShooterController* gun = nullptr;
  std::vector<VkPlayerBullet*> spent;  // to take back this frame; room for the whole hand
};

struct Arenas {
  std::vector<Fighter> fighters;
  int shotsPerFrame = 1;  // a fighter's most a frame
  int frame = 0;
};

std::shared_ptr<Template> Load(const char* pPath) {
  auto t = Resources::Load<Template>(pPath);
  if (!t) Log::Error(std::string("bench: no template ") + pPath);
  return t;
}

// The fighter template's layer, body and solid box, nothing else of it: a dormant object to copy.
GameObject* FighterBody() {
  Json player;
  if (!Resources::ReadJson("templates/player/player.json", player)) return nullptr;
  Json body = {{"name", "Fighter"}, {"layer", player.value("layer", "Player")}, {"components", Json::array()}};
  for (const Json& c : player["components"])
    if (c.value("type", "") == "Rigidbody2D" || c.value("type", "") == "BoxCollider2D") body["components"].push_back(c);
  LoadContext ctx;
  ctx.file = "templates/player/player.json";
  return Content::BuildDormant(body, ctx);
}

// Where the fighter's body holds its weapon, from its feet.
Vec3 WeaponPlace() {
  Json body;
  if (Resources::ReadJson("templates/player/body.json", body))
    for (const Json& c : body["children"])
      if (c.value("name", "") == "Weapon" && c.contains("position"))
        return Vec3(c["position"][0].get<float>(), c["position"][1].get<float>(), 0);
  return Vec3(0.3f, 0.22f, 0);
}

void Build(Arenas& pOut, int pArenas, int pBulletsEach) {
  Resources::SetContentRoot(VK_CONTENT_DIR);
  Physics2D::LoadSettings();
  if (auto settings = Load("templates/core/settings.json")) Instantiate(*settings);
  VkGameManager::Instance()->GravityScale = 1;
  auto stage = Load("templates/arena/stage_1.json");
  auto blaster = Load("templates/Weapons/Blaster.json");
  GameObject* body = FighterBody();
  const Vec3 weaponAt = WeaponPlace();
  if (!stage || !blaster || !body) return;
  int perFighter = std::max(1, pBulletsEach / kFighters);
  pOut.shotsPerFrame = std::max(1, (perFighter + kShotsSpread - 1) / kShotsSpread);
  for (int a = 0; a < pArenas; ++a) {
    float y = kSpacing * static_cast<float>(a);
    Instantiate(*stage, Vec3(0, y, 0));
    for (int i = 0; i < kFighters; ++i) {
      GameObject* g = Instantiate(body);
      g->GetTransform().SetPosition(Vec2{-kTurnAt + 2 * static_cast<float>(i), y + kFloorTop});
      auto* player = g->AddComponent<VkPlayer>();
      player->Life = 1000000;  // hit again and again, never dead
      player->SetCurrentLife(player->Life);
      player->CurrentSpeed = 2;
      player->SetPlayerIndex(i);
      player->SetDirection(i % 2 ? -1 : 1);
      GameObject* weapon = Instantiate(*blaster, &g->GetTransform());
      weapon->GetTransform().SetLocalPosition(weaponAt);
      auto* gun = weapon->GetComponent<VkManualShooterController>();
      gun->Init(player);
      gun->SetAmunitionsCount(perFighter, nullptr);
      pOut.fighters.push_back({player, gun, {}});
      pOut.fighters.back().spent.reserve(static_cast<size_t>(perFighter));
    }
  }
}

// The fighters' brains, standing in for the bots or a player's fingers: turn before the walls, take
// back every bullet that landed and shoot what is in hand, a few a frame. What they decide is bench work
// and stays out of the timing; what the game does about it is timed with the frame.
struct Order {
  Fighter* fighter;
  int turnTo;  // 0: keeps its direction
  int shots;
};
using Orders = std::vector<Order>;  // in the fighters' order

bool Flying(const Ref<VkPlayerBullet>& pBullet) {
  VkPlayerBullet* bullet = pBullet.Get();
  BoxCollider2D* hit = bullet ? bullet->_enemyCollider.Get() : nullptr;
  return hit && hit->Enabled();
}

void Decide(Arenas& pArenas, Orders& pOut) {
  pOut.clear();
  ++pArenas.frame;
  for (Fighter& f : pArenas.fighters) {
    Order o{&f, 0, 0};
    float x = f.player->GetTransform().Position().x;
    if (x > kTurnAt && f.player->Direction() > 0) o.turnTo = -1;
    if (x < -kTurnAt && f.player->Direction() < 0) o.turnTo = 1;
    f.spent.clear();
    for (const Ref<VkPlayerBullet>& b : f.gun->ShotBullets())
      if (b && !Flying(b)) f.spent.push_back(b.Get());
    o.shots = std::min(pArenas.shotsPerFrame, f.gun->BulletsInHand() + static_cast<int>(f.spent.size()));
    if (o.turnTo || o.shots || !f.spent.empty()) pOut.push_back(o);
  }
}

void Carry(const Orders& pOrders) {
  for (const Order& o : pOrders) {
    if (o.turnTo) o.fighter->player->SetDirection(o.turnTo);
    for (VkPlayerBullet* b : o.fighter->spent) o.fighter->gun->GetBackPlayerBullet(b);
    for (int i = 0; i < o.shots; ++i) o.fighter->gun->Shoot();
  }
}

void Steer(Arenas& pArenas, Orders& pOrders) {
  Decide(pArenas, pOrders);
  Carry(pOrders);
}

void BM_ArenaFrameVsBareBox2D(benchmark::State& state) {
  Log::SetLevel(LogLevel::Error);
  Engine::Init(vkbench::GameCadence());
  Engine::ResetWorld();
  Arenas arenas;
  Build(arenas, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (arenas.fighters.empty()) {
    state.SkipWithError("no arena");
    return;
  }
  MirrorWorld bare(*Physics2D::World());
  Orders orders;
  orders.reserve(arenas.fighters.size());
  for (int i = 0; i < 1000; ++i) {  // contacts, pools, routines and list growth out of the way
    Steer(arenas, orders);
    Engine::Frame();
  }
  Decide(arenas, orders);
  int64_t inFlight = 0;
  vkbench::TimeBesideBare(
      state, bare,
      [&] {
        Carry(orders);
        Engine::Frame();
      },
      [&] {
        for (auto& f : arenas.fighters)
          for (auto& b : f.gun->ShotBullets()) inFlight += Flying(b);
        Decide(arenas, orders);
      });
  state.counters["bullets_in_flight"] =
      static_cast<double>(inFlight) / static_cast<double>(state.iterations()) / static_cast<double>(state.range(0));
  Engine::ResetWorld();
}
// Arenas, bullets an arena.
BENCHMARK(BM_ArenaFrameVsBareBox2D)
    ->Args({1, 12})
    ->Args({1, 48})
    ->Args({1, 192})
    ->Args({4, 12})
    ->Args({16, 12})
    ->ArgNames({"arenas", "bullets"})
    ->Unit(benchmark::kMicrosecond);
}  // namespace
