#pragma once
// Fighters on real physics for the bot tests (ground top at y 0, fighters standing near y 0.5),
// a bot per fighter on demand, and a reading of the bot's queued presses.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../characters/FighterFixture.h"
#include "../characters/weapons/WeaponsArena.h"
#include "game/bots/VkBot.h"
#include "game/bots/VkBotLoops.h"
#include "game/bots/VkBotObjectives.h"

namespace vktest {

// The bot data of the tests: every delay and period fixed, no aim error.
inline std::shared_ptr<VkBotData> TestBotData(float pReaction = 0.1f) {
  auto d = std::make_shared<VkBotData>();
  d->_reactionTimeBase = pReaction;
  d->_shootFreq = 0.5f;
  d->_checkShootFreq = 0.1f;
  d->_checkBrainFreq = 0.2f;
  d->_changeTargetFreq = 100;
  d->_verticalShootingSight = 0.5f;
  d->_bulletSightArea = {4, 1.5f};
  d->_skin = 0.1f;
  d->_checkEnemyDistance = 3;
  d->_jetpackDuration = 0.3f;
  return d;
}

// A hazard with fixed geometry.
struct FakeObstacle : VkIObstacle {
  Vec2 position{}, look{1, 0}, size{1, 1};
  bool active = true, intersects = true;
  bool IsActive() const override { return active; }
  Vec2 Position() const override { return position; }
  Vec2 LookDirection() const override { return look; }
  Vec2 Size() const override { return size; }
  float Radius() const override { return size.x / 2; }
  bool Intersects(const VkBot&) const override { return intersects; }
};

// One letter per action (W wait, M move, D dash, J jump, V dive, S shoot, P jetpack), with the
// direction after M and D: the running action first, then the queue.
inline std::string Letter(const VkBotAction& a) {
  struct {
    std::string operator()(const VkWaitAction&) { return "W"; }
    std::string operator()(const VkMoveAction& m) { return "M" + std::to_string(m._direction); }
    std::string operator()(const VkDashAction& m) { return "D" + std::to_string(m._direction); }
    std::string operator()(const VkJumpAction&) { return "J"; }
    std::string operator()(const VkDiveAction&) { return "V"; }
    std::string operator()(const VkShootAction&) { return "S"; }
    std::string operator()(const VkJetpackAction&) { return "P"; }
  } v;
  return std::visit(v, a);
}

inline std::string Queue(const VkBot& b) {
  std::string s;
  auto add = [&](const VkBotAction& a) { s += (s.empty() ? "" : " ") + Letter(a); };
  if (b.CurrentAction()) add(*b.CurrentAction());
  for (const auto& a : b.ActionQueue()) add(a);
  return s;
}

struct BotArena : FighterFixture {
  std::vector<std::unique_ptr<VkBot>> bots;

  // Fighters that stand still, each on its own team.
  std::vector<VkPlayer*> StillFighters(std::vector<int> pSlots, std::vector<float> pXs) {
    auto fighters = Fighters(pSlots, pXs);
    for (VkPlayer* f : fighters) {
      f->CurrentSpeed = 0;
      f->Speed = 0;
      f->Team = f->PlayerIndex();
    }
    return fighters;
  }

  // A shipped bot data asset, read through the test's content folder.
  std::shared_ptr<VkBotData> Shipped(const std::string& pFile) {
    std::ifstream in(std::string(VK_TEST_DIR) + "/../content/data/bots/" + pFile);
    std::stringstream text;
    text << in.rdbuf();
    content.Write("data/bots/" + pFile, text.str());
    return Resources::Load<VkBotData>("data/bots/" + pFile);
  }

  VkBot* MakeBot(VkPlayer* pPlayer, std::shared_ptr<VkBotData> pData = TestBotData()) {
    bots.push_back(std::make_unique<VkBot>());
    bots.back()->Init(pPlayer, pPlayer->GetComponent<VkPlayerInput>(), std::move(pData), true);
    return bots.back().get();
  }

  // Puts the fighter at a point, at rest, and lets the bot see it there.
  static void Place(VkBot* pBot, VkPlayer* pPlayer, Vec2 pAt) {
    pPlayer->Rigidbody()->SetPosition(pAt);
    pPlayer->Rigidbody()->SetVelocity(Vec2());
    pPlayer->GetTransform().SetPosition(Vec3(pAt, 0));
    if (pBot) pBot->Update(0);
  }

  // Steps the world and the bots, as the round controller does.
  void Run(double pSeconds) {
    double end = Time::UnscaledTime() + pSeconds - 1e-9;
    while (Time::UnscaledTime() < end) {
      h.Step();
      for (auto& b : bots) b->Update(Time::DeltaTime());
    }
  }
};

}  // namespace vktest
