/*
 * Fires a single shot per call: sounds it at the gun, takes the caller's bullet or one from the
 * pool, launches it and mirrors it to face the shot. Awake finds the pool and records the sound's
 * offset, and Start then moves the sound's object under the wielder, so Shoot has to place the
 * sound itself.
 */
#include "game/characters/weapons/VkGun.h"

#include <cmath>

#include "game/characters/VkCharacter.h"
#include "game/core/audio/VkSfxPlayers.h"
#include "game/characters/weapons/VkBullet.h"
#include "platform/core/Log.h"

void VkGun::Awake() {
  VkWeapon::Awake();
  Pool = Ref<MorvinEngine::Design::MnPool>(GetComponent<MorvinEngine::Design::MnPool>());
  // Read before Start changes the parent; afterwards the local position would be relative to the
  // wielder.
  if (AudioSource* source = _audioSource.Get()) _offset = source->GetTransform().LocalPosition();
}

void VkGun::Start() {
  // The shot sound follows the wielder, not the gun's own flips.
  VkCharacter* owner = Character.Get();
  AudioSource* source = _audioSource.Get();
  if (owner && source && source->GetGameObject() != GetGameObject())
    source->GetGameObject()->SetParent(owner->GetGameObject(), true);
}

VkBullet* VkGun::Shoot(int pDirection, Vec3 pStart, VkBullet* pBullet, float pDistance) {
  if (AudioSource* source = _audioSource.Get()) {
    source->GetTransform().SetPosition(GetTransform().Position() + _offset);
    source->SetPitch(VkRandomPitch::Draw());
    source->Play();
  }
  if (!pBullet) {
    MorvinEngine::Design::MnPool* pool = Pool.Get();
    GameObject* spawned = pool ? pool->Spawn() : nullptr;
    pBullet = spawned ? spawned->GetComponent<VkBullet>() : nullptr;
    if (!pBullet) {
      Log::Warning("VkGun: " + GetGameObject()->name + " has no bullet to launch");
      // An object without a bullet is switched off so that it does not stay active in the scene.
      if (spawned) spawned->SetActive(false);
      return nullptr;
    }
  }
  VkCharacter* owner = Character.Get();
  // A gun without a wielder has no attack colour to borrow, so it falls back to its own.
  Color attackColor = !owner || ForceAllOverrides ? OverrideAttackColor : owner->AttackColor;
  pBullet->Launch(owner, attackColor, RealDamages(), BulletSpeed, pDirection, pStart, _opponent, pDistance);
  OnLaunchBullet(pBullet);
  if (ForceAllOverrides) {
    pBullet->SetBulletColor(OverrideBulletColor);
    pBullet->SetTrailColor(OverrideTrailColor);
  }
  Transform& t = pBullet->GetTransform();
  Vec2 scale = t.LocalScale();
  // The absolute value drops the flip of an earlier shot: a width of -2 fired with direction 1
  // becomes 2, with -1 it stays -2.
  t.SetLocalScale({std::abs(scale.x) * static_cast<float>(pDirection), scale.y});
  return pBullet;
}

VK_REGISTER_TYPE(VkGun);
