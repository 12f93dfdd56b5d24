// The bot's perception, target choice, shot test, freezing and objective switching.
#include <gtest/gtest.h>

#include <set>

#include "BotArena.h"

namespace vktest {
namespace {

using Bots = BotArena;

// The damage is the whole remaining life, so one touch kills however much the fighter has left.
void Kill(VkPlayer* p) { p->Touch(nullptr, p->CurrentLife(), true, E_DeathType::Bullet, ""); }

// The targets a bot in slot 0 may pick among fighters in slots 0 to 3.
struct TargetCase {
  const char* name;
  std::vector<int> teams;  // per slot
  std::vector<int> dead;   // slots killed before the pick
  std::set<int> expected;  // the slots that may be picked
};

TEST_F(Bots, TargetChoiceSkipsItselfTeamMatesIgnoredTeamAndTheDead) {
  // Team -1 works one way only: its members are not picked as targets, but a bot on that team
  // still picks others. In that row slot 3 is left out although it has the same team number as the
  // bot.
  const TargetCase cases[] = {
      {"everyone an enemy", {0, 1, 2, 3}, {}, {1, 2, 3}},
      {"a team mate", {0, 0, 2, 3}, {}, {2, 3}},
      {"team -1 is ignored", {0, 1, -1, 3}, {}, {1, 3}},
      {"the dead", {0, 1, 2, 3}, {1, 3}, {2}},
      {"own team -1 still targets others", {-1, 1, 2, -1}, {}, {1, 2}},
      {"no one left", {5, 5, -1, 3}, {3}, {}},
  };
  auto fighters = StillFighters({0, 1, 2, 3}, {-3, -1, 1, 3});
  VkBot* bot = MakeBot(fighters[0]);
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 4; ++i) {
      // Fighters killed for an earlier row come back first, so each row starts with four living
      // ones.
      if (fighters[i]->State() == E_CharacterState::Dead) fighters[i]->Revive();
      fighters[i]->Team = c.teams[i];
    }
    for (int slot : c.dead) Kill(fighters[slot]);
    std::set<int> picked;
    // The pick is random, so the set of all results is compared and not a single one. In an even
    // draw among three, 60 picks miss one of them with a chance of about 1 in 10 billion.
    for (int i = 0; i < 60; ++i) {
      bot->PickTargetEnemyFromAll();
      // -9 stands for no target and cannot be mistaken for a slot, which runs from 0 to 3.
      picked.insert(bot->TargetEnemy() ? bot->TargetEnemy()->PlayerIndex() : -9);
    }
    std::set<int> expected = c.expected.empty() ? std::set<int>{-9} : c.expected;
    EXPECT_EQ(picked, expected);
  }
}

TEST_F(Bots, TargetChangesWhenItJoinsTheTeamOrDies) {
  auto f = StillFighters({0, 1, 2}, {-3, 0, 3});
  VkBot* bot = MakeBot(f[0]);
  bot->PickTargetEnemy(f[1]);
  // Nothing is reported to the bot here; it has to notice the team change in its own Update. The
  // death below is handed to it by a call instead. Slot 1 is then a team mate and slot 2 dead, so
  // no target is left.
  f[1]->Team = f[0]->Team;
  bot->Update(0.016f);
  EXPECT_EQ(bot->TargetEnemy(), f[2]) << "a team mate is dropped on the next tick";
  Kill(f[2]);
  bot->HandlePlayerDied(f[2]);
  EXPECT_EQ(bot->TargetEnemy(), nullptr);
  bot->HandlePlayerDied(f[1]);  // no target: nothing to do
  EXPECT_EQ(bot->TargetEnemy(), nullptr);
}

TEST_F(Bots, WithoutTargetNoShotAndNoRetargetByTimer) {
  auto f = StillFighters({0, 1}, {-1, 1});
  auto data = TestBotData();
  // Run(1) covers about twenty of these periods. The timer changes a target the bot already has
  // but does not give it a first one.
  data->_changeTargetFreq = 0.05f;
  VkBot* bot = MakeBot(f[0], data);
  bot->BeginMatch(std::make_shared<VkObjectiveOnlyLoop>(), std::make_shared<VkNothingObjective>());
  bot->CanShoot = true;
  Run(1);
  EXPECT_EQ(bot->TargetEnemy(), nullptr);
  EXPECT_FALSE(bot->ShootAction().has_value());
}

