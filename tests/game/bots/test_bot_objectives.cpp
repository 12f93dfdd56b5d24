// Seeking the target: how a bot closes in until its target stands in the line of fire.
#include <gtest/gtest.h>

#include "BotArena.h"

namespace vktest {
namespace {

using BotObjectives = BotArena;

// Distances count from the gun point. At x 0 facing right the gun is at 1, so a target at 7 is 6
// away and too far for 5, while one at 3 is 2 away. A target at 0.5 is already behind the muzzle.
// For height, the gun at 0.7 is 0.2 off a target at 0.5, but 0.8 off one at 1.5, which is more
// than 0.5 and calls for a jump.
TEST_F(BotObjectives, SeekTable) {
  struct Case {
    const char* name;
    bool inverse;
    Vec2 bot;
    int facing;
    Vec2 target;
    int targetFacing;
    const char* queue;
  };
  // Shot distance 5, vertical sight 0.5; the gun point is 1 ahead of the fighter and 0.2 up.
  const Case cases[] = {
      {"far ahead: dash", false, {0, 0.5f}, 1, {7, 0.5f}, -1, "D1"},
      {"far behind: turn and dash", false, {0, 0.5f}, 1, {-6, 0.5f}, 1, "M-1 D-1"},
      {"in the line of fire: hold", false, {0, 0.5f}, 1, {3, 0.5f}, -1, ""},
      {"higher: jump", false, {0, 0.5f}, 1, {3, 1.5f}, -1, "J"},
      {"lower while high: dive", false, {0, 2.5f}, 1, {3, 0.5f}, -1, "V"},
      {"behind: turn", false, {0, 0.5f}, 1, {-3, 0.5f}, 1, "M-1"},
      {"within reach, same facing: dash past", false, {0, 0.5f}, 1, {0.5f, 0.5f}, 1, "D1"},
      {"within reach by the wall ahead: turn back", false, {3.5f, 0.5f}, 1, {4, 0.5f}, 1, "M-1 D-1"},
      {"within reach, facing the bot: hold", false, {0, 0.5f}, 1, {0.5f, 0.5f}, -1, ""},
      {"shoot-behind, back to the target: hold", true, {0, 0.5f}, 1, {-3, 0.5f}, -1, ""},
      {"shoot-behind, facing the target: turn away", true, {0, 0.5f}, 1, {3, 0.5f}, -1, "M-1"},
      {"shoot-behind, far: turn and dash toward it", true, {0, 0.5f}, 1, {-6, 0.5f}, -1, "M-1 D-1"},
      {"shoot-behind, height before facing", true, {0, 0.5f}, 1, {3, 1.5f}, -1, "J"},
  };
  auto f = StillFighters({0, 1}, {0, 3});
  VkBot* bot = MakeBot(f[0]);
  VkSeekTargetObjective seek;
  EXPECT_FALSE(seek.Update(*bot)) << "no target: nothing to do";
  bot->PickTargetEnemy(f[1]);
  bot->MaxShotDistance = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bot->ClearActions();
    bot->IsInverse = c.inverse;
    f[0]->SetDirection(c.facing);
    f[1]->SetDirection(c.targetFacing);
    Place(nullptr, f[1], c.target);
    Place(bot, f[0], c.bot);
    // Cases with an empty queue must return true as well: holding still counts as acting, and
    // false is the answer when there is no target.
    EXPECT_TRUE(seek.Update(*bot));
    EXPECT_EQ(Queue(*bot), c.queue);
  }
}

// The bot steers a carried hazard (size 1 x 1) onto its target: the hazard's place counts, not the bot's.
TEST_F(BotObjectives, MeleeTable) {
  struct Case {
    const char* name;
    Vec2 bot, weapon, target;
    const char* queue;
  };
  // The hazard reaches 0.5 from its centre. At height 0.5 its top is at 1, below a target at 2, so
  // the bot jumps. With the hazard at x 4 and the target at 3, the bot turns left although the
  // target is on its right. Diving also depends on the bot's own height: at 1.5 it stays up even
  // with the hazard at 3.
  const Case cases[] = {
      {"target ahead: dash", {0, 0.5f}, {0.5f, 0.5f}, {3, 0.5f}, "D1"},
      {"target behind: turn and dash", {0, 0.5f}, {0.5f, 0.5f}, {-3, 0.5f}, "M-1 D-1"},
      {"hazard beyond the target: back toward it", {0, 0.5f}, {4, 0.5f}, {3, 0.5f}, "M-1 D-1"},
      {"target higher than the hazard reaches: jump", {0, 0.5f}, {0.5f, 0.5f}, {3, 2}, "D1 J"},
      {"target lower, bot high: dive", {0, 2.5f}, {0.5f, 2.5f}, {3, 0.5f}, "D1 V"},
      {"target lower, bot low: no dive", {0, 1.5f}, {0.5f, 3}, {3, 0.5f}, "D1"},
  };
  auto f = StillFighters({0, 1}, {0, 3});
  VkBot* bot = MakeBot(f[0]);
  // The objective is given only a pointer, so the hazard is declared first and outlives it.
  FakeObstacle weapon;
  VkMeleeObjective melee(&weapon);
  EXPECT_FALSE(melee.Update(*bot)) << "no target: nothing to do";
  bot->PickTargetEnemy(f[1]);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bot->ClearActions();
    f[0]->SetDirection(1);
    // Nothing carries the hazard here; it is placed apart from the bot, so each case can set the
    // two against each other.
    weapon.position = c.weapon;
    Place(nullptr, f[1], c.target);
    Place(bot, f[0], c.bot);
    EXPECT_TRUE(melee.Update(*bot));
    EXPECT_EQ(Queue(*bot), c.queue);
  }
}

// The switch to shoot belongs to the objective in force, so it has to flip both when a temporary
// objective starts and when the main one returns.
TEST_F(BotObjectives, SeekingTurnsShootingOnAndCollectingTurnsItOff) {
  auto f = StillFighters({0}, {0});
  VkBot* bot = MakeBot(f[0]);
  auto seek = std::make_shared<VkSeekTargetObjective>();
  bot->BeginMatch(std::make_shared<VkShootLoop>(), seek);
  EXPECT_TRUE(bot->CanShoot);
  bot->SetObjective(std::make_shared<VkCollectBulletObjective>());
  EXPECT_FALSE(bot->CanShoot);
  bot->Update(1);  // no bullet to collect: gone, back to the main objective
  // The very same object comes back, not a new one of its type.
  EXPECT_EQ(bot->Objective(), seek);
  EXPECT_TRUE(bot->CanShoot);
}

}  // namespace
}  // namespace vktest
