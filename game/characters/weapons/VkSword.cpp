/*
 * Deals melee hits and plays their effects. Enter and stay contacts both reach Touch, which passes
 * the hit to the target and shows the effect and sound only if the target can be touched at that
 * moment. VkHammer changes just the sound: Start moves its source under the wielder, and
 * PlayAttaqueSound places it back where the holder is before playing.
 */
#include "game/characters/weapons/VkSword.h"

#include <cmath>

#include "game/characters/VkCharacter.h"
#include "game/core/fx/VkFxManager.h"
#include "game/core/fx/VkPooledFx.h"
#include "game/core/audio/VkSfxPlayers.h"
#include "platform/physics/Collider2D.h"

void VkSword::Touch(Collider2D* pCollider) {
  VkCharacter* wielder = Character.Get();
  if (!WeaponEnabled() || !wielder || !wielder->CanTouch() || !pCollider) return;
  VkCharacter* target = pCollider->GetComponentInParent<VkCharacter>();
  if (!target) return;
  // Guards only the effect and sound; the target's own Touch is called either way.
  if (target->CanBeTouched()) {
    if (VkFxManager* manager = VkFxManager::Instance()) {
      if (VkPooledFx* fx = VkFxManager::Spawn(manager->CqcFxs, target->GetTransform().Position())) {
        fx->ApplyColor(wielder->AttackColor);
        // Turned about the vertical axis: mirrored when the blade faces left.
        Vec2 scale = fx->GetTransform().LocalScale();
        float side = GetTransform().LossyScale().x > 0 ? 1.0f : -1.0f;
        // Taking the absolute value first makes the result independent of an earlier flip: a scale
        // of -2 becomes 2 facing right and -2 facing left.
        fx->GetTransform().SetLocalScale({std::abs(scale.x) * side, scale.y});
        fx->Play();
      }
    }
    PlayAttaqueSound();
  }
  target->Touch(wielder, Damages, false, _deathType, _opponent);
}

void VkSword::PlayAttaqueSound() {
  if (AudioSource* source = _audioSource.Get()) {
    source->SetPitch(VkRandomPitch::Draw());
    source->Play();
  }
}

void VkHammer::Start() {
  VkSword::Start();
  AudioSource* source = _audioSource.Get();
  if (!source) return;
  Transform* holder = source->GetTransform().Parent();
  // The holder is noted before the move below, which would replace it with the wielder.
  _parent = Ref<GameObject>(holder ? holder->GetGameObject() : nullptr);
  // A source on the hammer's own object is not moved, since that would reparent the hammer itself.
  if (VkCharacter* wielder = Character.Get(); wielder && source->GetGameObject() != GetGameObject())
    source->GetGameObject()->SetParent(wielder->GetGameObject(), true);
}

void VkHammer::PlayAttaqueSound() {
  AudioSource* source = _audioSource.Get();
  if (GameObject* holder = _parent.Get(); source && holder)
    source->GetTransform().SetPosition(holder->GetTransform().Position());
  VkSword::PlayAttaqueSound();
}

VK_REGISTER_TYPE(VkSword);
VK_REGISTER_TYPE(VkHammer);
