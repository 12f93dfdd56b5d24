/*
 * Checks what a gun and its controller do around a shot: counting bullets, choosing the side,
 * refusing to fire and taking bullets back. Most tests shoot through the controller, which keeps
 * the bullets in hand and the shot ones apart and raises an event when the count changes. The pool
 * test calls the gun directly, without a fighter or an arena.
 */
#include "WeaponsArena.h"
#include "engine/design/MnPool.h"
#include "platform/core/Log.h"

using MorvinEngine::Design::MnPool;
using vktest::WeaponsArena;

TEST(Gun, ThreeShotsEmptyAThreeBulletGunAndTheNextOneClicks) {
  WeaponsArena arena;
  VkPlayer* player = WeaponsArena::MakePlayer(0, -6);
  VkManualShooterController* gun = WeaponsArena::GiveGun(player, 3);
  ASSERT_EQ(gun->BulletsInHand(), 3);
  // The rig supplies one bullet and the count of 3 adds the others, which must belong to the
  // fighter as well.
  for (auto& b : gun->PlayerBullets) EXPECT_EQ(b->Character(), player);
  std::vector<int> counts;
  int shots = 0, empty = 0;
  gun->OnNumberOfBulletsChanged.Add([&](VkManualShooterController*, int n) { counts.push_back(n); });
  gun->OnShootBullet.Add([&](VkCharacter* c) { shots += c == player; });
  gun->OnEmptyShot.Add([&](VkPlayer* p) { empty += p == player; });
  arena.h.Step();

  for (int i = 0; i < 3; ++i) {
    gun->Shoot();
    arena.h.Step(2);
  }
  // Listening began after the gun was filled, so the first count seen is the one after the first
  // shot.
  EXPECT_EQ(counts, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(shots, 3);
  EXPECT_FALSE(gun->CanShoot());
  EXPECT_EQ(gun->GunSprite->Color(), VkSettings::Instance()->DisabeldColor);

  gun->Shoot();
  EXPECT_EQ(empty, 1);
  EXPECT_EQ(shots, 3);
  EXPECT_EQ(gun->ShotBullets().size(), 3u);
  EXPECT_TRUE(gun->EmptyShotGO->ActiveSelf());
  // The sign is still on at 0.9 s and off by 1.1 s after the click.
  arena.h.StepSeconds(0.9);
  EXPECT_TRUE(gun->EmptyShotGO->ActiveSelf());
  arena.h.StepSeconds(0.2);
  EXPECT_FALSE(gun->EmptyShotGO->ActiveSelf());

  // A bullet that comes back re-arms the gun; one already in hand changes nothing.
  VkPlayerBullet* back = gun->ShotBullets()[0].Get();
  gun->GetBackPlayerBullet(back);
  gun->GetBackPlayerBullet(back);
  EXPECT_EQ(gun->BulletsInHand(), 1);
  EXPECT_EQ(gun->ShotBullets().size(), 2u);
  EXPECT_EQ(counts.back(), 1);
  // Three shots and one return make four changes; the repeated return raised none.
  EXPECT_EQ(counts.size(), 4u);
  EXPECT_TRUE(gun->CanShoot());
  EXPECT_EQ(gun->GunSprite->Color(), Color::White());
}

TEST(Gun, BulletsLeaveOnTheFacingSideOrBehindWhenInverted) {
  const struct {
    int facing;
    bool inverse;
    int flight;
  } cases[] = {{1, false, 1}, {-1, false, -1}, {-1, true, 1}, {1, true, -1}};
  // The flight side is the facing, negated when inverted: facing -1 with inverse on gives 1.
  for (auto c : cases) {
    WeaponsArena arena;
    VkPlayer* player = WeaponsArena::MakePlayer(0, 0, c.facing);
    VkManualShooterController* gun = WeaponsArena::GiveGun(player, 1);
    gun->Inverse = c.inverse;
    arena.h.Step();
    float x = player->GetTransform().Position().x;
    gun->Shoot();
    VkPlayerBullet* bullet = gun->ShotBullets()[0].Get();
    arena.h.Step(10);
    EXPECT_EQ(bullet->Direction(), c.flight) << c.facing << c.inverse;
    // Ten steps at 0.2 units each cover about 2, so more than 1 toward the flight side leaves a
    // margin.
    EXPECT_GT((bullet->GetTransform().Position().x - x) * c.flight, 1) << c.facing << c.inverse;
    EXPECT_FLOAT_EQ(bullet->GetTransform().LocalScale().x, static_cast<float>(c.flight));
  }
}

TEST(Gun, AShotFromAnEmptyOrMissingPoolOnlyMakesItsSound) {
  Harness h;
  LogCapture log;
  auto* g = GameObject::Create("EnemyGun");
  // Kept inactive so that the pool's count and growth are set before it wakes.
  g->SetActive(false);
  auto* pool = g->AddComponent<MnPool>();
  pool->StartCount = 0;
  pool->Grow = false;
  auto* gun = g->AddComponent<VkGun>();
  g->SetActive(true);
  // No pool was assigned, so the gun found the one on its own object.
  ASSERT_EQ(gun->Pool.Get(), pool);
  EXPECT_EQ(gun->Shoot(1, Vec3(0, 0), nullptr, 0), nullptr);
  gun->Pool = Ref<MnPool>();
  EXPECT_EQ(gun->Shoot(1, Vec3(0, 0), nullptr, 0), nullptr);
  EXPECT_TRUE(log.Contains("no bullet to launch"));
  h.Step();
}

TEST(Gun, ADeadFighterOrADisabledGunDoesNotShoot) {
  WeaponsArena arena;
  VkPlayer* player = WeaponsArena::MakePlayer(0, -6);
  VkManualShooterController* gun = WeaponsArena::GiveGun(player, 2);
  arena.h.Step();
  // Two bullets are in hand, so an empty gun cannot be why nothing leaves.
  gun->Gun->SetWeaponEnabled(false);
  gun->Shoot();
  EXPECT_EQ(gun->BulletsInHand(), 2);
  gun->Gun->SetWeaponEnabled(true);
  player->Touch(nullptr, 3, true, E_DeathType::Bullet, "");
  gun->Shoot();
  EXPECT_EQ(gun->BulletsInHand(), 2);
}

// A pick-up goes to the gun under the fighter at that moment, also after its weapon was handed
// to someone else or destroyed.
TEST(Gun, APickedUpBulletGoesToTheGunTheFighterHoldsNow) {
  WeaponsArena arena;
  VkPlayer* player = WeaponsArena::MakePlayer(0, -6);
  VkPlayer* other = WeaponsArena::MakePlayer(1, 6);
  VkManualShooterController* first = WeaponsArena::GiveGun(player, 1);
  arena.h.Step();
  // The bullet is new and belongs to no gun, so the receiving gun can only be found through the
  // fighter.
  auto pickUp = [&] { WeaponsArena::MakeBullet(nullptr)->GetBackByPlayer(player); };
  pickUp();
  EXPECT_EQ(first->BulletsInHand(), 2);

  first->GetGameObject()->SetParent(other->GetGameObject());
  VkManualShooterController* second = WeaponsArena::GiveGun(player, 1);
  pickUp();
  EXPECT_EQ(second->BulletsInHand(), 2);
  // A remembered first gun would have gone to 3 here.
  EXPECT_EQ(first->BulletsInHand(), 2);

  Destroy(second->GetGameObject());
  // The destroyed weapon goes at the end of the frame, so a step must pass before the third gun is
  // given.
  arena.h.Step();
  VkManualShooterController* third = WeaponsArena::GiveGun(player, 1);
  pickUp();
  EXPECT_EQ(third->BulletsInHand(), 2);
}
