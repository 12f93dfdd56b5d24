/*
 * Follows a player's command from a finger, a button or the input component through the router to
 * the fighter. Many tests give the router a recording authority, which takes unforced moves in the
 * fighter's place and notes each as a letter, so a string such as "LRDUS" tells which commands got
 * through and in what order. Tests without an authority look at the fighter itself. Touch reading
 * hangs on a static flag, which the tests that turn it on also turn off at the end, since it
 * outlives them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FighterFixture.h"
#include "engine/ui/MnScreen.h"
#include "game/characters/VkInGameInput.h"
#include "game/characters/VkSwipeInputHandler.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "platform/input/Input.h"

namespace {

using MorvinEngine::UI::MnScreen;

struct InputTest : vktest::FighterFixture {
  VkPlayer* p = nullptr;
  VkPlayerInputManager* router = nullptr;
  vktest::RecordingAuthority authority;

  VkManualShooterController* gun = nullptr;

  void SetUp() override {
    p = Fighter(0);
    router = p->PlayerInputManager();
    // Shots reach the authority only when the fighter has a gun.
    gun = GameObject::Create("Gun")->AddComponent<VkManualShooterController>();
    router->SetShooterController(gun);
  }
};

// Covers two separate stages. A disabled router drops a plain move but lets a forced one through;
// an enabled router with an authority hands plain moves to it.
TEST_F(InputTest, RouterGatesAndAuthority) {
  router->SetEnabled(false);
  router->Up();
  EXPECT_TRUE(Jumps(p)->IsGrounded());
  router->Up(true);
  EXPECT_FALSE(Jumps(p)->IsGrounded());

  router->SetEnabled(true);
  router->SetInputAuthority(&authority);
  router->Left();
  router->Right();
  router->Down();
  router->Up();
  router->Shoot();
  router->SetShooterController(nullptr);
  router->Shoot();  // no gun: dropped before the authority
  EXPECT_EQ(authority.moves, "LRDUS");
  EXPECT_EQ(p->Direction(), 1);
  // A forced move goes around the authority: the fighter turns at once and no letter is added.
  router->Left(true);
  EXPECT_EQ(p->Direction(), -1);
  EXPECT_EQ(authority.moves, "LRDUS");
}

// A weapon that is not a gun (a hammer, mines) attacks through the second slot.
TEST_F(InputTest, ShootReachesTheOtherWeaponWhenThereIsNoGun) {
  // Minimal weapon for the second slot. It is a component as well as a shooter, so it can be
  // destroyed with its object later in the test.
  struct Swing : Component, VkIShooterController {
    int swings = 0;
    void Shoot() override { ++swings; }
  };
  auto* swing = GameObject::Create("Hammer")->AddComponent<Swing>();
  router->SetEnabled(true);
  router->SetAttackController(swing);
  router->Shoot();
  EXPECT_EQ(swing->swings, 0);  // the gun comes first
  router->SetShooterController(nullptr);
  router->Shoot();
  EXPECT_EQ(swing->swings, 1);
  router->SetEnabled(false);
  router->Shoot();
  EXPECT_EQ(swing->swings, 1);  // same gate as the gun
  // Destroyed at once while the router still refers to it. The shot that follows is forced, so it
  // passes the disabled gate and really reaches the lookup of the attack.
  DestroyImmediate(swing->GetGameObject());
  router->Shoot(true);  // a destroyed attack reads as none
  EXPECT_EQ(router->AttackController(), nullptr);
}

// Zero falls on a different side for each axis: Horizontal(0) goes left, while Vertical(0) goes
// up, the same as a jump. The expected "LRDUU" therefore ends with two U.
TEST_F(InputTest, PlayerInputSignsAndDeath) {
  router->SetInputAuthority(&authority);
  VkPlayerInput* input = p->GetComponent<VkPlayerInput>();
  ASSERT_EQ(router->PlayerInput(), input);
  input->Horizontal(0);
  input->Horizontal(1);
  input->Vertical(-1);
  input->Vertical(0);
  input->Jump();
  EXPECT_EQ(authority.moves, "LRDUU");
  input->OnPlayerDied();
  input->Jump();
  input->Horizontal(1);
  // A gun is set in SetUp, so the missing S is due to the death and not to the lack of a weapon.
  input->Shoot();
  EXPECT_EQ(authority.moves, "LRDUU");
}

// The letters prove that the moves are unforced: forced ones would skip the authority and leave
// the record empty.
TEST_F(InputTest, SwipeHandlerSendsUnforcedMoves) {
  router->SetInputAuthority(&authority);
  VkSwipeInputHandler handler;
  auto state = MorvinEngine::UI::MnTouchState::Create();
  handler.SwipeLeft(state, *router);
  handler.SwipeRight(state, *router);
  handler.SwipeUp(state, *router);
  handler.SwipeDown(state, *router);
  EXPECT_EQ(authority.moves, "LRUD");
}

TEST_F(InputTest, BotHasNoTouchReader) {
  // Set before the fighter is created, and put back at the end so that the slot does not stay a
  // bot for whoever uses it next.
  manager->PlayerData[1].IsBot = true;
  auto ps = Fighters({1}, {3});
  EXPECT_FALSE(ps[0]->GetComponent<VkTouchInputs>()->Enabled());
  EXPECT_TRUE(p->GetComponent<VkTouchInputs>()->Enabled());
  manager->PlayerData[1].IsBot = false;
}

// One step of a touch sequence: a finger, a phase, a position in centimetres from (5, 5) cm,
// then frames to wait.
struct Step {
  int finger;
  TouchPhase phase;
  float x, y;
  int frames;
};

struct TouchCase {
  const char* name;
  // x is the threshold for a horizontal swipe, y the one for a vertical swipe.
  Vec2 dragDistance;  // cm
  // Also in centimetres, measured between where the finger went down and where it was released.
  float tapMaxDistance;
  std::vector<Step> steps;
  // Letters the authority must have noted once all steps are played; empty when the touch should
  // do nothing.
  const char* moves;
};

// With thresholds of 0.5 across and 1.0 up or down, a move of (0.6, 0.9) passes the horizontal one
// alone and goes right. (-1.6, 1.2) passes both, so the larger part, 1.6 to the left, decides.
// (1.2, 1.2) is a tie and goes up. A touch gives one command at most: in the "swipe up" case the
// finger moves on to 3 cm without a second U.
TEST_F(InputTest, TouchSequenceTable) {
  const Vec2 d{0.5f, 1.0f};
  const std::vector<TouchCase> cases = {
      {"held still shoots once; the release adds nothing",
       d,
       0.2f,
       {{0, TouchPhase::Began, 0, 0, 20}, {0, TouchPhase::Ended, 0, 0, 2}},
       "S"},
      {"quick tap within the tap distance shoots on release",
       d,
       0.2f,
       {{0, TouchPhase::Began, 0, 0, 2}, {0, TouchPhase::Ended, 0.1f, 0.1f, 2}},
       "S"},
      {"swipe up jumps, down dives",
       d,
       0.2f,
       {{0, TouchPhase::Began, 0, 0, 1},
        {0, TouchPhase::Moved, 0, 1.2f, 1},
        {0, TouchPhase::Moved, 0, 3, 1},
        {0, TouchPhase::Ended, 0, 3, 1},
        {0, TouchPhase::Began, 0, 0, 1},
        {0, TouchPhase::Moved, 0.2f, -1.5f, 1},
        {0, TouchPhase::Ended, 0, -1.5f, 1}},
       "UD"},
      {"diagonal: the larger displacement wins",
       d,
       0.2f,
       {{0, TouchPhase::Began, 0, 0, 1},
        {0, TouchPhase::Moved, -1.6f, 1.2f, 1},
        {0, TouchPhase::Ended, 0, 0, 1},
        {0, TouchPhase::Began, 0, 0, 1},
        {0, TouchPhase::Moved, 1.1f, -1.5f, 1},
        {0, TouchPhase::Ended, 0, 0, 1}},
       "LD"},
      {"equal displacements are vertical",
       d,
       0.2f,
       {{0, TouchPhase::Began, 0, 0, 1}, {0, TouchPhase::Moved, 1.2f, 1.2f, 1}, {0, TouchPhase::Ended, 0, 0, 1}},
       "U"},
      {"past the horizontal threshold only: horizontal even when dy > dx",
       d,
       0.2f,
       {{0, TouchPhase::Began, 0, 0, 1}, {0, TouchPhase::Moved, 0.6f, 0.9f, 1}, {0, TouchPhase::Ended, 0.6f, 0.9f, 1}},
       "R"},
      {"a swipe on release", d, 0.2f, {{0, TouchPhase::Began, 0, 0, 1}, {0, TouchPhase::Ended, -0.8f, 0, 1}}, "L"},
      {"a second finger is ignored",
       d,
       0.2f,
       {{0, TouchPhase::Began, 0, 0, 1},
        {1, TouchPhase::Began, 2, 2, 1},
        {1, TouchPhase::Moved, 2, 5, 1},
        {1, TouchPhase::Ended, 2, 5, 1},
        {0, TouchPhase::Ended, 0, 0, 1}},
       "S"},
      {"with no designer threshold a jitter is no swipe",
       {0, 0},
       0,
       {{0, TouchPhase::Began, 0, 0, 1},
        {0, TouchPhase::Moved, 0.05f, 0.05f, 1},
        {0, TouchPhase::Moved, 0.1f, 0, 1},
        {0, TouchPhase::Ended, 0.1f, 0, 1}},
       ""},
      {"a release within a wide tap distance taps and does not also swipe",
       d,
       1.5f,
       {{0, TouchPhase::Began, 0, 0, 1}, {0, TouchPhase::Ended, 0, 1.2f, 1}},
       "S"},
  };
  router->SetInputAuthority(&authority);
  VkTouchInputs* touch = p->GetComponent<VkTouchInputs>();
  VkTouchInputs::Enable = true;
  const float cm = MnScreen::CentimeterToPixel(1.0f);
  for (const TouchCase& c : cases) {
    SCOPED_TRACE(c.name);
    authority.moves.clear();
    touch->_dragDistance = c.dragDistance;
    touch->_tapMaxDistance = c.tapMaxDistance;
    // Called by hand after the distances are changed, so that anything it prepares from them fits
    // this case and not the previous one.
    touch->Awake();
    for (const Step& s : c.steps) {
      // Starting from (5, 5) cm keeps leftward and downward moves at positive screen positions: an
      // x of -1.6 becomes 3.4 cm. The sum is then scaled to pixels, the unit of the injected
      // touches.
      Input::InjectTouch(s.finger, s.phase, Vec2(5 + s.x, 5 + s.y) * cm);
      h.Step(s.frames);
    }
    EXPECT_EQ(authority.moves, c.moves);
  }
  // The hold of 20 frames that shot in the first case must now do nothing.
  VkTouchInputs::Enable = false;
  authority.moves.clear();
  Input::InjectTouchBegan(0, Vec2(5, 5) * cm);
  h.Step(20);
  EXPECT_EQ(authority.moves, "");
}

// No authority is set here, so each swipe acts on the fighter directly.
TEST_F(InputTest, SwipesReachTheFighter) {
  VkTouchInputs::Enable = true;
  const float cm = MnScreen::CentimeterToPixel(1.0f);
  // Every phase gets a frame of its own, so the reader sees the finger go down, move and lift as
  // three separate events.
  auto swipe = [&](Vec2 pTo) {
    Input::InjectTouchBegan(0, Vec2(5, 5) * cm);
    h.Step();
    Input::InjectTouchMoved(0, (Vec2(5, 5) + pTo) * cm);
    h.Step();
    Input::InjectTouchEnded(0, (Vec2(5, 5) + pTo) * cm);
    h.Step();
  };
  swipe({2, 0});  // facing right: a dash
  EXPECT_TRUE(Jumps(p)->IsDashing());
  EXPECT_EQ(p->Direction(), 1);
  // Lets the dash run out first, since a move sent during a dash is ignored and the turn would be
  // lost.
  h.StepSeconds(0.3);
  swipe({-2, 0});  // the other side: a turn
  EXPECT_FALSE(Jumps(p)->IsDashing());
  EXPECT_EQ(p->Direction(), -1);
  swipe({0, 2});
  EXPECT_FALSE(Jumps(p)->IsGrounded());
  VkTouchInputs::Enable = false;
}

TEST_F(InputTest, HoldButtonRepeatsEveryFrameUntilReleased) {
  auto* button = GameObject::Create("Hold")->AddComponent<VkInGameHoldInput>();
  int presses = 0;
  PointerEventData e;
  button->OnPointerDown(e);  // nothing set: nothing happens
  button->OnPointerUp(e);
  button->InputAction = [&] { ++presses; };
  button->OnPointerDown(e);
  EXPECT_EQ(presses, 1);
  h.Step(3);
  // The press itself fires once and each held frame once more: 1 + 3 = 4.
  EXPECT_EQ(presses, 4);
  button->OnPointerUp(e);
  h.Step(3);
  EXPECT_EQ(presses, 4);
  auto* tap = GameObject::Create("Tap")->AddComponent<VkInGameInput>();
  tap->InputAction = [&] { ++presses; };
  tap->OnPointerDown(e);
  h.Step(2);
  // The plain button fires on the press alone, so the two frames after it add nothing: 4 + 1 = 5.
  EXPECT_EQ(presses, 5);
}

}  // namespace
