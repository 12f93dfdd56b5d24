/*
 * Tests the two melee weapons: a blade that hurts what it overlaps, and a hammer that swings
 * around a pivot on game time. The sword test holds the blade in place and lets the target's
 * blinking decide when the next hit counts. The hammer tests read the pivot's angle and the
 * controller's readiness to tell which phase the swing is in.
 */
#include "WeaponsArena.h"
#include "game/characters/weapons/VkHammerController.h"
#include "game/characters/weapons/VkSword.h"

using vktest::WeaponsArena;

namespace {

// A blade held against whatever stands at pX.
VkSword* GiveSword(VkPlayer* pWielder) {
  // The blade is a trigger 0.7 in front of its wielder. With the wielder at -1 it covers -0.6 to
  // 0, overlapping a target at -0.1 whose body starts at -0.4.
  auto* blade = GameObject::Create("Sword", pWielder->GetGameObject());
  blade->layer = vktest::kTrigger;
  blade->GetTransform().SetLocalPosition(Vec3(0.7f, 0, 0));
  auto* area = blade->AddComponent<BoxCollider2D>();
  area->SetIsTrigger(true);
  area->SetSize({0.6f, 0.4f});
  auto* sword = blade->AddComponent<VkSword>();
  sword->Character = Ref<VkCharacter>(pWielder);
  return sword;
}

struct HammerRig {
  VkPlayer* player;
  VkHammerController* controller;
  GameObject* pivot;
};

// Builds the chain of weapon, pivot and hammer under the fighter, so turning the pivot swings the
// hammer. The references and durations are filled in before Init runs.
HammerRig MakeHammer(float pSmash, float pWait, float pBack) {
  VkPlayer* player = WeaponsArena::MakePlayer(0, -6);
  auto* weapon = GameObject::Create("Weapon", player->GetGameObject());
  auto* pivot = GameObject::Create("Pivot", weapon);
  auto* hammer = GameObject::Create("Hammer", pivot)->AddComponent<VkHammer>();
  auto* controller = weapon->AddComponent<VkHammerController>();
  controller->_hammer = Ref<VkSword>(hammer);
  controller->_handPivot = Ref<GameObject>(pivot);
  controller->_hammerSprite = Ref<SpriteRenderer>(hammer->GetGameObject()->AddComponent<SpriteRenderer>());
  controller->_smashDuration = pSmash;
  controller->_waitingTime = pWait;
  controller->_delay = pBack;
  controller->Init(player);
  return {player, controller, pivot};
}

}  // namespace

TEST(Sword, AHeldBladeHitsAgainOnceTheTargetCanBeHitAndADeadWielderHitsNothing) {
  WeaponsArena arena;
  VkPlayer* wielder = WeaponsArena::MakePlayer(0, -1);
  VkPlayer* target = WeaponsArena::MakePlayer(1, -0.1f, -1);
  GiveSword(wielder);
  // Fighters keep walking, so their contacts never sleep.
  auto step = [&](double pSeconds) {
    // The tiny subtraction keeps rounding in the summed time from adding one more step.
    double end = Time::UnscaledTime() + pSeconds - 1e-9;
    while (Time::UnscaledTime() < end) {
      // A sleeping body would stop reporting that it is still in contact, and the held blade would
      // not hit again.
      target->GetComponent<Rigidbody2D>()->WakeUp();
      arena.h.Step();
    }
  };
  step(0.05);
  EXPECT_EQ(target->CurrentLife(), 2);
  EXPECT_EQ(target->DeathType(), E_DeathType::Enemy);
  // About 0.65 s after the start, still inside the 0.75 s of blinking; the next wait brings it to
  // 0.95 s.
  step(0.6);
  EXPECT_EQ(target->CurrentLife(), 2) << "blinking";
  step(0.3);
  EXPECT_EQ(target->CurrentLife(), 1) << "still held against it";

  wielder->Touch(nullptr, 3, true, E_DeathType::Bullet, "");
  // One second outlasts the target's last blinking, so only the wielder's death explains the
  // missing hit.
  step(1);
  EXPECT_EQ(target->CurrentLife(), 1);
}

TEST(Hammer, ASwingRestsReturnsAndIsReadyAgainAfterItsDurationsOfGameTime) {
  WeaponsArena arena;
  HammerRig rig = MakeHammer(0.2f, 0.5f, 0.3f);
  EXPECT_FLOAT_EQ(rig.pivot->GetTransform().LocalRotation(), 90);
  // The fighter's shoot input swings it.
  rig.player->PlayerInputManager()->Shoot(true);
  double started = Time::GameTime();
  EXPECT_FALSE(rig.controller->CanSmash());
  arena.h.StepSeconds(0.1);
  rig.controller->Shoot();  // ignored mid-swing
  // At 0.25 s the 0.2 s smash is over and the hammer rests at 0, so the call at 0.1 s did not
  // start the swing again.
  arena.h.StepSeconds(0.15);
  EXPECT_FLOAT_EQ(rig.pivot->GetTransform().LocalRotation(), 0);
  EXPECT_EQ(rig.controller->_hammerSprite->Color(), VkSettings::Instance()->DisabeldColor);
  // Pausing pauses the swing.
  Time::SetTimeScale(0);
  arena.h.StepSeconds(2);
  Time::SetTimeScale(1);
  EXPECT_FALSE(rig.controller->CanSmash());
  ASSERT_TRUE(arena.StepUntil([&] { return rig.controller->CanSmash(); }, 2));
  // 0.2 + 0.5 + 0.3 is 1.0 s of game time; the 2 s of pause do not count.
  EXPECT_NEAR(Time::GameTime() - started, 1.0, 0.05);
  EXPECT_FLOAT_EQ(rig.pivot->GetTransform().LocalRotation(), 90);
  EXPECT_EQ(rig.controller->_hammerSprite->Color(), Color::White());
}

TEST(Hammer, ASwingCutOffByTheEndOfItsSceneStopsWithIt) {
  WeaponsArena arena;
  HammerRig rig = MakeHammer(0.5f, 0.5f, 0.5f);
  // A pivot that outlives the fighter shows whether the swing goes on.
  GameObject* survivor = GameObject::Create("Survivor");
  rig.controller->_handPivot = Ref<GameObject>(survivor);
  rig.controller->Shoot();
  // 0.2 s into a smash of 0.5 s, so the pivot is caught in mid-turn.
  arena.h.StepSeconds(0.2);
  Destroy(rig.player->GetGameObject());
  arena.h.Step();  // it goes at the end of this frame
  float turned = survivor->GetTransform().LocalRotation();
  EXPECT_GT(turned, 0);
  // Longer than the 1.3 s the swing had left, so a swing still running would have changed the
  // angle.
  arena.h.StepSeconds(2);
  EXPECT_FLOAT_EQ(survivor->GetTransform().LocalRotation(), turned);
}
