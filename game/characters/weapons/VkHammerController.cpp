/*
 * Ties melee weapons to their fighter and routes the player's input to them. The sword side
 * empties both input slots, while the hammer side registers itself as the attack controller. A
 * hammer Shoot starts a coroutine that swings the pivot, greys the sprite, waits, swings back and
 * re-arms. The _canSmash flag spans that whole cycle and is what turns away input in between. Init
 * has to run after Awake, and links weapon, player input and sound.
 */
#include "game/characters/weapons/VkHammerController.h"

#include "game/characters/VkPlayer.h"
#include "game/core/settings/VkSettings.h"
#include "game/core/audio/VkSfxPlayers.h"
#include "game/characters/weapons/VkSword.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Engine.h"

namespace {
// OnSmash is static and belongs to no controller, so its handlers would otherwise survive a world
// reset.
const WorldReset::On kReset([] { VkHammerController::OnSmash.Clear(); });
}  // namespace

void VkSwordController::Init(VkCharacter* pCharacter) {
  VkCharacterController::Init(pCharacter);
  if (VkSword* sword = _sword.Get()) sword->Character = Ref<VkCharacter>(pCharacter);
  auto* player = VkCharacter::PlayerOf(pCharacter);
  if (!player && pCharacter) {
    Log::Error("VkSwordController: " + pCharacter->GetGameObject()->name + " is not a player");
    return;
  }
  Assign(player);
}

void VkSwordController::Assign(VkPlayer* pPlayer) {
  VkCharacterController::Assign(pPlayer);
  if (!pPlayer) return;
  // Both slots are emptied so that a controller registered by an earlier weapon stops receiving
  // this player's input.
  pPlayer->PlayerInputManager()->SetShooterController(nullptr);
  pPlayer->PlayerInputManager()->SetAttackController(nullptr);
}

void VkHammerController::Assign(VkPlayer* pPlayer) {
  VkCharacterController::Assign(pPlayer);
  if (!pPlayer) return;
  pPlayer->PlayerInputManager()->SetShooterController(nullptr);
  // The hammer takes the attack slot, whereas a gun controller takes the shooter slot.
  pPlayer->PlayerInputManager()->SetAttackController(this);
}

void VkHammerController::Awake() {
  VkCharacterController::Awake();
  // On the settings object, so a swing goes on while the hammer's own object is off.
  Component* runner = VkSettings::Instance();
  _smashCoroutine.emplace(runner ? runner : static_cast<Component*>(this));
}

void VkHammerController::OnDestroy() {
  // The runner outlives the scene: a swing must not go on over destroyed objects.
  if (_smashCoroutine) _smashCoroutine->Stop();
  VkCharacterController::OnDestroy();
}

void VkHammerController::Init(VkCharacter* pCharacter) {
  VkCharacterController::Init(pCharacter);
  if (VkSword* hammer = _hammer.Get()) hammer->Character = Ref<VkCharacter>(pCharacter);
  Assign(VkCharacter::PlayerOf(pCharacter));
  if (AudioSource* woosh = _wooshSfx.Get(); woosh && pCharacter) {
    // The original parent must be read before the sound moves under the character; Shoot uses it
    // to place the sound back at the hammer.
    Transform* holder = woosh->GetTransform().Parent();
    _wooshParent = Ref<GameObject>(holder ? holder->GetGameObject() : nullptr);
    woosh->GetGameObject()->SetParent(pCharacter->GetGameObject(), true);
  }
  Activate(1);
}

void VkHammerController::Activate(int pSign) {
  _canSmash = true;
  if (SpriteRenderer* sprite = _hammerSprite.Get()) sprite->SetColor(Color::White());
  SetRotation(_fromAngle, pSign);
}

void VkHammerController::Deactivate() {
  _canSmash = false;
  VkSettings* settings = VkSettings::Instance();
  if (SpriteRenderer* sprite = _hammerSprite.Get())
    sprite->SetColor(settings ? settings->DisabeldColor : Color::White());
}

void VkHammerController::SetRotation(float pRotZ, int) {
  if (GameObject* pivot = _handPivot.Get()) pivot->GetTransform().SetLocalRotation(pRotZ);
}

void VkHammerController::Revive() {
  VkCharacter* character = Character();
  Activate(character ? character->Direction() : 1);
}

void VkHammerController::Shoot() {
  VkSword* hammer = _hammer.Get();
  // While a swing or its recovery is running _canSmash is false, so repeated input neither
  // restarts the motion nor replays the sound.
  if (!hammer || !hammer->WeaponEnabled() || !_canSmash) return;
  if (AudioSource* woosh = _wooshSfx.Get()) {
    if (GameObject* holder = _wooshParent.Get()) woosh->GetTransform().SetPosition(holder->GetTransform().Position());
    woosh->SetPitch(VkRandomPitch::Draw());
    woosh->Play();
  }
  if (_smashCoroutine) _smashCoroutine->Start(SmashAsync());
  if (OnSmash) OnSmash.Invoke();
}

Routine VkHammerController::SmashAsync() {
  // Runs on another object: every step first checks that this controller is still there.
  Ref<Component> self(this);
  _canSmash = false;
  for (float t = _smashDuration; t > 0; t -= Time::DeltaTime()) {
    // The remaining time drives the angle: from 90 to 0 over 0.5 s, t = 0.5 gives 90 and t = 0.25
    // gives 45. A zero duration skips the loop, so nothing is divided by zero.
    SetRotation(_toAngle + (_fromAngle - _toAngle) * t / _smashDuration, 1);
    co_await NextFrame();
    if (!self) co_return;
  }
  // The loop leaves before drawing t = 0, so the end angle is set explicitly.
  SetRotation(_toAngle, 1);
  Deactivate();
  for (float t = _waitingTime; t > 0; t -= Time::DeltaTime()) {
    co_await NextFrame();
    if (!self) co_return;
  }
  for (float t = _delay; t > 0; t -= Time::DeltaTime()) {
    // Same countdown in reverse: it starts at _toAngle and nears _fromAngle, with the hammer still
    // grey and locked.
    SetRotation(_fromAngle + (_toAngle - _fromAngle) * t / _delay, 1);
    co_await NextFrame();
    if (!self) co_return;
  }
  VkCharacter* character = Character();
  // Sets the exact ready angle, restores the colour and lets Shoot through again.
  Activate(character ? character->Direction() : 1);
}

VK_REGISTER_TYPE(VkSwordController);
VK_REGISTER_TYPE(VkHammerController);
