/*
 * Runs the hop as two alternating states. In the air, gravity builds up a vertical speed that
 * moves the parent, until a trigger contact calls Land; on the ground a countdown runs out and
 * calls Jump. The character's walking speed is switched along with them, to zero on landing and
 * back to Speed on take-off. The exploding cat replaces Land, so that ground contacts alone keep
 * it hopping.
 */
#include "game/levels/VkCat.h"

#include "game/characters/VkCharacter.h"
#include "game/core/audio/VkSfxPlayers.h"
#include "game/core/settings/VkSettings.h"
#include "game/versus/VkMultiHelper.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"

void VkCat::Awake() {
  Transform* parent = GetTransform().Parent();
  _parent = parent ? parent->GetGameObject() : nullptr;
  VkCharacter* character = parent ? parent->GetGameObject()->GetComponent<VkCharacter>() : nullptr;
  Init(character);
  _wait = IsMulti ? VkMultiHelper::RoundOptions().AutoJump != E_Option::On : true;
}

void VkCat::Revive() {
  // A cat revived in mid-wait falls first instead of jumping from an old countdown.
  _isWaiting = false;
  _speedY = 0;
}

void VkCat::FixedUpdate() {
  float dt = Time::FixedDeltaTime();
  if (_isWaiting) {
    _speedY = 0;
    _waitingTime -= dt;
    if (_waitingTime <= 0) Jump();
    return;
  }
  // The speed changes before the move uses it. With a GravityScale of 3 and a gravity of -9.81, a
  // step of 0.02 s takes about 0.59 off the speed, so a jump at 15 peaks after about half a
  // second.
  _speedY += GravityScale * dt * Physics2D::Gravity().y;
  if (GameObject* parent = _parent.Get()) parent->GetTransform().Translate(Vec3(0, dt * _speedY, 0));
  if (VkCharacter* character = Character())
    if (::Animator* animator = character->Animator.Get()) animator->SetFloat("SpeedY", _speedY);
}

void VkCat::Land(Collider2D*) {
  if (GameObject* parent = _parent.Get()) {
    Vec3 p = parent->GetTransform().Position();
    // The last step may have carried the cat below the floor; without this snap, hops would start
    // from drifting heights.
    parent->GetTransform().SetPosition(Vec3(p.x, GROUND_HEIGHT, p.z));
  }
  if (VkCharacter* character = Character()) character->CurrentSpeed = 0;
  _isWaiting = true;
  VkSettings* settings = VkSettings::Instance();
  // A wait of 0 still costs one physics step on the ground: the next FixedUpdate finds the time
  // used up and jumps.
  _waitingTime = _wait ? (settings ? settings->CatWaitingTime : 1.0f) : 0.0f;
}

void VkCat::Jump() {
  VkCharacter* character = Character();
  if (character) character->CurrentSpeed = character->Speed;
  _isWaiting = false;
  _speedY = JumpForce;
  if (character)
    if (::Animator* animator = character->Animator.Get()) animator->SetTrigger("OnJump");
  if (AudioSource* sfx = JumpSfx.Get()) {
    sfx->SetPitch(VkRandomPitch::Draw());
    sfx->Play();
  }
}

void VkExplodingCat::Land(Collider2D* pCollider) {
  VkSettings* settings = VkSettings::Instance();
  // Without settings the ground cannot be told from the rest, so any contact explodes the cat.
  if (pCollider && settings && pCollider->GetGameObject()->layer == settings->GroundLayer) VkCat::Land(pCollider);
  else Explode();
}

void VkExplodingCat::Explode() { GetGameObject()->SetActive(false); }

void VkCatExplosion::Awake() { VkBullet::Awake(); }

void VkCatExplosion::Explode(Component* pCat, VkCharacter* pAssailant) {
  SetCharacter(pAssailant);
  _damages = 1;
  if (pCat) GetTransform().SetLocalPosition(pCat->GetTransform().LocalPosition());
  _routine.Start(Blast(0));
}

VK_REGISTER_TYPE(VkCat);
VK_REGISTER_TYPE(VkExplodingCat);
VK_REGISTER_TYPE(VkExplosion);
VK_REGISTER_TYPE(VkCatExplosion);
