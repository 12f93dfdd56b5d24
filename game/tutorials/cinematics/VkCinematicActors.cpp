/*
 * Drives scene actors through components that are optional: each is tested before use, so an
 * absent effect or sound is skipped. The guru's methods are registered for calls by name, and the
 * grenade alternates between burst, on contact, and ready, through Reset.
 */
#include "game/tutorials/cinematics/VkCinematicActors.h"

#include "platform/core/Methods.h"
#include "platform/core/Reflect.h"

void VkCrowd::Awake() {
  _animator = Ref<Animator>(GetComponent<Animator>());
  if (Animator* a = _animator.Get()) a->Play(DANCE_STATE, 0, _normalizedStartTime);
}

void VkGuru::StopPatient() {
  if (Animator* a = _patientAnimator.Get()) a->SetTrigger(STOP);
}

// Fires the same STOP trigger as StopPatient, but on the servant's animator, whose own graph
// decides what follows.
void VkGuru::StartServant() {
  if (Animator* a = _servantAnimator.Get()) a->SetTrigger(STOP);
}

void VkGuru::PlayScepter() {
  if (ParticleSystem* p = _scepterFx.Get()) p->Play();
  if (AudioSource* s = _scepterSfx.Get()) s->Play();
}

void VkGuru::PlayTransfo() {
  if (ParticleSystem* p = _transfoFx.Get()) p->Play();
  if (AudioSource* s = _transfoSfx.Get()) s->Play();
}

void VkGrenade::Awake() {
  _boxCollider = Ref<BoxCollider2D>(GetComponent<BoxCollider2D>());
  _sprite = Ref<SpriteRenderer>(GetComponent<SpriteRenderer>());
  _projectile = Ref<MorvinEngine::Physics::MnPredictableProjectile>(
      GetComponent<MorvinEngine::Physics::MnPredictableProjectile>());
  _rotatingObject = Ref<VkRotatingObject>(GetComponent<VkRotatingObject>());
}

// Whatever it touches bursts it. The object itself stays active so that the effect and sound can
// play, and the disabled collider keeps it from bursting again before Reset.
void VkGrenade::OnTriggerEnter2D(Collider2D*) {
  _exploded = true;
  if (auto* p = _projectile.Get()) p->Stop();
  if (SpriteRenderer* s = _sprite.Get()) s->SetEnabled(false);
  if (ParticleSystem* p = _explosionFx.Get()) p->Play();
  if (AudioSource* s = _explosionSfx.Get()) s->Play();
  if (BoxCollider2D* c = _boxCollider.Get()) c->SetEnabled(false);
  if (VkRotatingObject* r = _rotatingObject.Get()) r->Stop();
}

// Restores looks and contact only; the projectile stays stopped until something launches it.
void VkGrenade::Reset() {
  _exploded = false;
  if (BoxCollider2D* c = _boxCollider.Get()) c->SetEnabled(true);
  if (SpriteRenderer* s = _sprite.Get()) s->SetEnabled(true);
  if (VkRotatingObject* r = _rotatingObject.Get()) r->SetEnabled(true);
}

VK_REGISTER_TYPE(VkCrowd);
VK_REGISTER_TYPE(VkGuru);
VK_REGISTER_METHOD(VkGuru, StopPatient);
VK_REGISTER_METHOD(VkGuru, StartServant);
VK_REGISTER_METHOD(VkGuru, PlayScepter);
VK_REGISTER_METHOD(VkGuru, PlayTransfo);
VK_REGISTER_TYPE(VkGrenade);
VK_REGISTER_METHOD(VkGrenade, Reset);
