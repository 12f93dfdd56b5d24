#pragma once
// The body of a dead fighter come back as a ghost: translucent in the fighter's colour, it grabs
// the other fighters' spent bullets on touch and carries them stacked until their owner touches
// it and takes them back.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

class VkPlayer;
class VkPlayerBullet;

class VkMultiGhost : public Component {
 public:
  Ref<VkPlayer> _player;
  Ref<SpriteRenderer> _renderer;
  Ref<ParticleSystem> _vfx;
  std::vector<Ref<ParticleSystem>> _subVfxs;
  int _bulletToGrabLayer = 0;
  Ref<GameObject> _bulletParent;  // where carried bullets hang
  float _bulletHeight = 0;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Player", &VkMultiGhost::_player);
    f.Field("Renderer", &VkMultiGhost::_renderer);
    f.Field("Vfx", &VkMultiGhost::_vfx);
    f.Field("SubVfxs", &VkMultiGhost::_subVfxs);
    f.Field("BulletToGrabLayer", &VkMultiGhost::_bulletToGrabLayer, {0, 31});
    f.Field("BulletParent", &VkMultiGhost::_bulletParent);
    f.Field("BulletHeight", &VkMultiGhost::_bulletHeight, {0, 5});
  }

  // The sprite and every particle effect take the colour; the sprite is drawn pIndex higher.
  void ApplyColor(Color pColor, int pIndex);
  VkPlayer* Player() const { return _player.Get(); }
  const std::vector<Ref<VkPlayerBullet>>& Bullets() const { return _bullets; }

  // A bullet of the ghost's own slot, or one already carried, is ignored.
  void AddBullet(VkPlayerBullet* pBullet);
  // Restacks the carried bullets still shown.
  void RefreshBulletPosition();
  // Drops the carried bullets that are gone (inactive or hidden).
  void Clean();
  void HandleForceDeactivate(VkPlayerBullet* pBullet);

  void OnTriggerEnter2D(Collider2D* pCollider) override { HandleTrigger(pCollider); }
  void OnTriggerStay2D(Collider2D* pCollider) override { HandleTrigger(pCollider); }
  void OnDestroy() override;

 private:
  void HandleTrigger(Collider2D* pCollider);
  void Forget(VkPlayerBullet* pBullet);

  std::vector<Ref<VkPlayerBullet>> _bullets;
};
