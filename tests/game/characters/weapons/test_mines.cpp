/*
 * Tests mines by themselves and the controller that drops them. A mine is armed by Launch, goes
 * off when a fighter touches its small trigger or its fuse ends, hurts through a separate larger
 * blast area, then switches itself off and reports its return. The controller counts mines down as
 * they are dropped and up again on those returns, and swaps the objects shown in the hand. Most
 * tests build the mine in code; the controller test loads a template into a pool that cannot grow.
 */
#include "TempContent.h"
#include "WeaponsArena.h"
#include "game/characters/weapons/VkMine.h"
#include "game/characters/weapons/VkMineShooterController.h"

using MorvinEngine::Design::MnPool;
using vktest::WeaponsArena;

namespace {

// A mine on the ground with a body, a blast of radius 1 and a trigger of radius 0.3.
VkMine* MakeMine(float pFuse) {
  auto* g = GameObject::Create("Mine");
  // Inactive while it is put together, so the mine wakes with its parts and durations already set.
  g->SetActive(false);
  g->layer = vktest::kTrigger;
  // A kinematic body is not pulled down, so the mine stays where it is launched.
  g->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  g->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
  g->GetComponent<CircleCollider2D>()->SetIsTrigger(true);
  auto* body = GameObject::Create("Body", g);
  auto* blast = GameObject::Create("Blast", g);
  blast->layer = vktest::kTrigger;
  auto* blastSprite = blast->AddComponent<SpriteRenderer>();
  // The blast has its own collider on a child, so it can be off while the smaller trigger on the
  // root is on.
  auto* blastArea = blast->AddComponent<CircleCollider2D>();
  blastArea->SetIsTrigger(true);
  blastArea->SetRadius(1);
  auto* mine = g->AddComponent<VkMine>();
  mine->_mineSprite = Ref<GameObject>(body);
  mine->_explosionSprite = Ref<SpriteRenderer>(blastSprite);
  mine->_explosionCollider = Ref<Collider2D>(blastArea);
  mine->_lifeTime = pFuse;
  mine->_explosionDuration = 0.3f;
  mine->_explosionStayDuration = 0.2f;
  g->SetActive(true);
  return mine;
}

// Launches without an owner. At 0.3 above the ground the trigger's circle just touches it.
void Drop(VkMine* pMine, float pX) {
  pMine->Launch(nullptr, Color::White(), 1, 0, 1, Vec3(pX, WeaponsArena::kGroundTop + 0.3f), "", 0);
}

}  // namespace

TEST(Mine, ExplodesWhenAFighterTouchesItAndHitsEveryoneInTheBlastOnce) {
  WeaponsArena arena;
  VkPlayer* walker = WeaponsArena::MakePlayer(0, 4);
  // The body's near edge is at 0.6: outside the trigger of 0.3, inside the blast of 1.
  VkPlayer* bystander = WeaponsArena::MakePlayer(1, 0.9f);
  // A fuse of 10 s outlasts the test, so only a touch can set the mine off.
  VkMine* mine = MakeMine(10);
  int returned = 0;
  mine->OnReturnToPool().Add([&] { ++returned; });
  Drop(mine, 0);
  arena.h.StepSeconds(0.5);
  EXPECT_FALSE(mine->HasExploded());
  EXPECT_EQ(bystander->CurrentLife(), 3) << "the blast is off while armed";

  walker->GetComponent<Rigidbody2D>()->SetPosition({0.2f, WeaponsArena::kGroundTop + 0.45f});
  arena.h.Step(2);
  EXPECT_TRUE(mine->HasExploded());
  EXPECT_EQ(walker->DeathType(), E_DeathType::Mine);
  EXPECT_FALSE(mine->_mineSprite->ActiveSelf());
  arena.h.StepSeconds(0.3);
  EXPECT_EQ(walker->CurrentLife(), 2);
  EXPECT_EQ(bystander->CurrentLife(), 2);
  EXPECT_EQ(mine->DeathType(), E_DeathType::Mine);
  // The explosion lasts 0.3 + 0.2 = 0.5 s, so by now the mine has switched off and returned once.
  arena.h.StepSeconds(0.5);
  EXPECT_FALSE(mine->GetGameObject()->ActiveSelf());
  EXPECT_EQ(returned, 1);
  EXPECT_EQ(walker->CurrentLife(), 2);
}

TEST(Mine, AWallDoesNotSetItOffAndAnEmptyFuseDoes) {
  WeaponsArena arena;
  VkMine* againstWall = MakeMine(10);
  // The trigger reaches to -9.1 and the wall's face is at -9, so the two overlap.
  Drop(againstWall, -8.8f);
  arena.h.StepSeconds(0.5);
  EXPECT_FALSE(againstWall->HasExploded());

  VkMine* noFuse = MakeMine(0);
  Drop(noFuse, 3);
  // No step has run since the launch, so a fuse of 0 goes off within Launch itself.
  EXPECT_TRUE(noFuse->HasExploded());
}

