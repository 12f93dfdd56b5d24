#pragma once
// The versus gun: harmless shots on demand, a physics layer for its bullets' hit trigger, a look
// and a sound by gun type, and the list of its bullets in play so that a dead owner's can go.
#include <memory>
#include <optional>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "game/characters/weapons/VkGun.h"
#include "game/core/settings/VkEnums.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/SpriteRenderer.h"

class VkPlayerBullet;
class VkPooledFx;

class VkMultiplayerGun : public VkGun {
 public:
  Ref<SpriteRenderer> _gunRenderer;
  std::vector<std::shared_ptr<::Sprite>> _gunSprites;
  std::vector<std::shared_ptr<AudioClip>> _gunSounds;
  std::vector<std::shared_ptr<::Sprite>> _shortGunSprites;
  float _deactivationDelay = 0;

  template <typename F> static void Describe(F& f) {
    VkGun::Describe(f);
    f.Field("GunRenderer", &VkMultiplayerGun::_gunRenderer);
    f.Field("GunSprites", &VkMultiplayerGun::_gunSprites);
    f.Field("GunSounds", &VkMultiplayerGun::_gunSounds);
    f.Field("ShortGunSprites", &VkMultiplayerGun::_shortGunSprites);
    f.Field("DeactivationDelay", &VkMultiplayerGun::_deactivationDelay, {0, 60});
  }

  void OnDestroy() override;

  int RealDamages() const override;
  // -1 until a mode tags the gun: its bullets keep their own layer.
  int BulletLayer() const { return _bulletLayer; }
  // A layer outside 0..31 is refused with a warning.
  void SetBulletLayer(int pLayer);
  bool IsHarmless() const { return _useHarmlessSprite; }
  void SetIsHarmless(bool pValue) { _useHarmlessSprite = pValue; }
  bool IsDeactivating() const { return _isDeactivating; }
  const std::vector<Ref<VkPlayerBullet>>& PlayerBullets() const { return _playerBullets; }

  void RegisterVfx(VkPooledFx* pFx);
  // A missing table entry leaves the sprite or the sound as it is.
  void SetGunType(E_GunType pType);
  // The owner died: after DrawDelta its bullets in play go, and those still showing after the
  // deactivation delay vanish with a lose effect. Runs on pCaller (the round controller).
  void DeactivateBullets(Component* pCaller);

 protected:
  void OnLaunchBullet(VkBullet* pBullet) override;

 private:
  void HandleGotBulletBack(VkPlayerBullet* pBullet);
  Routine DeactivateBulletsAsync();

  int _bulletLayer = -1;
  bool _useHarmlessSprite = false;
  bool _isDeactivating = false;
  Ref<VkPooledFx> _overrideImpactVfx;
  std::vector<Ref<VkPlayerBullet>> _playerBullets;
  std::optional<MorvinEngine::Design::MnCoroutine> _deactivateRoutine;
};
