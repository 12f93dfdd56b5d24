/*
 * Takes a chicken through one fall. Init puts it over its lane and leaves it inactive;
 * LaunchChicken wakes it and starts the routine that shows the shadow and the alert, waits, then
 * lowers it frame by frame. A contact or the fall limit ends in Explode, which tells the
 * listeners, plays the effects, stops the routine and deactivates the object. A launch does not
 * reset the height, so Init has to place the chicken before it falls again.
 */
#include "game/levels/VkChicken.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/characters/VkCharacter.h"
#include "game/core/audio/VkSfxManager.h"
#include "game/core/fx/VkFxManager.h"
#include "game/core/fx/VkPooledFx.h"
#include "game/core/settings/VkSettings.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"

Event<> VkChicken::OnChickenExplode;

void VkChicken::Awake() {
  GetGameObject()->GetComponentsInChildren<SpriteRenderer>(_sprites, true);
  _spritesFound = true;
}

void VkChicken::Init(E_StartPosition pSide, E_ChickenType pLane, int& pSortingIndex) {
  Transform& t = GetTransform();
  Vec2 scale = t.LocalScale();
  // The absolute value makes the result independent of an earlier flip, so a second Init for the
  // same side does not turn it back.
  scale.x = pSide == E_StartPosition::Right ? -std::fabs(scale.x) : std::fabs(scale.x);
  t.SetLocalScale(scale);
  t.SetPosition(_startPosition + Vec3(static_cast<float>(pLane) * OFFSET, 0, 0));
  // Covers an Init that comes before Awake, as on an object not yet active.
  if (!_spritesFound) {
    GetGameObject()->GetComponentsInChildren<SpriteRenderer>(_sprites, true);
    _spritesFound = true;
  }
  int highest = 0;
  for (SpriteRenderer* s : _sprites) {
    s->SetSortingOrder(s->SortingOrder() + pSortingIndex);
    highest = std::max(highest, s->SortingOrder());
  }
  // The next chicken is drawn above this one: sprites at 0 and 2 with an index of 5 move to 5 and
  // 7, and the index leaves as 8.
  pSortingIndex = std::max(1, highest + 1);
  GetGameObject()->SetActive(false);
}

void VkChicken::LaunchChicken(float pDelay) {
  // Hidden until the routine places it, so no shadow shows during the launch delay.
  if (GameObject* shadow = _shadow.Get()) shadow->SetActive(false);
  GetGameObject()->SetActive(true);
  _routine.Start(AlertAndFallAsync(pDelay));
}

Routine VkChicken::AlertAndFallAsync(float pDelay) {
  if (pDelay > 0) co_await WaitForSeconds(pDelay);
  Transform& t = GetTransform();
  float top = t.Position().y;
  Transform* shadow = _shadow ? &_shadow->GetTransform() : nullptr;
  // Read before the scale is overwritten below: the shadow shrinks back to this size as the
  // chicken nears height 0.
  float s0 = shadow ? shadow->LocalScale().x : 0;
  if (shadow) {
    shadow->SetLocalScale({_maxScale, _maxScale});
    shadow->SetPosition(Vec3(t.Position().x, SHADOW_HEIGHT, t.Position().z));
    shadow->GetGameObject()->SetActive(true);
  }
  Vec3 ground(t.Position().x, 0, t.Position().z);
  if (VkFxManager* fx = VkFxManager::Instance())
    if (VkPooledFx* alert = VkFxManager::Spawn(fx->ChickenAlertFxs, ground)) alert->Play();
  if (VkSfxManager* sfx = VkSfxManager::Instance()) VkSfxManager::PlayFrom(sfx->ChickenApparitionSfx, ground);
  VkSettings* settings = VkSettings::Instance();
  co_await WaitForSeconds(settings ? settings->ChickenAlertDelay : 1.0f);
  while (true) {
    // The shadow is a child: placing it leaves the chicken where it is.
    Vec3 at = t.Position();
    // Looked up again each frame, as the shadow may have been destroyed since the last one.
    if ((shadow = _shadow ? &_shadow->GetTransform() : nullptr)) {
      // From a top of 8, a chicken at 4 gives 0.5, so a shadow going from 3 down to 1 is at 2. A
      // top of 0 would divide by zero.
      float k = top != 0 ? std::clamp(at.y / top, 0.0f, 1.0f) : 0.0f;
      float s = s0 + (_maxScale - s0) * k;
      shadow->SetLocalScale({s, s});
      // The shadow stays on the ground under the falling chicken.
      shadow->SetPosition(Vec3(at.x, SHADOW_HEIGHT, at.z));
    }
    t.SetPosition(at + Vec3(0, -_speed * Time::DeltaTime(), 0));
    if (t.Position().y < FALL_LIMIT) {
      // Explode stops this very routine, so nothing may follow it but the return.
      Explode(nullptr);
      co_return;
    }
    co_await NextFrame();
  }
}

