#pragma once
// A round blast that grows on the spot and hurts each player it reaches, through invincibility,
// with its own death type. A player still blinking when the blast reaches it is hit as soon as
// it can be, while it stays in the blast.
#include <optional>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "game/characters/weapons/VkBlastBullet.h"

class VkPlayer;

class VkMultiExplosion : public VkBlastBullet {
 public:
  bool _forceExplosion = false;  // reaches players still blinking
  E_DeathType _deathType = E_DeathType::Mine;
  bool _rememberCharacters = true;  // each player is hit at most once per explosion

  template <typename F> static void Describe(F& f) {
    VkBlastBullet::Describe(f);
    f.Field("ForceExplosion", &VkMultiExplosion::_forceExplosion);
    f.Field("DeathType", &VkMultiExplosion::_deathType);
    f.Field("RememberCharacters", &VkMultiExplosion::_rememberCharacters);
  }

  E_DeathType DeathType() const override { return _deathType; }
  void Awake() override;
  void OnDisable() override;
  void OnTriggerEnter2D(Collider2D* pCollider) override;
  void OnTriggerExit2D(Collider2D* pCollider) override;

  // The caller activates the explosion first.
  void Explode(Vec3 pPosition);
  void TouchCharacter(VkCharacter* pCharacter) override;

  // Slots hit by the current explosion.
  const std::vector<int>& ExplodedCharacters() const { return _explodedCharacters; }
  bool IsExploding() const { return _updateCoroutine.IsRunning(); }

 private:
  struct Inside {
    Ref<VkPlayer> player;
    int contacts = 0;
  };
  bool HasHit(int pSlot) const;
  // Each frame of the blast: players inside that it could not reach yet are tried again.
  void OnBlastFrame() override;

  MorvinEngine::Design::MnCoroutine _updateCoroutine{this};
  std::vector<int> _explodedCharacters;
  std::vector<Inside> _inside;
  std::vector<Ref<VkPlayer>> _retry;
};
