#pragma once
// Melee weapons: the sword hurts whatever character its hit area touches; the hammer is a sword
// whose sound follows its wielder.
#include <string>

#include "game/core/settings/VkEnums.h"
#include "game/characters/weapons/VkWeapon.h"

class Collider2D;

class VkSword : public VkWeapon {
 public:
  E_DeathType _deathType = E_DeathType::Enemy;
  std::string _opponent;  // passed with every hit

  template <typename F> static void Describe(F& f) {
    VkWeapon::Describe(f);
    f.Field("DeathType", &VkSword::_deathType);
    f.Field("Opponent", &VkSword::_opponent);
  }

  void OnTriggerEnter2D(Collider2D* pCollider) override { Touch(pCollider); }
  void OnTriggerStay2D(Collider2D* pCollider) override { Touch(pCollider); }

  // The character's own hit rule decides whether a held blade hits again.
  void Touch(Collider2D* pCollider);
  virtual void PlayAttaqueSound();
};

class VkHammer : public VkSword {
 public:
  void Start() override;
  void PlayAttaqueSound() override;

 private:
  Ref<GameObject> _parent;  // the sound's holder at start
};
