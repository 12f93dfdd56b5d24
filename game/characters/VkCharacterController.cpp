/*
 * Ties a controller to its character and keeps at most one subscription to that character's
 * OnRevive, dropped on destruction.
 */
#include "game/characters/VkCharacterController.h"

#include "game/characters/VkCharacter.h"

void VkCharacterController::SetCharacter(VkCharacter* pCharacter) { _character = pCharacter; }

void VkCharacterController::Awake() { _character = GetComponent<VkCharacter>(); }

void VkCharacterController::Init(VkCharacter* pCharacter) {
  // Unsubscribing first keeps a repeated Init from doubling the Revive calls or still following
  // the former character.
  if (VkCharacter* previous = _reviveSource.Get()) previous->OnRevive.Remove(this, &VkCharacterController::Revive);
  _character = pCharacter;
  _reviveSource = pCharacter;
  if (pCharacter) pCharacter->OnRevive.Add(this, &VkCharacterController::Revive);
}

void VkCharacterController::OnDestroy() {
  if (VkCharacter* source = _reviveSource.Get()) source->OnRevive.Remove(this, &VkCharacterController::Revive);
  _reviveSource.Reset();
}
