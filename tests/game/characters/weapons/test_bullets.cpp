/*
 * Follows a recoverable bullet from the shot through hits, slowing, falling and lying on the
 * ground to its pick-up. Each test builds its own arena, then fires a gun or launches a bullet
 * directly, steps the physics and reads the bullet's speed, flags and position. Fighters stand
 * still, so contacts are staged by placing them in the line of fire or teleporting them onto the
 * bullet. A hit or the end of a short range starts the slowing, and from then on the owner may
 * take the bullet back.
 */
#include <cmath>

#include "WeaponsArena.h"

using vktest::WeaponsArena;

namespace {

// Moves the physics body to standing height, half of the 0.9 tall collider above the ground.
// Contacts at the new place show only after further steps.
void Teleport(VkPlayer* pPlayer, float pX) {
  pPlayer->GetComponent<Rigidbody2D>()->SetPosition({pX, WeaponsArena::kGroundTop + 0.45f});
}

}  // namespace

TEST(PlayerBullet, HitsEachOpponentOnceThenSlowsFallsAndLiesUntilItsOwnerTakesItBack) {
  WeaponsArena arena;
  VkPlayer* owner = WeaponsArena::MakePlayer(0, -6);
  VkPlayer* first = WeaponsArena::MakePlayer(1, -3, -1);
  VkPlayer* second = WeaponsArena::MakePlayer(2, -1.5f, -1);
  VkManualShooterController* gun = WeaponsArena::GiveGun(owner, 1);
  std::vector<std::pair<VkCharacter*, VkCharacter*>> firstTouches;
  // The listener runs before the damage is applied, so the target still has its full 3 hearts
  // here.
  owner->OnTouchCharacter.Add([&](VkCharacter* a, VkCharacter* b) {
    firstTouches.push_back({a, b});
    EXPECT_EQ(b->CurrentLife(), 3) << "raised before the hit";
  });
  arena.h.Step();

  gun->Shoot();
  ASSERT_EQ(gun->ShotBullets().size(), 1u);
  VkPlayerBullet* bullet = gun->ShotBullets()[0].Get();
  EXPECT_FALSE(gun->CanShoot());
  // The bullet starts at about -5.6 and the first fighter's near edge is at -3.3, so at speed 10
  // the hit comes after about 0.23 s.
  ASSERT_TRUE(arena.StepUntil([&] { return first->CurrentLife() < 3; }, 1));
  // Slowing down, still able to hit, and its owner could take it back already.
  arena.h.Step(2);
  EXPECT_LT(bullet->Speed(), 10);
  EXPECT_TRUE(bullet->IsActive());
  EXPECT_TRUE(bullet->CanBePicked());
  ASSERT_TRUE(arena.StepUntil([&] { return second->CurrentLife() < 3; }, 1));
  // Three seconds outlast the 0.75 s of blinking, so a life of 2 afterwards is not just blinking
  // keeping a second hit off.
  arena.h.StepSeconds(3);
  EXPECT_EQ(first->CurrentLife(), 2);
  EXPECT_EQ(second->CurrentLife(), 2);
  // Two fighters were hit, but the event is raised for the first one only.
  ASSERT_EQ(firstTouches.size(), 1u);
  EXPECT_EQ(firstTouches[0].second, first);

  // Spent, fallen and lying on the ground.
  EXPECT_FALSE(bullet->IsActive());
  EXPECT_FLOAT_EQ(bullet->Speed(), 0);
  Vec3 lying = bullet->GetTransform().Position();
  EXPECT_NEAR(lying.y, WeaponsArena::kGroundTop + 0.1f, 0.05f);
  // It came to rest beyond the second fighter and short of the right wall, whose inner face is at
  // 9.
  EXPECT_GT(lying.x, -1.5f);
  EXPECT_LT(lying.x, 8);

  // An opponent standing on it leaves it there; its owner takes it back.
  int gotBack = 0;
  bullet->OnGotBack.Add([&](VkPlayerBullet*) { ++gotBack; });
  Teleport(first, lying.x);
  arena.h.StepSeconds(0.5);
  EXPECT_TRUE(bullet->GetGameObject()->ActiveSelf());
  EXPECT_EQ(first->CurrentLife(), 2);
  Teleport(owner, lying.x);
  arena.h.StepSeconds(0.2);
  EXPECT_EQ(gotBack, 1);
  EXPECT_FALSE(bullet->GetGameObject()->ActiveSelf());
  // The pick-up moves the bullet from the shot list back into the hand, which makes the gun able
  // to shoot again.
  EXPECT_EQ(gun->BulletsInHand(), 1);
  EXPECT_TRUE(gun->ShotBullets().empty());
  EXPECT_TRUE(gun->CanShoot());
}