void VkChicken::Contact(Collider2D* pCollider) {
  // Enter and stay contacts both come here; once a burst has made the chicken inactive, further
  // contacts are ignored and it bursts once.
  if (!pCollider || !GetGameObject()->ActiveInHierarchy()) return;
  VkSettings* settings = VkSettings::Instance();
  GameObject* other = pCollider->GetGameObject();
  // Other objects count as ground only when they sit at height 0 or below, so the chicken falls
  // past raised ones.
  if (settings && LayerMask::Contains(settings->CharacterLayerMask, other->layer)) Touch(pCollider);
  else if (other->GetTransform().Position().y <= 0) Explode(nullptr);
}

void VkChicken::Touch(Collider2D* pCollider) {
  VkCharacter* character = pCollider->GetComponentInParent<VkCharacter>();
  if (!character) return;
  TouchCharacter(character);
  Explode(&pCollider->GetTransform());
}

void VkChicken::TouchCharacter(VkCharacter* pCharacter) {
  // The hit is skipped for a character already marked with this death, but Touch still bursts the
  // chicken.
  if (pCharacter->DeathType() == E_DeathType::Chicken) return;
  if (pCharacter->CanBeTouched()) SpawnAttackFx(pCharacter);
  pCharacter->Touch(nullptr, 1, false, E_DeathType::Chicken, std::string());
}

void VkChicken::SpawnAttackFx(VkCharacter* pCharacter) {
  VkFxManager* manager = VkFxManager::Instance();
  VkPooledFx* fx = manager ? VkFxManager::Spawn(manager->CqcFxs, pCharacter->GetTransform().Position()) : nullptr;
  if (!fx) return;
  fx->ApplyColor(_attackColor);
  Transform& ft = fx->GetTransform();
  Vec2 scale = ft.LocalScale();
  scale.x = GetTransform().LossyScale().x < 0 ? -std::fabs(scale.x) : std::fabs(scale.x);
  ft.SetLocalScale(scale);
  fx->Play();
}

void VkChicken::Explode(Transform* pPlayer) {
  if (OnChickenExplode) OnChickenExplode.Invoke();
  if (OnExplode) OnExplode.Invoke(this);
  Vec3 p = GetTransform().Position();
  if (VkFxManager* manager = VkFxManager::Instance()) {
    // On a character the burst shows at the height of the collider that was hit, otherwise at
    // height 0.
    VkPooledFx* fx = pPlayer ? VkFxManager::Spawn(manager->ChickenExplosionFxs, Vec3(p.x, pPlayer->Position().y, p.z))
                             : VkFxManager::Spawn(manager->ChickenGroundExplosionFxs, Vec3(p.x, 0, p.z));
    if (fx) fx->Play();
  }
  if (VkSfxManager* sfx = VkSfxManager::Instance()) VkSfxManager::PlayFrom(sfx->ChickenSfx, p);
  _routine.Stop();
  GetGameObject()->SetActive(false);
}

VK_REGISTER_TYPE(VkChicken);
