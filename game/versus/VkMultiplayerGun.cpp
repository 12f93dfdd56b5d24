/*
 * Tracks the player bullets a gun has in flight and removes them when its owner dies.
 * OnLaunchBullet prepares a bullet, subscribes to its return and lists it; HandleGotBulletBack
 * undoes the last two. DeactivateBullets sets a flag that freezes the list against returning
 * bullets, then a coroutine walks it twice, with a wait before each pass. OnDestroy drops the
 * remaining subscriptions, so that no listed bullet calls a destroyed gun.
 */
#include "game/versus/VkMultiplayerGun.h"

#include <algorithm>
#include <string>

#include "game/characters/weapons/VkPlayerBullet.h"
#include "game/core/fx/VkPooledFx.h"
#include "game/core/settings/VkSettings.h"
#include "game/versus/VkMultiHelper.h"
#include "platform/core/Log.h"

namespace {
constexpr int kLayerCount = 32;
bool IsLayer(int pLayer) { return pLayer >= 0 && pLayer < kLayerCount; }

template <typename T> const T* Entry(const std::vector<T>& pTable, E_GunType pType) {
  // A negative value turns into a huge index, so the one comparison covers both ends.
  auto i = static_cast<size_t>(pType);
  return i < pTable.size() ? &pTable[i] : nullptr;
}
}  // namespace

void VkMultiplayerGun::OnDestroy() {
  for (auto& ref : _playerBullets)
    if (VkPlayerBullet* bullet = ref.Get()) bullet->OnGotBack.Remove(this, &VkMultiplayerGun::HandleGotBulletBack);
  _playerBullets.clear();
}

int VkMultiplayerGun::RealDamages() const { return _useHarmlessSprite ? 0 : Damages; }

void VkMultiplayerGun::SetBulletLayer(int pLayer) {
  if (!IsLayer(pLayer)) {
    Log::Warning("VkMultiplayerGun: " + GetGameObject()->name + " refuses bullet layer " + std::to_string(pLayer));
    return;
  }
  _bulletLayer = pLayer;
}

void VkMultiplayerGun::RegisterVfx(VkPooledFx* pFx) { _overrideImpactVfx = Ref<VkPooledFx>(pFx); }

void VkMultiplayerGun::OnLaunchBullet(VkBullet* pBullet) {
  auto* bullet = dynamic_cast<VkPlayerBullet*>(pBullet);
  if (!bullet) return;
  if (BoxCollider2D* hit = bullet->EnemyCollider(); hit && IsLayer(_bulletLayer))
    hit->GetGameObject()->layer = _bulletLayer;
  // Passing null for a harmful shot clears an effect left from an earlier harmless launch of the
  // same bullet.
  bullet->SetOverrideImpactVfx(_useHarmlessSprite ? _overrideImpactVfx.Get() : nullptr);
  // Hidden in the hand of an invisible fighter, it shows once it flies.
  if (SpriteRenderer* sprite = bullet->BulletSprite()) sprite->SetEnabled(true);
  // Removing first keeps a single subscription when the same bullet is launched again.
  bullet->OnGotBack.Remove(this, &VkMultiplayerGun::HandleGotBulletBack);
  bullet->OnGotBack.Add(this, &VkMultiplayerGun::HandleGotBulletBack);
  if (std::none_of(_playerBullets.begin(), _playerBullets.end(), [&](auto& r) { return r.Get() == bullet; }))
    _playerBullets.emplace_back(bullet);
}

void VkMultiplayerGun::HandleGotBulletBack(VkPlayerBullet* pBullet) {
  if (!pBullet) return;
  pBullet->OnGotBack.Remove(this, &VkMultiplayerGun::HandleGotBulletBack);
  // DeactivateBulletsAsync walks the list and needs it again after its delay, so a returning
  // bullet must not be erased meanwhile.
  if (_isDeactivating) return;
  std::erase_if(_playerBullets, [&](auto& r) { return !r.Get() || r.Get() == pBullet; });
}

void VkMultiplayerGun::DeactivateBullets(Component* pCaller) {
  _isDeactivating = true;
  if (!pCaller) pCaller = this;
  _deactivateRoutine.emplace(pCaller);
  _deactivateRoutine->Start(DeactivateBulletsAsync());
}

Routine VkMultiplayerGun::DeactivateBulletsAsync() {
  VkSettings* settings = VkSettings::Instance();
  co_await WaitForSeconds(settings ? settings->DrawDelta : 0);
  for (auto& ref : _playerBullets)
    if (VkPlayerBullet* bullet = ref.Get()) bullet->ForceDeactivate();
  co_await WaitForSeconds(_deactivationDelay);
  // Looked up again, since a bullet may have gone during the wait; the effect appears only where
  // DisableSprite returns true.
  for (auto& ref : _playerBullets)
    if (VkPlayerBullet* bullet = ref.Get(); bullet && bullet->DisableSprite())
      VkMultiHelper::SpawnLoseFx(bullet->GetTransform().Position());
}

void VkMultiplayerGun::SetGunType(E_GunType pType) {
  // Sprite and sound are looked up separately, so a missing one does not hold back the other.
  const auto* sprite = Entry(IsShortRange() ? _shortGunSprites : _gunSprites, pType);
  if (SpriteRenderer* renderer = _gunRenderer.Get(); renderer && sprite) renderer->SetSprite(*sprite);
  if (AudioSource* source = _audioSource.Get()) {
    if (const auto* clip = Entry(_gunSounds, pType)) source->SetClip(*clip);
  }
}

VK_REGISTER_TYPE(VkMultiplayerGun);
