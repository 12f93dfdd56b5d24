#pragma once
// A round blast that grows on the spot and hurts each player it reaches, through invincibility,
// with its own death type. A player still blinking when the blast reaches it is hit as soon as
// it can be, while it stays in the blast.
#include <optional>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "game/characters/weapons/VkBullet.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"

class VkPlayer;

class VkMultiExplosion : public VkBullet {
 public:
  float _explosionDuration = 0.2f;
  float _explosionStayDuration = 0.3f;
  float _startRange = 1;
  float _range = 1;
  Ref<SpriteRenderer> _explosionSprite;
  Ref<Collider2D> _explosionCollider;
  Ref<Collider2D> _playerExplosionCollider;
  Ref<AudioSource> _sfx;
  Ref<ParticleSystem> _fx;
  bool _forceExplosion = false;  // reaches players still blinking
  E_DeathType _deathType = E_DeathType::Mine;
  bool _rememberCharacters = true;  // each player is hit at most once per explosion

  template <typename F> static void Describe(F& f) {
    VkBullet::Describe(f);
    f.Field("ExplosionDuration", &VkMultiExplosion::_explosionDuration);
    f.Field("ExplosionStayDuration", &VkMultiExplosion::_explosionStayDuration);
    f.Field("StartRange", &VkMultiExplosion::_startRange);
    f.Field("Range", &VkMultiExplosion::_range);
    f.Field("ExplosionSprite", &VkMultiExplosion::_explosionSprite);
    f.Field("ExplosionCollider", &VkMultiExplosion::_explosionCollider);
    f.Field("PlayerExplosionCollider", &VkMultiExplosion::_playerExplosionCollider);
    f.Field("Sfx", &VkMultiExplosion::_sfx);
    f.Field("Fx", &VkMultiExplosion::_fx);
    f.Field("ForceExplosion", &VkMultiExplosion::_forceExplosion);
    f.Field("DeathType", &VkMultiExplosion::_deathType);
    f.Field("RememberCharacters", &VkMultiExplosion::_rememberCharacters);
  }

  E_DeathType DeathType() const override { return _deathType; }
  void Awake() override;
  void FixedUpdate() override {}
  void OnDisable() override;
  void OnTriggerEnter2D(Collider2D* pCollider) override;
  void OnTriggerExit2D(Collider2D* pCollider) override;

  // The caller activates the explosion first.
  void Explode(Vec3 pPosition);
  void TouchCharacter(VkCharacter* pCharacter) override;

  // Slots hit by the current explosion.
  const std::vector<int>& ExplodedCharacters() const { return _explodedCharacters; }
  bool IsExploding() const { return _updateCoroutine && _updateCoroutine->IsRunning(); }

 private:
  struct Inside {
    Ref<VkPlayer> player;
    int contacts = 0;
  };
  Routine UpdateExplosion();
  void SetColliders(bool pOn);
  bool HasHit(int pSlot) const;
  // Players in the blast that it could not reach yet.
  void RetryPlayersInside();

  std::optional<MorvinEngine::Design::MnCoroutine> _updateCoroutine;
  std::vector<int> _explodedCharacters;
  std::vector<Inside> _inside;
  std::vector<Ref<VkPlayer>> _retry;
};
