/*
 * Lets a ghost carry other fighters' bullets and hand them back. Both trigger callbacks lead to
 * HandleTrigger, which passes a touched bullet to AddBullet or returns a touching fighter's
 * bullets. The list of carried bullets and the OnForceDeactivate subscriptions change together: a
 * bullet is subscribed when it joins the list, and a live one is unsubscribed when it leaves.
 * After a removal, RefreshBulletPosition closes the gap in the stack.
 */
#include "game/versus/VkMultiGhost.h"

#include <algorithm>
#include <cmath>

#include "game/characters/VkPlayer.h"
#include "game/characters/weapons/VkPlayerBullet.h"
#include "game/core/services/VkServiceManager.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Collider2D.h"

// The offset is added to the order the sprite already has, so calls add up: with pIndex 2, an
// order of 10 becomes 12, then 14.
void VkMultiGhost::ApplyColor(Color pColor, int pIndex) {
  if (SpriteRenderer* sprite = _renderer.Get()) {
    sprite->SetColor(pColor);
    sprite->SetSortingOrder(sprite->SortingOrder() + pIndex);
  }
  if (ParticleSystem* vfx = _vfx.Get()) vfx->StartColor = pColor;
  for (const Ref<ParticleSystem>& sub : _subVfxs)
    if (ParticleSystem* vfx = sub.Get()) vfx->StartColor = pColor;
}

void VkMultiGhost::HandleTrigger(Collider2D* pCollider) {
  if (!pCollider) return;
  GameObject* other = pCollider->GetGameObject();
  // The collider sits on a child of the bullet, so the component is looked up on the parent. This
  // layer returns even when no bullet is found.
  if (other->layer == _bulletToGrabLayer) {
    Transform* parent = other->GetTransform().Parent();
    if (VkPlayerBullet* bullet = parent ? parent->GetGameObject()->GetComponent<VkPlayerBullet>() : nullptr)
      AddBullet(bullet);
    return;
  }
  VkPlayer* fighter = pCollider->GetComponentInParent<VkPlayer>();
  if (!fighter || fighter == _player.Get()) return;
  bool gaveBack = false;
  // Walking backwards keeps the indices still to visit valid after an erase.
  for (size_t i = _bullets.size(); i-- > 0;) {
    VkPlayerBullet* bullet = _bullets[i].Get();
    VkPlayer* owner = bullet ? bullet->Player() : nullptr;
    if (!owner || owner->PlayerIndex() != fighter->PlayerIndex()) continue;
    // Unsubscribed before the hand-over, so a forced deactivation raised by it cannot change the
    // list in mid-loop.
    bullet->OnForceDeactivate.Remove(this, &VkMultiGhost::HandleForceDeactivate);
    _bullets.erase(_bullets.begin() + static_cast<std::ptrdiff_t>(i));
    bullet->GetBackByPlayer(fighter);
    gaveBack = true;
  }
  if (gaveBack) RefreshBulletPosition();
}

void VkMultiGhost::AddBullet(VkPlayerBullet* pBullet) {
  VkPlayer* self = _player.Get();
  VkPlayer* owner = pBullet ? pBullet->Player() : nullptr;
  if (!pBullet || !self || (owner && owner->PlayerIndex() == self->PlayerIndex())) return;
  // The grab trigger reports a bullet on every frame it stays inside.
  if (std::any_of(_bullets.begin(), _bullets.end(), [&](const Ref<VkPlayerBullet>& b) { return b.Get() == pBullet; }))
    return;
  pBullet->PickUpByGhost(this);
  Transform& t = pBullet->GetTransform();
  float scale = std::abs(t.LocalScale().x);
  GameObject* parent = _bulletParent.Get();
  t.SetParent(parent ? &parent->GetTransform() : &GetTransform(), false);
  // The size is read before the bullet joins: with a height of 0.5 and two bullets carried, the
  // third hangs at 1.
  t.SetLocalPosition(Vec3(0, _bulletHeight * static_cast<float>(_bullets.size()), 0));
  t.SetLocalRotation(0);
  t.SetLocalScale(Vec2(scale, scale));
  pBullet->OnForceDeactivate.Add(this, &VkMultiGhost::HandleForceDeactivate);
  _bullets.emplace_back(pBullet);
  if (!self->IsBot)
    if (VkIAchievements* achievements = VkServiceManager::Instance()->Achievements())
      achievements->IncrementValue(E_Achievements::VersusGhost, 1);
}

void VkMultiGhost::RefreshBulletPosition() {
  int k = 0;
  for (const Ref<VkPlayerBullet>& b : _bullets) {
    VkPlayerBullet* bullet = b.Get();
    if (!bullet || !bullet->GetGameObject()->ActiveSelf()) continue;
    SpriteRenderer* sprite = bullet->BulletRenderer();
    if (!sprite || !sprite->Enabled()) continue;
    // k advances for shown bullets alone, so if the second of three is hidden, the third drops
    // into its place.
    bullet->GetTransform().SetLocalPosition(Vec3(0, _bulletHeight * static_cast<float>(k++), 0));
  }
}

void VkMultiGhost::Clean() {
  bool removed = false;
  for (size_t i = _bullets.size(); i-- > 0;) {
    VkPlayerBullet* bullet = _bullets[i].Get();
    SpriteRenderer* sprite = bullet ? bullet->BulletRenderer() : nullptr;
    if (bullet && bullet->GetGameObject()->ActiveSelf() && sprite && sprite->Enabled()) continue;
    if (bullet) bullet->OnForceDeactivate.Remove(this, &VkMultiGhost::HandleForceDeactivate);
    _bullets.erase(_bullets.begin() + static_cast<std::ptrdiff_t>(i));
    removed = true;
  }
  if (removed) RefreshBulletPosition();
}

void VkMultiGhost::HandleForceDeactivate(VkPlayerBullet* pBullet) {
  Forget(pBullet);
  RefreshBulletPosition();
  if (pBullet) pBullet->DisableSprite();
}

void VkMultiGhost::Forget(VkPlayerBullet* pBullet) {
  if (!pBullet) return;
  pBullet->OnForceDeactivate.Remove(this, &VkMultiGhost::HandleForceDeactivate);
  // References whose bullet no longer exists are swept out in the same pass.
  std::erase_if(_bullets, [&](const Ref<VkPlayerBullet>& b) { return b.Get() == pBullet || !b.Get(); });
}

// The bullets can outlive the ghost, and their event must not keep a handler on a destroyed
// object.
void VkMultiGhost::OnDestroy() {
  for (const Ref<VkPlayerBullet>& b : _bullets)
    if (VkPlayerBullet* bullet = b.Get()) bullet->OnForceDeactivate.Remove(this, &VkMultiGhost::HandleForceDeactivate);
  _bullets.clear();
  Component::OnDestroy();
}

VK_REGISTER_TYPE(VkMultiGhost);
