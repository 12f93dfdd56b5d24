// Enemy dodging, fleeing, the chicken-rain spots and the loops' order of reactions.
#include <gtest/gtest.h>

#include "BotArena.h"

namespace vktest {
namespace {

// Every table case reuses the same bot and enemy, so Put first wipes the queued actions and
// freezes the last case left, then sets facings and places. In the strings compared with Queue, M
// is a turn and D a dash, each with its direction, J is a jump and V a dive.
struct BotLoops : BotArena {
  std::vector<VkPlayer*> f;
  VkBot* bot = nullptr;

  // The bot in slot 0, an enemy in slot 1; both on the ground facing right.
  void SetUpBots() {
    f = StillFighters({0, 1}, {0, 2});
    bot = MakeBot(f[0]);
  }
  void Put(Vec2 pBot, Vec2 pEnemy, int pEnemyFacing) {
    bot->ClearActions();
    bot->ResetFreeze();
    f[0]->SetDirection(1);
    f[1]->SetDirection(pEnemyFacing);
    Place(nullptr, f[1], pEnemy);
    Place(bot, f[0], pBot);
  }
};

// The half of the arena the enemy stands in picks the way to flee, not its side of the bot. With
// the enemy at x 2 or 0 the bot goes left; with the bot at -4 and the enemy at -2 it goes right,
// past the enemy. A height gap of 0 is within 0.6 and adds the jump, a gap of 1 does not.
TEST_F(BotLoops, EnemyDodgeTable) {
  struct Case {
    const char* name;
    Vec2 bot, enemy;
    int enemyFacing;
    int bullets;
    const char* queue;  // empty: not dodged
  };
  // Check distance 3, vertical sight 0.5 + skin 0.1.
  const Case cases[] = {
      {"facing it with a bullet, same height: flee and jump", {0, 0.5f}, {2, 0.5f}, -1, 1, "M-1 D-1 J"},
      {"facing away", {0, 0.5f}, {2, 0.5f}, 1, 1, ""},
      {"beyond the check distance", {0, 0.5f}, {3.5f, 0.5f}, -1, 1, ""},
      {"at x 0 counts as the right half: flee left", {-2, 0.5f}, {0, 0.5f}, -1, 1, "M-1 D-1 J"},
      {"on the left half: flee right", {-4, 0.5f}, {-2, 0.5f}, -1, 1, "D1 J"},
      {"well above the line of fire: no jump", {0, 0.5f}, {2, 1.5f}, -1, 1, "M-1 D-1"},
      {"holding no bullet (it shot it)", {0, 0.5f}, {2, 0.5f}, -1, 0, ""},
  };
  SetUpBots();
  WeaponsArena::GiveGun(f[1], 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(c.bot, c.enemy, c.enemyFacing);
    // The gun gets its single bullet once, before the loop, so the case that shoots it has to stay
    // last in the table.
    if (c.bullets == 0) f[1]->GetComponent<VkPlayerInput>()->Shoot();
    bool dodged = bot->CheckEnemies();
    EXPECT_EQ(dodged, std::string(c.queue) != "");
    EXPECT_EQ(Queue(*bot), c.queue);
  }
  SCOPED_TRACE("near the left wall fleeing left: turn but no dash");
  Put({-4, 0.5f}, {1, 0.5f}, -1);
  // Called directly: the enemy's only bullet is spent by now, and CheckEnemies would not dodge an
  // enemy without one.
  bot->AvoidEnemy(f[1], Vec3(1, 0.5f, 0));
  EXPECT_EQ(Queue(*bot), "M-1 J");
}

TEST_F(BotLoops, EnemiesAreDodgedOnlyWhenTheModeAsks) {
  SetUpBots();
  WeaponsArena::GiveGun(f[1], 1);
  Put({0, 0.5f}, {2, 0.5f}, -1);
  // The enemy is armed, near and facing the bot, so the flag alone decides between the two calls.
  EXPECT_FALSE(bot->TryAvoidEnemies());
  bot->ShouldAvoidPlayers = true;
  EXPECT_TRUE(bot->TryAvoidEnemies());
}

TEST_F(BotLoops, FleeingTable) {
  SetUpBots();
  Put({0, 0.5f}, {1, 0.5f}, 1);
  EXPECT_TRUE(bot->CheckAnyEnemies()) << "any facing, no ammunition test";
  EXPECT_EQ(Queue(*bot), "M-1 D-1 J");

  Put({0, 0.5f}, {3.5f, 0.5f}, 1);
  EXPECT_FALSE(bot->SoftCheckAnyEnemies()) << "beyond the check distance";
  Put({2, 0.5f}, {-0.5f, 0.5f}, 1);
  EXPECT_TRUE(bot->SoftCheckAnyEnemies());
  EXPECT_EQ(Queue(*bot), "D1") << "soft: no vertical reaction";

  // The enemy is parked far off, as Avoid works from the point it is given: first level with the
  // bot, then 1 above it.
  Put({0, 0.5f}, {8, 8}, 1);
  bot->Avoid(Vec3(2, 0.5f, 0));
  EXPECT_EQ(Queue(*bot), "M-1 D-1 J");
  Put({0, 2.5f}, {8, 8}, 1);
  bot->Avoid(Vec3(-2, 3.5f, 0));
  EXPECT_EQ(Queue(*bot), "D1 V") << "a high point: dive";
}

TEST_F(BotLoops, ChickenSafeSpotTable) {
  struct Case {
    const char* name;
    float x;
    std::vector<bool> safe;
    float spot;  // 99: unchanged
  };
  // Column i lies at (i - 3) * 1.5, from -4.5 to 4.5. From x 0.4, column 1 at -3 is 3.4 away and
  // column 5 at 3 is 2.6 away, so the spot becomes 3.
  const Case cases[] = {
      {"own column safe", 0.2f, {0, 0, 0, 1, 0, 0, 0}, 0},
      {"a half goes to the even column 0", -3.75f, {1, 0, 0, 0, 0, 0, 0}, -4.5f},
      {"a half goes to the even column 2", -2.25f, {0, 0, 1, 0, 0, 0, 0}, -1.5f},
      {"the nearer side", 0.4f, {0, 1, 0, 0, 0, 1, 0}, 3},
      {"left only when strictly nearer", 0, {0, 0, 1, 0, 1, 0, 0}, 1.5f},
      {"one side only", 4, {1, 0, 0, 0, 0, 0, 0}, -4.5f},
      {"beyond the last column", 9, {0, 0, 0, 0, 0, 0, 1}, 4.5f},
      {"none: unchanged", 0, {0, 0, 0, 0, 0, 0, 0}, 99},
      {"too few flags: unchanged", 0, {1, 1, 1}, 99},
  };
  SetUpBots();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put({c.x, 0.5f}, {8, 0.5f}, 1);
    bot->Spot = Vec3(99, 0, 0);
    // A vector of bool packs its flags and cannot back a span of bool, hence the plain array. The
    // span keeps the case's own length, so the short case really passes three flags.
    bool flags[7] = {};
    for (size_t i = 0; i < c.safe.size(); ++i) flags[i] = c.safe[i];
    bot->FindChickenSafeSpot(std::span<const bool>(flags, c.safe.size()));
    EXPECT_EQ(bot->Spot.x, c.spot);
  }
}

TEST_F(BotLoops, GoingToTheSpotBarsTurningAway) {
  SetUpBots();
  Put({0, 2.5f}, {8, 0.5f}, 1);
  bot->Spot = Vec3(-3, 0, 0);
  // Starts with the opposite lock, to show that going to the spot replaces it: the bot must drop
  // from 2.5 and ends up barred from jumping.
  bot->FreezeVertical = -1;
  bot->GoToSpotAndStay();
  EXPECT_EQ(Queue(*bot), "V M-1 D-1");
  EXPECT_EQ(bot->FreezeHorizontal, 1);
  EXPECT_EQ(bot->FreezeVertical, 1);
  Put({-2.5f, 0.5f}, {8, 0.5f}, -1);
  // Put leaves the bot facing right, which would call for a turn toward the spot at -3.
  f[0]->SetDirection(-1);
  bot->GoToSpotAndStay();
  EXPECT_EQ(Queue(*bot), "") << "close enough and facing it";
  EXPECT_EQ(bot->FreezeVertical, 0);
}

// The shoot loop: a bullet first, then the objective, then wandering when it did nothing.
TEST_F(BotLoops, ShootLoopTriesItsReactionsInOrder) {
  SetUpBots();
  WeaponsArena::GiveGun(f[1], 1);
  // A bot gathers the bullets in hand when it is made, so the one from SetUpBots does not know
  // this gun's bullet and a new one is needed.
  bots.clear();
  bot = MakeBot(f[0]);
  f[1]->SetDirection(-1);
  f[1]->GetComponent<VkPlayerInput>()->Shoot();
  VkPlayerBullet* bullet = f[1]->PlayerInputManager()->ShooterController()->ShotBullets()[0].Get();
  Put({0, 0.5f}, {3, 0.5f}, -1);
  bullet->GetTransform().SetPosition(Vec3(2, 1.5f, 0));
  bot->BeginMatch(std::make_shared<VkShootLoop>(), std::make_shared<VkNothingObjective>());
  VkShootLoop loop;
  loop.Update(*bot);
  EXPECT_EQ(Queue(*bot), "D1") << "the bullet passing above: dash under it";
  // With the bullet out of sight and an objective that does nothing, only wandering is left to
  // fill the queue.
  bullet->GetTransform().SetPosition(Vec3(50, 1.5f, 0));
  bot->ClearActions();
  Place(bot, f[0], {3.5f, 0.5f});
  loop.Update(*bot);
  EXPECT_EQ(Queue(*bot).substr(0, 3), "M-1") << "no target: it wanders, away from the wall it faces";
}

}  // namespace
}  // namespace vktest