TEST(MineShooter, DropsItsMinesThenOnlyClicksAndCountsThemBackAsTheyReturn) {
  WeaponsArena arena;
  TempContent content;
  content.Write("templates/mine.json", R"({"name": "Mine", "components": [
      {"type": "VkMine", "LifeTime": 0.5, "ExplosionDuration": 0, "ExplosionStayDuration": 0}]})");
  VkPlayer* player = WeaponsArena::MakePlayer(0, -6);
  auto* weapon = GameObject::Create("Weapon", player->GetGameObject());
  auto* inHand = GameObject::Create("MineInHand", weapon);
  auto* emptyHand = GameObject::Create("EmptyHand", weapon);
  auto* recover = GameObject::Create("Recover", weapon)->AddComponent<ParticleSystem>();
  recover->PlayOnAwake = false;
  recover->Stop();
  // The pool takes the children of its object: the gun sits on an object of its own.
  auto* gunObject = GameObject::Create("Gun", weapon);
  auto* pool = gunObject->AddComponent<MnPool>();
  pool->ObjectToPool = Resources::Load<Template>("templates/mine.json");
  // Without growth the pool cannot quietly supply a mine beyond the controller's count.
  pool->Grow = false;
  auto* gun = gunObject->AddComponent<VkGun>();
  gun->Pool = Ref<MnPool>(pool);
  auto* controller = weapon->AddComponent<VkMineShooterController>();
  controller->Gun = Ref<VkGun>(gun);
  controller->MineGO = Ref<GameObject>(inHand);
  controller->EmptyHandGO = Ref<GameObject>(emptyHand);
  controller->RecoverFx = Ref<ParticleSystem>(recover);
  controller->MineCount = 2;
  emptyHand->SetActive(false);
  controller->Init(player);
  int drops = 0;
  // The event is static and outlives the test, while the listener refers to a local counter. The
  // handle is kept so the listener can be removed at the end.
  auto dropped = VkMineShooterController::OnDropMine.Add([&] { ++drops; });

  controller->Shoot();
  // This step sets the two fuses a frame apart, so the returns can be seen one by one.
  arena.h.Step();
  controller->Shoot();
  EXPECT_EQ(controller->CurrentMineCount(), 0);
  EXPECT_FALSE(inHand->ActiveSelf());
  EXPECT_TRUE(emptyHand->ActiveSelf());
  controller->Shoot();
  // The third call found no mine left and did not raise the event.
  EXPECT_EQ(drops, 2);
  EXPECT_EQ(pool->Get<VkMine>(2), nullptr) << "nothing more was made";

  // The fuses end a frame apart: the first one back shows the mine in hand.
  ASSERT_TRUE(pool->Get<VkMine>(0) && pool->Get<VkMine>(1));
  ASSERT_TRUE(arena.StepUntil([&] { return controller->CurrentMineCount() > 0; }, 1));
  EXPECT_EQ(controller->CurrentMineCount(), 1);
  EXPECT_TRUE(inHand->ActiveSelf());
  EXPECT_FALSE(emptyHand->ActiveSelf());
  EXPECT_TRUE(recover->IsEmitting());
  // Stopped by hand, so that emitting again would reveal a second start on the next return.
  recover->Stop();
  arena.h.StepSeconds(0.1);
  EXPECT_EQ(controller->CurrentMineCount(), 2);
  EXPECT_FALSE(recover->IsEmitting()) << "later returns only count";
  VkMineShooterController::OnDropMine.Remove(dropped);
}

TEST(Mine, ItsOwnerSetsItOffOnlyAfterSteppingOffTheDrop) {
  WeaponsArena arena;
  VkPlayer* owner = WeaponsArena::MakePlayer(0, 0);
  arena.h.Step();
  VkMine* mine = MakeMine(10);
  // The trigger covers -0.1 to 0.5 and the owner's body -0.3 to 0.3, so they overlap from the
  // start.
  mine->Launch(owner, Color::White(), 1, 0, 1, Vec3(0.2f, WeaponsArena::kGroundTop + 0.3f), "", 0);
  arena.h.StepSeconds(0.3);
  EXPECT_FALSE(mine->HasExploded()) << "dropped at its hand";
  owner->CurrentSpeed = 3;
  // At speed 3 the owner walks about 1.5 units and its rear edge ends near 1.2, clear of the
  // trigger.
  arena.h.StepSeconds(0.5);
  EXPECT_FALSE(mine->HasExploded());
  owner->SetDirection(-1);
  // Turned around, it needs about 0.7 units, some 0.25 s, to touch the mine again.
  ASSERT_TRUE(arena.StepUntil([&] { return mine->HasExploded(); }, 1));
  arena.h.Step(2);
  EXPECT_EQ(owner->CurrentLife(), 2) << "a mine hurts its owner too";
}