// The sampled target stays inside the error box and the arena, and only an invisible one moves.
TEST_F(Bots, AimErrorOnInvisibleFightersByDifficulty) {
  auto f = StillFighters({0, 1}, {-4.5f, 4.5f});
  Place(nullptr, f[1], {4.5f, 0.5f});  // near the wall: the clamp shows
  float spread[4] = {};
  const char* assets[] = {"easy.json", "medium.json", "hard.json", "insane.json"};
  for (int d = 0; d < 4; ++d) {
    SCOPED_TRACE(assets[d]);
    auto data = Shipped(assets[d]);
    ASSERT_NE(data, nullptr);
    VkBot* bot = MakeBot(f[0], data);
    bot->PickTargetEnemy(f[1]);
    // The previous pass left the fighter invisible. It is shown again so that the exact position
    // can be compared before the error sets in.
    f[1]->IsInvisible = false;
    bot->Update(0);
    Vec3 exact = f[1]->GetTransform().LocalPosition();
    EXPECT_EQ(bot->TargetEnemyPosition(), exact);
    f[1]->IsInvisible = true;
    Vec2 e = data->EnemyInvisibleError();
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 400; ++i) {
      // Each Update draws a new error even with no time passed, so 400 calls are 400 samples.
      bot->Update(0);
      Vec3 p = bot->TargetEnemyPosition();
      EXPECT_LE(p.x, VkBot::ARENA_BORDER);
      EXPECT_GE(p.y, VkBot::ARENA_GROUND);
      EXPECT_LE(std::fabs(p.x - exact.x), e.x + 1e-4f);
      // Upward the limit is the error box, downward the arena ground checked above; a sample may
      // be lifted by the ground, so no lower limit from the box is tested.
      EXPECT_LE(p.y - exact.y, e.y + 1e-4f);
      lo = std::min(lo, p.x);
      hi = std::max(hi, p.x);
    }
    // The width of the sampled range stands for the difficulty's aim error and must shrink
    // strictly from easy to insane.
    spread[d] = hi - lo;
    EXPECT_GT(spread[d], 0);
  }
  EXPECT_GT(spread[0], spread[1]);
  EXPECT_GT(spread[1], spread[2]);
  EXPECT_GT(spread[2], spread[3]);
}

TEST_F(Bots, OwnPositionErrorOnlyWhileInvisibleAndZeroErrorIsExact) {
  auto f = StillFighters({0}, {1});
  auto data = TestBotData();
  // Zero across and 0.5 in height: x has to be exact in every sample, while y has to differ in at
  // least one of the 50.
  data->_playerInvisibleError = {0, 0.5f};
  VkBot* bot = MakeBot(f[0], data);
  f[0]->IsInvisible = true;
  Vec3 exact = f[0]->GetTransform().LocalPosition();
  bool moved = false;
  for (int i = 0; i < 50; ++i) {
    bot->Update(0);
    EXPECT_EQ(bot->PlayerPosition().x, exact.x);
    moved |= bot->PlayerPosition().y != exact.y;
  }
  EXPECT_TRUE(moved);
}

// The shot test of one tick: the bot at x 0 facing right (or left), its target at a point.
struct ShotCase {
  const char* name;
  int facing;
  bool inverse;
  Vec2 target;
  bool shoots;
};

TEST_F(Bots, ShotTestTable) {
  // The gun point is 1 ahead of the bot and the shot distance is 5, so a target at x 6 is just in
  // reach and one at 6.5 is not. The target at y 1.3 is 0.8 above the fighter, outside the
  // vertical sight of 0.5. With the inverse flag the same test runs toward the back.
  const ShotCase cases[] = {
      {"in line ahead", 1, false, {3, 0.5f}, true},
      {"in line, facing left", -1, false, {-3, 0.5f}, true},
      {"behind", 1, false, {-3, 0.5f}, false},
      {"at the gun point's x counts as behind", 1, false, {1, 0.5f}, false},
      {"beyond the shot distance", 1, false, {6.5f, 0.5f}, false},
      {"at the shot distance", 1, false, {6, 0.5f}, true},
      {"too high", 1, false, {3, 1.3f}, false},
      {"shoot-behind fires backwards", 1, true, {-3, 0.5f}, true},
      {"shoot-behind never ahead", 1, true, {3, 0.5f}, false},
  };
  auto f = StillFighters({0, 1}, {0, 3});
  // Nine bullets for nine rows, so no row can fail for want of ammunition.
  WeaponsArena::GiveGun(f[0], 9);
  VkBot* bot = MakeBot(f[0], TestBotData(0.25f));  // the shot waits past the tick
  for (const ShotCase& c : cases) {
    SCOPED_TRACE(c.name);
    bot->BeginMatch(std::make_shared<VkObjectiveOnlyLoop>(), std::make_shared<VkNothingObjective>());
    bot->CanShoot = true;
    bot->IsInverse = c.inverse;
    bot->MaxShotDistance = 5;
    bot->PickTargetEnemy(f[1]);
    f[0]->SetDirection(c.facing);
    Place(nullptr, f[0], {0, 0.5f});
    Place(nullptr, f[1], c.target);
    bot->Update(0.1f);  // the check period ends this tick
    EXPECT_EQ(bot->ShootAction().has_value(), c.shoots);
    // Out of reach on either side, so the long Update below ends the pending shot without starting
    // another that would carry into the next row.
    Place(bot, f[1], {-8, 0.5f});
    bot->Update(1);  // the pending shot fires or is dropped
  }
}

