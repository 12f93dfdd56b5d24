/*
 * Routes each move to one receiver. A request first passes the enabled gate, then goes to the
 * input authority if there is one, and otherwise to the move controller or weapon. A forced
 * request skips both the gate and the authority. Receivers are held as references, and a missing
 * one makes the request do nothing.
 */
#include "game/characters/VkPlayerInputManager.h"

#include "game/characters/VkMoveController.h"
#include "game/characters/VkPlayerInput.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "platform/core/Log.h"

void VkPlayerInputManager::SetMoveController(VkMoveController* pController) { _moveController = pController; }
void VkPlayerInputManager::SetShooterController(VkManualShooterController* pController) {
  _shooterController = pController;
}
void VkPlayerInputManager::SetAttackController(VkIShooterController* pController) {
  // The interface itself isn't an Object, so the cast checks the concrete class. A refused
  // controller leaves the previous one in place, while null passes and clears it.
  if (pController && !dynamic_cast<Object*>(pController)) {
    Log::Error("VkPlayerInputManager: an attack controller must be an Object");
    return;
  }
  _attackController = pController;
}
void VkPlayerInputManager::SetPlayerInput(VkPlayerInput* pInput) { _playerInput = pInput; }

void VkPlayerInputManager::SetInputAuthority(VkIInputAuthority* pAuthority) {
  if (pAuthority && !dynamic_cast<Object*>(pAuthority)) {
    Log::Error("VkPlayerInputManager: an input authority must be an Object");
    return;
  }
  _inputAuthority = pAuthority;
}

void VkPlayerInputManager::Up(bool pForce) {
  if (!pForce && !_enabled) return;
  // Once an authority takes the move, the controller isn't called; the authority has to act on it
  // itself.
  if (VkIInputAuthority* a = Authority(pForce)) return a->Up();
  if (VkMoveController* m = _moveController.Get()) m->Jump();
}

void VkPlayerInputManager::Down(bool pForce) {
  if (!pForce && !_enabled) return;
  if (VkIInputAuthority* a = Authority(pForce)) return a->Down();
  if (VkMoveController* m = _moveController.Get()) m->DashDown();
}

void VkPlayerInputManager::Left(bool pForce) {
  if (!pForce && !_enabled) return;
  if (VkIInputAuthority* a = Authority(pForce)) return a->Left();
  if (VkMoveController* m = _moveController.Get()) m->MoveLeft();
}

void VkPlayerInputManager::Right(bool pForce) {
  if (!pForce && !_enabled) return;
  if (VkIInputAuthority* a = Authority(pForce)) return a->Right();
  if (VkMoveController* m = _moveController.Get()) m->MoveRight();
}

void VkPlayerInputManager::Shoot(bool pForce) {
  VkIShooterController* shooter = _shooterController.Get();
  // The weapon is chosen before the authority is asked, so without a gun or another attack even
  // the authority gets no shot.
  if (!shooter) shooter = _attackController.Get();
  if ((!pForce && !_enabled) || !shooter) return;
  if (VkIInputAuthority* a = Authority(pForce)) return a->Shoot();
  shooter->Shoot();
}
