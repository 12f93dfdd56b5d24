// The shipped weapon templates, wired as the fighter look wires them, in the test arena.
#include "WeaponsArena.h"
#include "game/characters/weapons/VkMine.h"
#include "game/characters/weapons/VkMineShooterController.h"

using vktest::WeaponsArena;

namespace {
// Instantiates the template as a child of the player, then offsets it 0.3 to the side. Init comes
// last, once the controller is found, and ties the weapon to its owner. Returning a pointer rules
// out ASSERT here, so a failed load or a missing controller is recorded and gives null, which
// callers must check before using it.
template <typename T> T* Equip(VkPlayer* pPlayer, const char* pPath) {
  auto weapon = Resources::Load<Template>(pPath);
  EXPECT_NE(weapon, nullptr) << pPath;
  if (!weapon) return nullptr;
  GameObject* g = Instantiate(*weapon, &pPlayer->GetTransform());
  g->GetTransform().SetLocalPosition(Vec3(0.3f, 0, 0));
  auto* controller = g->GetComponent<T>();
  EXPECT_NE(controller, nullptr) << pPath;
  if (controller) controller->Init(pPlayer);
  return controller;
}
}  // namespace

TEST(WeaponTemplates, TheBlasterShootsItsBulletsAtAWallAndItsOwnerPicksThemUp) {
  WeaponsArena arena;
  VkPlayer* player = WeaponsArena::MakePlayer(0, 4);
  auto* gun = Equip<VkManualShooterController>(player, "templates/Weapons/Blaster.json");
  ASSERT_NE(gun, nullptr);
  gun->SetAmunitionsCount(3, nullptr);
  arena.h.Step();
  for (int i = 0; i < 3; ++i) {
    gun->Shoot();
    arena.h.Step(3);
  }
  // With 3 rounds loaded and 3 fired, this fourth pull has nothing to shoot and must switch on the
  // empty-shot object instead.
  gun->Shoot();
  EXPECT_TRUE(gun->EmptyShotGO->ActiveSelf());
  arena.h.StepSeconds(2);
  for (auto& b : gun->ShotBullets()) {
    EXPECT_FALSE(b->IsActive());
    EXPECT_GT(b->GetTransform().Position().x, 4.5f) << "spent at the right wall, short of it";
    EXPECT_LT(b->GetTransform().Position().x, 9);
  }
  // The fighter walks over them.
  player->CurrentSpeed = 3;
  arena.h.StepSeconds(1.6);
  EXPECT_EQ(gun->BulletsInHand(), 3);
  EXPECT_TRUE(gun->CanShoot());
}

TEST(WeaponTemplates, TheMineLayerDropsMinesThatAFighterSetsOff) {
  WeaponsArena arena;
  VkPlayer* layer = WeaponsArena::MakePlayer(0, -4);
  VkPlayer* walker = WeaponsArena::MakePlayer(1, 3, -1);
  auto* mines = Equip<VkMineShooterController>(layer, "templates/Weapons/MineLayer.json");
  ASSERT_NE(mines, nullptr);
  EXPECT_EQ(mines->CurrentMineCount(), mines->MineCount);
  arena.h.Step();
  // Dropped away from the layer, in the walker's path.
  mines->MineGO->GetTransform().SetPosition(Vec2{0, WeaponsArena::kGroundTop + 0.15f});
  // The count falls by one as the mine leaves the pool and is full again once the mine has gone
  // off, so a mine that never returned would fail the last count.
  mines->Shoot();
  EXPECT_EQ(mines->CurrentMineCount(), mines->MineCount - 1);
  walker->CurrentSpeed = 3;
  arena.h.StepSeconds(1.5);
  EXPECT_EQ(walker->CurrentLife(), 2);
  EXPECT_EQ(walker->DeathType(), E_DeathType::Mine);
  EXPECT_EQ(mines->CurrentMineCount(), mines->MineCount) << "back in the pool";
  // The layer stays on 3 lives while the walker drops to 2: the blast costs only the fighter who
  // set it off.
  EXPECT_EQ(layer->CurrentLife(), 3);
}
