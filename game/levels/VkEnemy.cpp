/*
 * Tracks whether an enemy is inside the arena by the walls it passes, and reports how it goes:
 * killed by a hit, or gone out through a wall. Both ways end in Kill, which raises the shared
 * event and then the enemy's own. The back-and-forth enemy turns at walls a set number of times
 * before it may leave.
 */
#include "game/levels/VkEnemy.h"

#include "game/core/settings/VkSettings.h"
#include "game/levels/VkEnemyControllers.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

Event<VkEnemy*, bool, VkCharacter*> VkEnemy::OnBeKilled;

void VkEnemy::Kill(VkCharacter* pAssailant, bool pKilledByPlayer) {
  // Raised while the object is still active; OnKilled follows after an enemy that left has been
  // switched off.
  if (OnBeKilled) OnBeKilled.Invoke(this, pKilledByPlayer, pAssailant);
  if (!pKilledByPlayer) GetGameObject()->SetActive(false);
  if (OnKilled) OnKilled.Invoke(this, pKilledByPlayer, pAssailant);
}

void VkEnemy::Touch(VkCharacter* pAssailant, int, E_DeathType pDeathType, const std::string& pData) {
  // Left alive, the enemy would stay in the arena and be reported again by its next hit.
  _currentLife = 0;
  Die(pAssailant, pDeathType, pData);
}

void VkEnemy::Die(VkCharacter* pAssailant, E_DeathType pDeathType, const std::string& pData) {
  VkCharacter::Die(pAssailant, pDeathType, pData);
  Kill(pAssailant, true);
}

void VkEnemy::Revive() {
  VkCharacter::Revive();
  // A reused enemy starts outside again; otherwise its first wall would count as leaving.
  _isIn = false;
}

bool VkEnemy::IsWall(const Collider2D* pCollider) {
  VkSettings* settings = VkSettings::Instance();
  return pCollider && settings && LayerMask::Contains(settings->WallLayerMask, pCollider->GetGameObject()->layer);
}

void VkEnemy::OnTriggerExit2D(Collider2D* pCollider) {
  if (_state == E_CharacterState::Dead || !IsWall(pCollider)) return;
  // The first wall exit brings the enemy in, the second takes it out.
  bool wasIn = _isIn;
  _isIn = !_isIn;
  if (wasIn) LeaveArena();
}

void VkEnemy::LeaveArena() {
  // Pushed out while it stood to shoot: it leaves facing the way it walked.
  if (_direction == 0)
    if (auto* shooter = GetComponent<VkAutoShooterController>()) _direction = shooter->PreviousDirection();
  // Set before Kill, so a wall exit that follows isn't reported twice.
  _state = E_CharacterState::Dead;
  Kill(nullptr, false);
}

void VkBackAndForthEnemy::Awake() {
  VkEnemy::Awake();
  _nbBacksLeft = _nbBacks;
}

void VkBackAndForthEnemy::OnTriggerEnter2D(Collider2D* pCollider) {
  if (!_isIn || !IsWall(pCollider)) return;
  if (_nbBacksLeft > 0) SetDirection(-Direction());
  // With 2 turns the count goes 1, 0, then -1 at the third wall, where the enemy walks on; only
  // then does the exit below count.
  --_nbBacksLeft;
}

void VkBackAndForthEnemy::OnTriggerExit2D(Collider2D* pCollider) {
  if (_isIn && _nbBacksLeft >= 0) return;
  VkEnemy::OnTriggerExit2D(pCollider);
}

VK_REGISTER_TYPE(VkEnemy);
VK_REGISTER_TYPE(VkBackAndForthEnemy);
