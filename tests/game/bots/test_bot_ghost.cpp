// The ghost of a dead bot: it steals the other fighters' spent bullets and runs away with them.
#include <gtest/gtest.h>

#include <functional>

#include "BotArena.h"
#include "game/versus/VkMultiGhost.h"

namespace vktest {
namespace {

template <typename T> bool Doing(const VkBot* pBot) { return dynamic_cast<T*>(pBot->Objective().get()) != nullptr; }

struct BotGhost : BotArena {
  // 0: the ghost body the bot steers; 1 and 2: fighters with two bullets each; 3: another ghost.
  std::vector<VkPlayer*> f;
  VkMultiGhost* ghost = nullptr;
  VkMultiGhost* rival = nullptr;
  VkBot* bot = nullptr;
  VkPlayerBullet* b1 = nullptr;  // fighter 1's
  VkPlayerBullet* b2 = nullptr;  // fighter 2's

  void SetUp() override {
    f = StillFighters({0, 1, 2, 3}, {0, -3, 3, 4.5f});
    for (int i : {1, 2}) WeaponsArena::GiveGun(f[i], 2);
    ghost = MakeGhost(f[0]);
    rival = MakeGhost(f[3]);
    bot = MakeBot(f[0]);
    bot->SetGhost(ghost);
    bot->BeginMatch(std::make_shared<VkObjectiveOnlyLoop>(), std::make_shared<VkWonderSeekBulletObjective>());
  }
  static VkMultiGhost* MakeGhost(VkPlayer* p) {
    p->Team = VkBot::TEAM_GHOST;
    p->IsBot = true;
    auto* g = p->GetGameObject()->AddComponent<VkMultiGhost>();
    g->_player = Ref<VkPlayer>(p);
    g->_bulletToGrabLayer = 31;  // grabs only when the test says so
    return g;
  }
  // The fighter's next bullet, shot and already spent: it lies free at x.
  static VkPlayerBullet* Shoot(VkPlayer* p, float pX) {
    p->GetComponent<VkPlayerInput>()->Shoot();
    VkPlayerBullet* b = p->PlayerInputManager()->ShooterController()->ShotBullets().back().Get();
    b->ForceDeactivate();
    b->_bulletRenderer = Ref<SpriteRenderer>(b->BulletSprite());  // as the bullet template has it
    b->GetTransform().SetPosition(Vec3(pX, 0.6f, 0));
    return b;
  }
  // Every bullet back in its owner's hand, then one of each fighter lying at x1 and x2.
  void Lay(float pX1, float pX2) {
    for (int i : {1, 2}) {
      auto shot = f[i]->PlayerInputManager()->ShooterController()->ShotBullets();
      for (const Ref<VkPlayerBullet>& b : shot)
        if (b.Get()) b->GetBackByPlayer(f[i]);
    }
    ghost->Clean();
    rival->Clean();
    b1 = Shoot(f[1], pX1);
    b2 = Shoot(f[2], pX2);
  }
  // One brain period; the world stands still.
  void Think() { bot->Update(0.25f); }
};

TEST_F(BotGhost, StealsTheFreeBulletNearestHorizontally) {
  struct Case {
    const char* name;
    float x1, x2;
    std::function<void()> change;
    int expected;  // 1, 2, or 0 for none
  };
  const Case cases[] = {
      {"the nearer one", -2, 1, nullptr, 2},
      {"an equal distance takes the later one", -1, 1, nullptr, 2},
      {"a flying bullet is not lying free", -2, 1, [&] { b2->EnemyCollider()->SetEnabled(true); }, 1},
      {"one another ghost carries", -2, 1, [&] { rival->AddBullet(b2); }, 1},
      {"one back in its owner's hand", -2, 1, [&] { b2->GetBackByPlayer(f[2]); }, 1},
      {"none left", -2, 1,
       [&] {
         b1->GetBackByPlayer(f[1]);
         b2->GetBackByPlayer(f[2]);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lay(c.x1, c.x2);
    if (c.change) c.change();
    EXPECT_EQ(bot->FindBulletToSteal(), c.expected != 0);
    VkPlayerBullet* expected = c.expected == 1 ? b1 : c.expected == 2 ? b2 : nullptr;
    EXPECT_EQ(bot->BulletToCollect(), expected);
  }
}

// Free bullet, grab, run from the owner, owner takes it back, run with the next one, then wander.
TEST_F(BotGhost, CarriedBulletTakenBackRunsWithAnotherOrWandersAgain) {
  Think();
  EXPECT_TRUE(Doing<VkWonderSeekBulletObjective>(bot)) << "nothing lies free yet";
  b1 = Shoot(f[1], -2);
  Think();
  ASSERT_TRUE(Doing<VkSeekBulletObjective>(bot));
  EXPECT_EQ(bot->BulletToCollect(), b1);
  Think();
  EXPECT_TRUE(Doing<VkSeekBulletObjective>(bot)) << "still lying free: keeps seeking";

  b2 = Shoot(f[2], 3);
  ghost->AddBullet(b1);
  ghost->AddBullet(b2);
  Think();
  ASSERT_TRUE(Doing<VkRunAwayWithBulletObjective>(bot));
  EXPECT_EQ(bot->TargetEnemy(), f[1]) << "flees the owner";

  b1->GetBackByPlayer(f[1]);
  Think();
  EXPECT_EQ(ghost->Bullets().size(), 1u) << "the list is cleaned";
  ASSERT_TRUE(Doing<VkRunAwayWithBulletObjective>(bot));
  EXPECT_EQ(bot->BulletToCollect(), b2);
  EXPECT_EQ(bot->TargetEnemy(), f[2]);

  b2->GetBackByPlayer(f[2]);
  Think();
  EXPECT_TRUE(ghost->Bullets().empty());
  EXPECT_TRUE(Doing<VkWonderSeekBulletObjective>(bot));
  EXPECT_FALSE(bot->CanShoot);
  EXPECT_FALSE(bot->ShootAction().has_value()) << "a ghost never shoots";
}

TEST_F(BotGhost, RacingAnotherGhostGivesUpOnceTheOtherCarriesTheBullet) {
  b1 = Shoot(f[1], -2);
  Think();
  ASSERT_TRUE(Doing<VkSeekBulletObjective>(bot));
  rival->AddBullet(b1);
  Think();
  EXPECT_TRUE(Doing<VkWonderSeekBulletObjective>(bot));

  SCOPED_TRACE("a bullet shot again while the ghost walks to it");
  b2 = Shoot(f[2], 2);
  Think();
  ASSERT_EQ(bot->BulletToCollect(), b2);
  b2->EnemyCollider()->SetEnabled(true);
  Think();
  EXPECT_TRUE(Doing<VkWonderSeekBulletObjective>(bot));
}

}  // namespace
}  // namespace vktest
