/*
 * Keeps a character's life and state, walks it along its local x axis, and turns hits into a
 * reaction or a death. A hit that leaves life raises a flag in Touch, Update turns the flag into
 * the Touched state, and Reactivate ends that state, so unforced hits are refused for the whole
 * stretch. Die sets Dead, and the next Update switches the object off.
 */
#include "game/characters/VkCharacter.h"

#include <algorithm>

#include "game/core/fx/VkFxManager.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/fx/VkPooledFx.h"
#include "game/core/settings/VkSettings.h"
#include "platform/core/Time.h"

void VkCharacter::Awake() {
  _currentLife = Life;
  CurrentSpeed = Speed;
  _rigidbody2D = GetComponent<Rigidbody2D>();
}

void VkCharacter::Update() {
  if (_hasBeenTouched && _state == E_CharacterState::Alive) {
    _hasBeenTouched = false;
    _state = E_CharacterState::Touched;
  } else if (_state == E_CharacterState::Dead) {
    GetGameObject()->SetActive(false);
  }
}

void VkCharacter::FixedUpdate() {
  if (_direction == 0) return;
  Transform& t = GetTransform();
  // Level, the local x axis is the world's: no call to turn it.
  Vec2 right = t.Rotation() == 0 ? Vec2(1, 0) : t.Right();
  t.Translate(Vec3(right * (Time::FixedDeltaTime() * _direction * CurrentSpeed * _speedFactor), 0));
}

void VkCharacter::Touch(VkCharacter* pAssailant, int pDamages, bool pForce, E_DeathType pDeathType,
                        const std::string& pData) {
  // Without life even a forced hit is refused, so one death is not raised twice.
  if (_currentLife <= 0) return;
  if (!pForce && (_hasBeenTouched || _state != E_CharacterState::Alive)) return;
  _deathType = pDeathType;
  _hasBeenTouched = true;
  _currentLife -= pDamages;
  if (_currentLife <= 0) {
    // The kill event goes out before Die, so its listeners see life at zero or below. With Life 3,
    // accepted hits of 1 and 2 leave 2, then 0: the first goes on to the reaction below, the
    // second ends here without it.
    if (pAssailant) pAssailant->FireOnKill(this);
    Die(pAssailant, pDeathType, pData);
    return;
  }
  Touch(pAssailant, pDamages, pDeathType, pData);
  if (pAssailant) pAssailant->FireOnTouch(this);
}

void VkCharacter::Die(VkCharacter*, E_DeathType, const std::string&) {
  _state = E_CharacterState::Dead;
  VkFxManager* fx = VkFxManager::Instance();
  if (!fx) return;
  if (VkPooledFx* effect = VkFxManager::Spawn(fx->DeathFxs, GetTransform().Position())) effect->Play();
}

void VkCharacter::Revive() {
  _state = E_CharacterState::Alive;
  _deathType = E_DeathType::None;
  _currentLife = Life;
  _hasBeenTouched = false;
  // Raised last, so listeners find the character Alive with full life.
  OnRevive.Invoke();
}

void VkCharacter::SetDirection(int pDirection) {
  _direction = pDirection;
  if (pDirection == 0) return;
  Transform& t = GetTransform();
  Vec2 scale = t.LocalScale();
  // Set before the particle loop, since LossyScale there must already include this flip when the
  // particles hang under the character. The x scale is replaced, not multiplied.
  t.SetLocalScale(Vec2(static_cast<float>(pDirection), scale.y));
  // Particles face the walking side in the world, whatever their parents' flips.
  for (auto& particles : Particles)
    if (ParticleSystem* p = particles.Get()) {
      Transform& pt = p->GetTransform();
      Transform* parent = pt.Parent();
      float parentSign = parent && parent->LossyScale().x < 0 ? -1.0f : 1.0f;
      Vec2 s = pt.LocalScale();
      // The parent's sign cancels its flip: facing -1 under a flipped parent, a scale of 2 becomes
      // 2 * -1 * -1 = 2, which the parent turns to the left.
      pt.SetLocalScale(Vec2(std::abs(s.x) * static_cast<float>(pDirection) * parentSign, s.y));
    }
}

void VkCharacter::Jump(int pJumpCount) {
  const VkForcesData* forces = VkGameManager::Instance()->ForcesData().get();
  if (!forces)
    if (VkSettings* settings = VkSettings::Instance()) forces = settings->Forces.get();
  if (!forces || forces->JumpForces.empty()) return;
  int last = static_cast<int>(forces->JumpForces.size()) - 1;
  // With two entries, counts 0, 1 and 5 pick entries 0, 1 and 1.
  Jump(forces->JumpForces[std::clamp(pJumpCount, 0, last)], ForceMode2D::Impulse);
}

void VkCharacter::Jump(float pForce, ForceMode2D pMode) {
  if (Rigidbody2D* body = _rigidbody2D.Get()) body->AddForce(Vec2(0, 1) * pForce, pMode);
}

void VkCharacter::FireOnKill(VkCharacter* pTarget) {
  if (OnKill) OnKill.Invoke(this, pTarget);
}
void VkCharacter::FireOnTouch(VkCharacter* pTarget) {
  if (OnTouch) OnTouch.Invoke(this, pTarget);
}
void VkCharacter::FireOnTouchCharacter(VkCharacter* pVictim) {
  if (OnTouchCharacter) OnTouchCharacter.Invoke(this, pVictim);
}

void VkCharacter::Reactivate() {
  // Unlike Revive, this leaves life as it is and does not raise OnRevive.
  _state = E_CharacterState::Alive;
  _hasBeenTouched = false;
  _deathType = E_DeathType::None;
}
