#include <gtest/gtest.h>

#include "RoundFixture.h"
#include "game/bots/VkBot.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "game/characters/weapons/VkPlayerBullet.h"
#include "game/versus/VkMultiGhost.h"
#include "platform/physics/Collider2D.h"

namespace {

using vktest::RoundFixture;

struct GhostTest : RoundFixture {
  void GhostRoundToGo(std::vector<bool> pHumans = {}) {
    PlayToGo(4, std::move(pHumans), [](VkMultiPlayerOptions& o) { o.Ghost = E_Option::On; });
  }
  VkPlayer* Ghost(int pSlot) const { return Logic()->GhostPlayer(pSlot); }
  float Delay() const { return Logic()->_spawnGhostDelay; }
  static bool Steps(const VkMultiPlayerLogic* pLogic, const VkPlayer* pPlayer) {
    for (VkBot* b : pLogic->Bots())
      if (b->Player() == pPlayer) return true;
    return false;
  }
  static void MoveTo(VkPlayer* pPlayer, Vec3 pAt) {
    pPlayer->GetTransform().SetPosition(pAt);
    pPlayer->Rigidbody()->SetPosition(Vec2(pAt.x, pAt.y));
    pPlayer->Rigidbody()->SetVelocity(Vec2());
  }
  static VkManualShooterController* Shooter(VkPlayer* pPlayer) {
    return pPlayer->GetComponentInChildren<VkManualShooterController>(true);
  }
  static Collider2D* PickUp(VkPlayerBullet* pBullet) {
    return pBullet->GetTransform().Find("PickUp")->GetGameObject()->GetComponent<Collider2D>();
  }
};

// With ghosts on, the first two deaths of four come back as ghosts once the delay has passed,
// steered by a ghost brain in place of the dead bot's; the third death ends the round with none.
TEST_F(GhostTest, TheFirstTwoDeathsOfFourComeBackAfterTheDelayTheThirdDoesNot) {
  GhostRoundToGo();
  VkMultiPlayerLogic* logic = Logic();
  ASSERT_GT(Delay(), 0.2f);
  for (int slot = 0; slot < 4; ++slot) {
    ASSERT_NE(Ghost(slot), nullptr) << slot;
    EXPECT_FALSE(Ghost(slot)->GetGameObject()->ActiveSelf()) << slot;
    EXPECT_EQ(Ghost(slot)->Team, VkBot::TEAM_GHOST);
    EXPECT_EQ(Ghost(slot)->PlayerIndex(), slot);
  }
  for (int slot : {0, 1}) {
    VkPlayer* fighter = Fighter(slot);
    Vec3 at = fighter->GetTransform().Position();
    Kill(slot);
    h.Step();
    EXPECT_FALSE(Steps(logic, fighter)) << "a dead bot's brain leaves at once";
    h.StepSeconds(Delay() - 0.1);
    EXPECT_FALSE(Ghost(slot)->GetGameObject()->ActiveSelf()) << slot;
    h.StepSeconds(0.2);
    VkPlayer* ghost = Ghost(slot);
    ASSERT_TRUE(ghost->GetGameObject()->ActiveSelf()) << slot;
    EXPECT_TRUE(ghost->IsGhost());
    EXPECT_EQ(gm->Players()[static_cast<size_t>(slot)].Get(), ghost);
    EXPECT_TRUE(Steps(logic, ghost)) << slot;
    EXPECT_NEAR(ghost->GetTransform().Position().x, at.x, 2) << slot;
  }
  Kill(2);
  h.StepSeconds(Delay() + 0.5);
  EXPECT_FALSE(Ghost(2)->GetGameObject()->ActiveSelf());
  EXPECT_EQ(logic->Winner(), 3);
  // The round is over: the ghosts take no more input.
  for (int slot : {0, 1}) EXPECT_FALSE(Ghost(slot)->PlayerInputManager()->Enabled()) << slot;
}

// A ghost grabs another fighter's spent bullet once, however long it stays on it, never its own
// fighter's, and hands it back when the owner touches it.
TEST_F(GhostTest, AGhostCarriesBulletsAwayUntilTheirOwnerTouchesIt) {
  GhostRoundToGo({true});
  VkMultiPlayerLogic* logic = Logic();
  for (VkBot* b : logic->Bots()) b->Freeze();
  gm->SetFactor(0);
  // Slot 0 fires toward the left wall, slot 3 toward the right one; then slot 0 falls.
  Fighter(0)->SetDirection(-1);
  Fighter(3)->SetDirection(1);
  Shooter(Fighter(0))->Shoot();
  Shooter(Fighter(3))->Shoot();
  ASSERT_EQ(Shooter(Fighter(3))->ShotBullets().size(), 1u);
  VkPlayerBullet* own = Shooter(Fighter(0))->ShotBullets().front().Get();
  VkPlayerBullet* other = Shooter(Fighter(3))->ShotBullets().front().Get();
  ASSERT_TRUE(StepUntil([&] { return other->CanBePicked() && own->CanBePicked(); }, 5));
  Kill(0);
  h.StepSeconds(Delay() + 0.1);
  VkPlayer* body = Ghost(0);
  ASSERT_TRUE(body->GetGameObject()->ActiveSelf());
  body->SetSpeedFactor(0);
  auto* ghost = body->GetComponent<VkMultiGhost>();

  ghost->OnTriggerStay2D(PickUp(own));
  EXPECT_TRUE(ghost->Bullets().empty()) << "its own fighter's bullet";

  MoveTo(body, other->GetTransform().Position() - Vec3(0, 0.2f, 0));
  h.StepSeconds(0.2);
  ASSERT_EQ(ghost->Bullets().size(), 1u);
  EXPECT_EQ(ghost->Bullets().front().Get(), other);
  EXPECT_EQ(other->Ghost.Get(), ghost);
  ghost->OnTriggerStay2D(PickUp(other));
  ghost->OnTriggerEnter2D(PickUp(other));
  EXPECT_EQ(ghost->Bullets().size(), 1u);
  int grabs = 0;
  for (const std::string& c : achievements->calls) grabs += c == "add VersusGhost 1";
  EXPECT_EQ(grabs, 1) << "a human's ghost";

  // It carries the bullet with it, out of its owner's reach, until the owner touches it.
  MoveTo(body, Vec3(0, 0.5f, 0));
  h.StepSeconds(0.3);
  EXPECT_NEAR(other->GetTransform().Position().x, body->GetTransform().Position().x, 0.1);
  EXPECT_EQ(Shooter(Fighter(3))->BulletsInHand(), 0);
  MoveTo(Fighter(3), body->GetTransform().Position());
  h.StepSeconds(0.2);
  EXPECT_TRUE(ghost->Bullets().empty());
  EXPECT_EQ(Shooter(Fighter(3))->BulletsInHand(), 1);
  EXPECT_EQ(other->Ghost.Get(), nullptr);
}

// Carried bullets stack upwards in the order they were grabbed; when an owner takes its own back,
// the ones left close up from the bottom.
TEST_F(GhostTest, CarriedBulletsStackAndCloseUpWhenTheirOwnerTakesItsOwnBack) {
  GhostRoundToGo({true});
  VkMultiPlayerLogic* logic = Logic();
  for (VkBot* b : logic->Bots()) b->Freeze();
  gm->SetFactor(0);
  Fighter(2)->SetDirection(-1);
  Fighter(3)->SetDirection(1);
  Shooter(Fighter(2))->Shoot();
  Shooter(Fighter(3))->Shoot();
  VkPlayerBullet* first = Shooter(Fighter(3))->ShotBullets().front().Get();
  VkPlayerBullet* second = Shooter(Fighter(2))->ShotBullets().front().Get();
  ASSERT_TRUE(StepUntil([&] { return first->CanBePicked() && second->CanBePicked(); }, 5));
  Kill(0);
  h.StepSeconds(Delay() + 0.1);
  VkPlayer* body = Ghost(0);
  body->SetSpeedFactor(0);
  auto* ghost = body->GetComponent<VkMultiGhost>();
  ASSERT_GT(ghost->_bulletHeight, 0);

  ghost->AddBullet(first);
  ghost->AddBullet(second);
  ASSERT_EQ(ghost->Bullets().size(), 2u);
  EXPECT_EQ(first->GetTransform().LocalPosition(), Vec3(0, 0, 0));
  EXPECT_EQ(second->GetTransform().LocalPosition(), Vec3(0, ghost->_bulletHeight, 0));

  ghost->OnTriggerEnter2D(Fighter(3)->GetComponent<Collider2D>());
  ASSERT_EQ(ghost->Bullets().size(), 1u);
  EXPECT_EQ(ghost->Bullets().front().Get(), second);
  EXPECT_EQ(second->GetTransform().LocalPosition(), Vec3(0, 0, 0)) << "restacked at the bottom";
}

}  // namespace