TEST(PlayerBullet, ALandedBulletGoesToWhoeverMayTakeItOnceItsPickupIsOn) {
  const struct {
    bool everyone;
    bool opponentTakesIt;
  } cases[] = {{false, false}, {true, true}};
  for (auto c : cases) {
    WeaponsArena arena;
    VkPlayer* owner = WeaponsArena::MakePlayer(0, -6);
    VkPlayer* other = WeaponsArena::MakePlayer(1, 2, -1);
    VkManualShooterController* ownerGun = WeaponsArena::GiveGun(owner, 1, 4);
    VkManualShooterController* otherGun = WeaponsArena::GiveGun(other, 1);
    ownerGun->PlayerBullets[0]->_canBePickedByEveryone = c.everyone;
    // With harm off, the bullet cannot cost the other fighter a heart, so the case is about the
    // pick-up alone.
    ownerGun->PlayerBullets[0]->_canHarmPlayer = false;
    arena.h.Step();
    ownerGun->Shoot();
    VkPlayerBullet* bullet = ownerGun->ShotBullets()[0].Get();
    // Short of the other fighter: stopped by the range, it falls in front of it.
    arena.h.StepSeconds(0.4);
    // After 0.4 s at speed 4 the bullet has flown about 1.6 units, to near -4, far from the other
    // fighter at 2.
    bullet->ForceDeactivate();
    arena.h.StepSeconds(1.5);
    Vec3 lying = bullet->GetTransform().Position();
    Teleport(other, lying.x);
    // A forced bullet keeps its pickup off: nobody takes it.
    arena.h.StepSeconds(1.5);
    EXPECT_EQ(otherGun->BulletsInHand(), 1) << c.everyone;
    // Spent the ordinary way, its pickup comes on after the activation delay.
    bullet->Deactivate(true, true);
    // The two waits put the activation delay between 0.5 s and 1.2 s.
    arena.h.StepSeconds(0.5);
    EXPECT_EQ(otherGun->BulletsInHand(), 1) << "not before the delay";
    arena.h.StepSeconds(0.7);
    // A taker ends with 2, its own bullet and the one picked up.
    EXPECT_EQ(otherGun->BulletsInHand(), c.opponentTakesIt ? 2 : 1) << c.everyone;
    EXPECT_EQ(bullet->GetGameObject()->ActiveSelf(), !c.opponentTakesIt);
    if (c.opponentTakesIt) {
      // Still the shooter's until the taker shoots it.
      EXPECT_EQ(bullet->Character(), owner);
      // Two bullets are in hand, so two shots send the taken one off whichever leaves first.
      otherGun->Shoot();
      otherGun->Shoot();
      EXPECT_EQ(bullet->Character(), other);
    }
  }
}

TEST(PlayerBullet, AShortRangeShotFliesItsDistanceThenSlowsDown) {
  WeaponsArena arena;
  VkPlayer* owner = WeaponsArena::MakePlayer(0, -6);
  VkManualShooterController* gun = WeaponsArena::GiveGun(owner, 1);
  gun->SetShotDistance(3);
  arena.h.Step();
  // The distance is counted from the gun's own position, so the start is read there and not at the
  // fighter.
  float start = gun->Gun->GetTransform().Position().x;
  gun->Shoot();
  VkPlayerBullet* bullet = gun->ShotBullets()[0].Get();
  ASSERT_TRUE(bullet->IsShortRange());
  // At speed 10 the 3 units take 0.3 s, well inside the limit of 1 s.
  ASSERT_TRUE(arena.StepUntil([&] { return !bullet->IsShortRange(); }, 1));
  EXPECT_NEAR(bullet->GetTransform().Position().x, start + 3, 1e-4);
  EXPECT_TRUE(bullet->CanBePicked());
  arena.h.StepSeconds(0.3);
  // The speed fades gradually: 0.3 s after the range ends it is below 10 but not yet 0.
  EXPECT_LT(bullet->Speed(), 10);
  EXPECT_GT(bullet->Speed(), 0);
}