TEST_F(Bots, FrozenBotKeepsEverythingAndUnfreezeTestsAShotAtOnce) {
  auto f = StillFighters({0, 1}, {0, 3});
  auto data = TestBotData();
  data->_checkShootFreq = 0.5f;
  data->_checkBrainFreq = 0.5f;
  WeaponsArena::GiveGun(f[0], 1);
  VkBot* bot = MakeBot(f[0], data);
  bot->BeginMatch(std::make_shared<VkObjectiveOnlyLoop>(), std::make_shared<VkWanderObjective>());
  bot->CanShoot = true;
  bot->MaxShotDistance = 5;
  bot->PickTargetEnemy(f[1]);
  bot->Move(-1);
  bot->Freeze();
  // Ten seconds, or twenty of the 0.5 s check periods. If any clock ran while frozen, the turn
  // would be gone from the queue or a shot would be pending.
  for (int i = 0; i < 100; ++i) bot->Update(0.1f);
  EXPECT_EQ(Queue(*bot), "M-1");
  EXPECT_FALSE(bot->ShootAction().has_value());
  bot->UnFreeze();
  // 0.01 s is far too short for a check period to end, so the shot comes from the test that
  // unfreezing brings forward.
  bot->Update(0.01f);
  EXPECT_TRUE(bot->ShootAction().has_value());
}

// Counts its calls.
struct CountingObjective : VkIBotObjective {
  // The counters tell which objectives the bot really started and stopped, where Objective alone
  // shows only the current one.
  bool main = true;
  int begins = 0, ends = 0;
  bool IsMain() const override { return main; }
  void Begin(VkBot&) override { ++begins; }
  bool Update(VkBot&) override { return false; }
  void End(VkBot&) override { ++ends; }
  void Check(VkBot&) override {}
};

TEST_F(Bots, MainObjectiveWaitsForARunningTemporaryOne) {
  auto f = StillFighters({0}, {0});
  VkBot* bot = MakeBot(f[0]);
  auto first = std::make_shared<CountingObjective>();
  bot->BeginMatch(std::make_shared<VkObjectiveOnlyLoop>(), first);
  auto temporary = std::make_shared<CountingObjective>();
  temporary->main = false;
  bot->SetObjective(temporary);
  auto second = std::make_shared<CountingObjective>();
  // With a temporary objective running the new main one is only stored. It begins when the bot
  // switches back, and the first main one is not resumed.
  bot->SetMainObjective(second);
  EXPECT_EQ(bot->Objective(), temporary);
  EXPECT_EQ(bot->MainObjective(), second);
  EXPECT_EQ(second->begins, 0);
  bot->SetObjective(bot->MainObjective());
  EXPECT_EQ(temporary->ends, 1);
  EXPECT_EQ(second->begins, 1);
  auto third = std::make_shared<CountingObjective>();
  bot->SetMainObjective(third);  // a main one is replaced at once
  EXPECT_EQ(bot->Objective(), third);
  EXPECT_EQ(second->ends, 1);
}

TEST_F(Bots, SetObjectiveEmptiesTheQueueButKeepsTheRunningActionAndThePendingShot) {
  auto f = StillFighters({0}, {0});
  VkBot* bot = MakeBot(f[0]);
  bot->Move(-1);
  bot->Jump();
  bot->Shoot();
  bot->SetObjective(std::make_shared<VkNothingObjective>());
  // The turn was already the current action and the shot has a slot of its own. Only the jump was
  // waiting, so it alone is lost.
  EXPECT_EQ(Queue(*bot), "M-1");
  EXPECT_TRUE(bot->ShootAction().has_value());
}

TEST_F(Bots, CountdownWandersWithoutShooting) {
  auto f = StillFighters({0, 1}, {-2, 2});
  VkBot* bot = MakeBot(f[0]);
  bot->PickTargetEnemy(f[1]);
  bot->BeginCountdown(8);
  EXPECT_EQ(bot->MaxShotDistance, 8);
  EXPECT_NE(dynamic_cast<VkWanderObjective*>(bot->Objective().get()), nullptr);
  EXPECT_FALSE(bot->CanShoot);
  int shots = 0;
  for (int i = 0; i < 300; ++i) {
    Run(1.0 / 60);
    // Looked at after every step over 5 s, because a pending shot lasts just its reaction time and
    // a single look at the end could miss it.
    shots += bot->ShootAction().has_value();
  }
  EXPECT_EQ(shots, 0);
}

}  // namespace
}  // namespace vktest
