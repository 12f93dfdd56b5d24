/*
 * Checks one fighter's rules for turning, dashing, jumping and diving, mostly by sending moves
 * through its router as a player's input would and then stepping frames. The movement controller's
 * events add words to one string, so a refused move shows up as a missing word. Several tests set
 * the position or speed directly, to reach a height or a wall without depending on the flight
 * before.
 */
#include <gtest/gtest.h>

#include <string>

#include "FighterFixture.h"

namespace {

struct MovementTest : vktest::FighterFixture {
  VkPlayer* p = nullptr;
  VkJumpController* move = nullptr;
  VkPlayerInputManager* router = nullptr;
  std::string events;

  void SetUp() override {
    p = Fighter(0);
    move = Jumps(p);
    router = p->PlayerInputManager();
    move->OnMoveLeft.Add([this] { events += "turnL "; });
    move->OnMoveRight.Add([this] { events += "turnR "; });
    move->OnHorizontalDash.Add([this](VkPlayer*) { events += "dash "; });
    move->OnVerticalDash.Add([this](VkPlayer*) { events += "dive "; });
    move->OnAnyJump.Add([this](VkPlayer*) { events += "jump "; });
  }
  // Waits until the fighter is back on the ground.
  void Land() {
    // Waits for both flags, since being grounded and being allowed to jump are separate. It gives
    // up after 300 frames, so a fighter that never lands fails the caller's checks instead of
    // hanging the run.
    for (int i = 0; i < 300 && !(move->IsGrounded() && move->CanJump()); ++i) h.Step();
  }
};

TEST_F(MovementTest, StartsGroundedFacingRight) {
  EXPECT_EQ(router->MoveController(), move);
  EXPECT_TRUE(move->IsGrounded());
  EXPECT_TRUE(move->CanJump());
  EXPECT_FALSE(Dash(p)->Enabled());
  EXPECT_EQ(p->Direction(), 1);
}

TEST_F(MovementTest, FacingSideDashesAndOtherSideTurns) {
  router->Left();
  EXPECT_EQ(p->Direction(), -1);
  router->Left();
  EXPECT_TRUE(move->IsDashing());
  EXPECT_EQ(p->CurrentSpeed, settings->DashSpeed);
  router->Left();  // during the dash: nothing
  EXPECT_EQ(events, "turnL dash ");
  float x = Pos(p).x;
  h.StepSeconds(0.1);
  // 20 units a second for 0.1 s is 2 units; asking for 1.5 leaves room for the frame steps.
  EXPECT_LT(Pos(p).x, x - 1.5f);  // 20 units a second
  h.StepSeconds(0.15);
  EXPECT_FALSE(move->IsDashing());
  EXPECT_TRUE(move->Enabled());
  // The dash replaces the walking speed and the gravity scale, so both have to be back once it
  // ends.
  EXPECT_EQ(p->CurrentSpeed, p->Speed);
  EXPECT_EQ(p->Rigidbody()->GravityScale(), manager->GravityScale);
  router->Right();
  EXPECT_EQ(p->Direction(), 1);
  EXPECT_EQ(events, "turnL dash turnR ");
}

TEST_F(MovementTest, WallEndsTheDashAtOnce) {
  // Far longer than the half second simulated below, so the dash can end early only through the
  // wall.
  settings->DashLifetime = 5;
  p->Rigidbody()->SetPosition(Vec2(7, 0.5f));
  router->Right();
  ASSERT_TRUE(move->IsDashing());
  EXPECT_EQ(p->Rigidbody()->GravityScale(), 0);
  h.StepSeconds(0.5);
  EXPECT_FALSE(move->IsDashing());
  EXPECT_EQ(p->Rigidbody()->GravityScale(), manager->GravityScale);
  EXPECT_EQ(p->CurrentSpeed, p->Speed);
  EXPECT_LT(Pos(p).x, 9);
}

TEST_F(MovementTest, DoubleJumpThenChainIsOverUntilLanding) {
  router->Up();
  EXPECT_FALSE(move->IsGrounded());
  router->Up();  // inside DoubleJumpDelay: refused
  EXPECT_EQ(move->JumpCount(), 1);
  h.StepSeconds(0.15);
  float vy = p->Rigidbody()->Velocity().y;
  router->Up();
  EXPECT_NEAR(p->Rigidbody()->Velocity().y, 10, 0.01f) << "was " << vy;  // JumpForces[1], from 0
  EXPECT_FALSE(move->CanJump());
  router->Up();
  // The count is 0 again although the fighter is still in the air, so it cannot be read as a sign
  // of landing; CanJump tells that the chain is used up.
  EXPECT_EQ(move->JumpCount(), 0);
  EXPECT_EQ(events, "jump ");  // nobody listens to OnDoubleJump
  Land();
  EXPECT_TRUE(move->CanJump());
  EXPECT_EQ(move->JumpCount(), 0);
}

TEST_F(MovementTest, GroundIgnoredRightAfterAJump) {
  router->Up();
  p->Rigidbody()->SetPosition(Vec2(Pos(p).x, 0.5f));  // back on the ground at once
  p->Rigidbody()->SetVelocity(Vec2());
  h.StepSeconds(0.1);
  // The fighter already rests on the floor, but contact this soon after take-off does not count as
  // a landing. Without that delay, a jump could be ended by the ground it is leaving.
  EXPECT_FALSE(move->IsGrounded());
  h.StepSeconds(0.3);
  EXPECT_TRUE(move->IsGrounded());
}

TEST_F(MovementTest, OnlyTheGroundLayerLands) {
  // A platform on another layer: the fighter stands on it but has not landed.
  Box("Crate", vktest::OTHER_LAYER, {4, 0.25f}, {2, 0.5f});
  // Keeps the fighter from walking off the narrow platforms while it settles.
  p->SetSpeedFactor(0);
  router->Up();
  Lift(p, 1.5f);
  p->Rigidbody()->SetPosition(Vec2(4, 1.2f));
  h.StepSeconds(0.6);
  EXPECT_NEAR(Pos(p).y, 1.0f, 0.05f);
  EXPECT_FALSE(move->IsGrounded());
  // A ground-layer platform at that height is touched but forbids jumping.
  Box("Ledge", vktest::GROUND_LAYER, {-4, 0.25f}, {2, 0.5f});
  p->Rigidbody()->SetPosition(Vec2(-4, 1.2f));
  h.StepSeconds(0.4);
  EXPECT_FALSE(move->IsGrounded());
  EXPECT_FALSE(move->CanJump());
  router->Up();
  EXPECT_NEAR(Pos(p).y, 1.0f, 0.05f);
}

TEST_F(MovementTest, DiveOnlyHighEnoughAndOncePerFlight) {
  router->Down();  // on the ground (0.5)
  EXPECT_EQ(events, "");
  router->Up();
  Lift(p, 3);
  router->Down();
  EXPECT_LT(p->Rigidbody()->Velocity().y, -15);  // DashForce 20 down
  Lift(p, 3);
  router->Down();
  // The second dive is refused: the lift left the fighter without vertical speed, and it stays
  // near 0 instead of dropping at 20.
  EXPECT_NEAR(p->Rigidbody()->Velocity().y, 0, 0.01f);
  EXPECT_EQ(events, "jump dive ");
  Land();
  EXPECT_FALSE(move->HasVDashed());
}

// A limit of 1 allows one dash per flight, while 0 means no limit, so all three tries succeed.
TEST_F(MovementTest, AirDashLimitTable) {
  for (int limit : {1, 0}) {
    SCOPED_TRACE(limit);
    Land();
    move->NbDashsInAir = limit;
    router->Up();
    int dashes = 0;
    for (int i = 0; i < 3; ++i) {
      Lift(p, 4);
      if (!move->IsDashing()) {
        router->Right();
        dashes += move->IsDashing();
      }
      // Long enough for a dash to finish, so the next try is refused by the limit and not by a
      // dash still running.
      h.StepSeconds(0.25);
    }
    EXPECT_EQ(dashes, limit == 1 ? 1 : 3);
    p->Rigidbody()->SetPosition(Vec2(0, 0.5f));
  }
}

TEST_F(MovementTest, ResetJumpInTheAirMakesASecondJump) {
  settings->Forces->JumpForces = {12};  // one entry only
  router->Up();
  h.StepSeconds(0.2);
  move->ResetJump();
  // The reset leaves the count at 1, not 0, so the next jump counts as the second and asks for an
  // entry past the single one; it gets 12, the last.
  EXPECT_EQ(move->JumpCount(), 1);
  p->Rigidbody()->SetVelocity(Vec2());
  router->Up();
  EXPECT_NEAR(p->Rigidbody()->Velocity().y, 12, 0.01f);
}

TEST_F(MovementTest, AutoJumpJumpsAtEveryLanding) {
  move->SetAutoJump(true);
  router->Up();
  int jumps = 0;
  // Added after the first jump, so it counts only the jumps made without input.
  move->OnJump.Add([&] { ++jumps; });
  h.StepSeconds(4);
  EXPECT_GE(jumps, 2);
}

}  // namespace