TEST(PlayerBullet, TheDeactivationCallSpendsEveryBulletInFlight) {
  WeaponsArena arena;
  VkPlayer* owner = WeaponsArena::MakePlayer(0, -6);
  // Speed 2 keeps both bullets in the air, clear of the walls, when the call comes.
  VkManualShooterController* gun = WeaponsArena::GiveGun(owner, 2, 2);
  arena.h.Step();
  gun->Shoot();
  arena.h.Step(3);
  gun->Shoot();
  int forced = 0;
  // The list holds only bullets that were shot, so the listeners are added after both shots.
  for (auto& b : gun->ShotBullets()) b->OnForceDeactivate.Add([&](VkPlayerBullet*) { ++forced; });
  arena.h.Step();
  // The event is static: one call reaches the bullets without going through their gun.
  VkPlayerBullet::OnNeedDeactivation.Invoke();
  EXPECT_EQ(forced, 2);
  float y = gun->ShotBullets()[0]->GetTransform().Position().y;
  arena.h.StepSeconds(0.3);
  for (auto& b : gun->ShotBullets()) {
    EXPECT_FALSE(b->IsActive());
    EXPECT_FLOAT_EQ(b->Speed(), 0);
  }
  EXPECT_LT(gun->ShotBullets()[0]->GetTransform().Position().y, y) << "it falls";
  // Only bullets in flight listen: a second call raises nothing.
  VkPlayerBullet::OnNeedDeactivation.Invoke();
  EXPECT_EQ(forced, 2);
}

TEST(PlayerBullet, AFallingBulletLandsWithItsArrowOrBouncesTowardTheMiddleFromFiveOut) {
  const struct {
    float x, push;  // where it falls from, and how hard it is thrown to the side
    bool lands;     // on its first touch
  } cases[] = {{2, 0, true}, {4.8f, 0, true}, {5.2f, 0, false}, {-5.2f, 0, false}, {7.5f, 6, false}};
  // The starts at 4.8 and 5.2 close in on the limit of 5 from both sides, and -5.2 checks the left
  // half. The last case is pushed outward, toward the right wall.
  for (auto c : cases) {
    WeaponsArena arena;
    VkPlayer* owner = WeaponsArena::MakePlayer(0, 0);
    VkPlayerBullet* bullet = WeaponsArena::MakeBullet(nullptr);
    auto* arrow = GameObject::Create("Arrow", bullet->GetGameObject())->AddComponent<SpriteRenderer>();
    bullet->_arrowSprite = Ref<SpriteRenderer>(arrow);
    bullet->_showArrowDelay = 0.5f;
    bullet->GetGameObject()->SetActive(true);
    bullet->Launch(owner, Color::White(), 1, 0, 1, Vec3(c.x, -1.5f), "", 0);
    // Spending the bullet right after the launch turns the flight into a plain fall from the
    // launch point.
    bullet->Deactivate(true, true);
    auto* body = bullet->GetComponent<Rigidbody2D>();
    // Set after the deactivation, so that this sideways speed is the one the fall begins with.
    body->SetVelocity({c.push, 0});
    EXPECT_FALSE(arrow->Enabled());
    bool bounced = false;
    double landedAt = -1;
    for (int i = 0; i < 240 && landedAt < 0; ++i) {
      arena.h.Step();
      // The product is negative when the bullet moves toward the middle on either side. From 5.2
      // it passes -1 at a speed of about 0.2 inward, so tiny drifts do not count as a bounce.
      bounced |= body->Velocity().x * c.x < -1;
      // The arrow marks the landing, so the noted time includes its 0.5 s delay. It is used as an
      // absolute time below, which relies on the clock starting near 0 with each arena.
      if (landedAt < 0 && arrow->Enabled()) landedAt = Time::GameTime();
    }
    EXPECT_EQ(bounced, !c.lands) << c.x << " " << c.push;
    // It always comes to rest, with its arrow, less than 5 from the middle.
    ASSERT_GE(landedAt, 0) << c.x;
    EXPECT_LT(std::abs(bullet->GetTransform().Position().x), 5) << c.x;
    // Fallen about 0.9 units (some 0.25 s), then the arrow's delay.
    if (c.lands) { EXPECT_NEAR(landedAt, 0.25 + 0.5, 0.15) << c.x; }
  }
}

