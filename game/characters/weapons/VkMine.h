#pragma once
// A projectile that does not fly: it sits pulsing with its blast radius shown and explodes when
// its fuse runs out or as soon as something that is not a wall touches it.
#include <optional>

#include "engine/animation/MnPulseUI.h"
#include "engine/design/MnCoroutine.h"
#include "game/characters/weapons/VkBlastBullet.h"
#include "platform/core/Event.h"

class VkMine : public VkBlastBullet {
 public:
  Ref<GameObject> _mineSprite;  // the body, hidden when it explodes
  float _percentageGrow = 100;
  float _growDuration = 1;
  float _waitDuration = 1;
  float _shrinkDuration = 1;
  float _frequency = 1;
  Ref<ParticleSystem> _radiusFx;
  float _lifeTime = 0;  // the fuse
  Ref<MorvinEngine::UI::MnPulseUI> _pulsedMine;
  Ref<SpriteRenderer> _shadow;

  template <typename F> static void Describe(F& f) {
    VkBlastBullet::Describe(f);
    f.Field("MineSprite", &VkMine::_mineSprite);
    f.Field("PercentageGrow", &VkMine::_percentageGrow, {0, 1000});
    f.Field("GrowDuration", &VkMine::_growDuration, {0, 60});
    f.Field("WaitDuration", &VkMine::_waitDuration, {0, 60});
    f.Field("ShrinkDuration", &VkMine::_shrinkDuration, {0, 60});
    f.Field("Frequency", &VkMine::_frequency, {0, 60});
    f.Field("RadiusFx", &VkMine::_radiusFx);
    f.Field("LifeTime", &VkMine::_lifeTime, {0, 600});
    f.Field("PulsedMine", &VkMine::_pulsedMine);
    f.Field("Shadow", &VkMine::_shadow);
  }

  // A mine that left the flight on touch would go back to its pool before it could explode. Its
  // blast takes no time unless authored.
  VkMine() {
    _returnToPoolOnTouch = false;
    _explosionDuration = 0;
    _explosionStayDuration = 0;
  }

  // Raised each time the mine goes back to its pool.
  Event<>& OnReturnToPool() { return _onReturnToPool; }

  E_DeathType DeathType() const override { return E_DeathType::Mine; }
  void Awake() override;
  void Launch(VkCharacter* pCharacter, Color pAttackColor, int pDamages, float pSpeed, int pDirection, Vec3 pStart,
              const std::string& pOpponent, float pDistance) override;
  void ReturnToPool() override;
  // Hurts its owner too.
  bool CanTouch(VkCharacter* pCharacter) override;
  void OnTriggerEnter2D(Collider2D* pCollider) override;
  // Drops at its owner's hand: the owner sets it off only once it has stepped off it.
  void OnTriggerExit2D(Collider2D* pCollider) override;

  void Explode();
  bool HasExploded() const { return _hasExplode; }

 private:
  Routine Pulse();
  Routine WaitForExplosion();
  Routine UpdateExplosion();
  void SetBodyScale(Vec3 pScale);

  bool OverlapsOwner() const;
  bool IsOwnerStillOnIt(Collider2D* pCollider, bool pEntering);

  bool _hasExplode = false;
  int _ownerContacts = 0;  // owner colliders on the armed mine since the drop
  bool _ownerHasLeft = false;
  MorvinEngine::Design::MnCoroutine _updateCoroutine{this};
  Vec3 _from{};
  Vec3 _to{};
  Event<> _onReturnToPool;
};
