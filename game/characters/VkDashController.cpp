/*
 * Runs a dash by changing the character for a while rather than moving it: the walk in
 * VkCharacter::FixedUpdate carries it at the raised CurrentSpeed. StartDash alters body, speed and
 * controllers, and StopDash puts them back, whether the timer, a wall or a revive calls it. The
 * enabled flag is the dash state that VkMoveController reads.
 */
#include "game/characters/VkDashController.h"

#include "game/characters/VkCharacter.h"
#include "game/core/fx/VkFxManager.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/settings/VkSettings.h"

void VkDashController::Awake() {
  VkDoubleController::Awake();
  _rigidBody2D = GetComponent<Rigidbody2D>();
}

bool VkDashController::StartDash() {
  VkSettings* settings = VkSettings::Instance();
  if (Rigidbody2D* body = _rigidBody2D.Get()) {
    // Any fall or rise is cancelled along with gravity, so the path stays level.
    body->SetVelocity(Vec2());
    body->SetGravityScale(0);
  }
  if (VkCharacter* character = _character.Get()) character->CurrentSpeed = settings ? settings->DashSpeed : 1.0f;
  VkMoveController::PlayDashFx(DashFx.Get(), DashSfx.Get());
  VkFxManager* fx = VkFxManager::Instance();
  VkMoveController::SpawnFx(fx ? fx->DashSmokeFxs.Get() : nullptr, DashSmokePosition.Get(), *this);
  if (VkMoveController* move = MoveController.Get()) move->SetEnabled(false);
  SetEnabled(true);
  _dashRoutine.Start(DashAsync());
  return true;
}

Routine VkDashController::DashAsync() {
  VkSettings* settings = VkSettings::Instance();
  co_await WaitForSeconds(settings ? settings->DashLifetime : 0.15f);
  StopDash();
}

void VkDashController::StopDash() {
  // After an early stop, a timer left running would cut the next dash short.
  _dashRoutine.Stop();
  if (Rigidbody2D* body = _rigidBody2D.Get()) body->SetGravityScale(VkGameManager::Instance()->GravityScale);
  if (VkCharacter* character = _character.Get()) character->CurrentSpeed = character->Speed;
  if (VkMoveController* move = MoveController.Get()) move->SetEnabled(true);
  SetEnabled(false);
}

VK_REGISTER_TYPE(VkDashController);