TEST(PlayerBullet, ItsOwnerTakesItBackInFlightOnlyOnceItSlowsAndItSlowsAgainWhenShotAgain) {
  WeaponsArena arena;
  VkPlayer* owner = WeaponsArena::MakePlayer(0, -6);
  // Five hearts let the target survive the hits of both rounds.
  VkPlayer* target = WeaponsArena::MakePlayer(1, -2, -1, 5);
  VkManualShooterController* gun = WeaponsArena::GiveGun(owner, 1, 5);
  arena.h.Step();
  // The second round shoots the same bullet again, so slowing left over from the first round would
  // show as an early pick-up.
  for (int round = 0; round < 2; ++round) {
    gun->Shoot();
    ASSERT_EQ(gun->ShotBullets().size(), 1u);
    VkPlayerBullet* bullet = gun->ShotBullets()[0].Get();
    // At speed 5 the bullet has flown about 1 unit, to near -4.6, and has not reached the target's
    // edge at -2.3.
    arena.h.StepSeconds(0.2);
    // Still at full speed: running into it does not take it.
    Teleport(owner, bullet->GetTransform().Position().x);
    arena.h.Step(2);
    EXPECT_EQ(gun->BulletsInHand(), 0) << round;
    Teleport(owner, -6);
    // One heart goes each round: 5 to 4, then 4 to 3.
    ASSERT_TRUE(arena.StepUntil([&] { return target->CurrentLife() == 4 - round; }, 2)) << round;
    arena.h.Step(3);
    EXPECT_LT(bullet->Speed(), 5) << round;
    Teleport(owner, bullet->GetTransform().Position().x);
    arena.h.Step(2);
    EXPECT_EQ(gun->BulletsInHand(), 1) << round;
    Teleport(owner, -6);
    // Without this wait the blinking target would refuse the next round's hit, and the bullet
    // would not slow.
    arena.h.StepSeconds(1);  // the target's blinking
  }
}

TEST(PlayerBullet, AFlyingBulletKeepsItsSpeedAndAWallThrowsItBackWithTheWallImpulse) {
  for (int direction : {1, -1}) {
    WeaponsArena arena;
    // The shooter stands at 6 or -6 facing outward, about 3 units from the inner face of the
    // nearer wall.
    VkPlayer* owner = WeaponsArena::MakePlayer(0, 6.0f * static_cast<float>(direction), direction);
    VkManualShooterController* gun = WeaponsArena::GiveGun(owner, 1, 10);
    arena.h.Step();
    gun->Shoot();
    VkPlayerBullet* bullet = gun->ShotBullets()[0].Get();
    auto* body = bullet->GetComponent<Rigidbody2D>();
    arena.h.Step();
    // Its speed's worth a fixed step.
    float x = bullet->GetTransform().Position().x;
    arena.h.Step();
    // Speed 10 over a step of 0.02 s gives 0.2 units.
    EXPECT_NEAR(bullet->GetTransform().Position().x - x, 0.2f * static_cast<float>(direction), 1e-4) << direction;
    ASSERT_TRUE(arena.StepUntil([&] { return !bullet->IsActive(); }, 1)) << direction;
    // The wall's impulse (3, 4) is what it moves by once spent, not the flight's speed or a stop.
    arena.h.Step(2);
    // Multiplying by the direction makes a throw back from either wall negative. The limits of 2
    // leave room below the impulse of (3, 4) for two steps of falling and slowing.
    EXPECT_LT(body->Velocity().x * static_cast<float>(direction), -2) << direction;
    EXPECT_GT(body->Velocity().y, 2) << direction;
  }
}
