#pragma once
// A weapon that fires projectiles: plays its sound and launches a bullet, one handed to it or
// one from the pool on its own object.
#include <string>

#include "engine/design/MnPool.h"
#include "game/characters/weapons/VkWeapon.h"

class VkBullet;

class VkGun : public VkWeapon {
 public:
  float BulletSpeed = 1;
  Ref<MorvinEngine::Design::MnPool> Pool;  // the pool on the gun's object, taken at creation
  Color OverrideAttackColor = Color::White();
  Color OverrideBulletColor = Color::White();
  Color OverrideTrailColor = Color::White();
  bool ForceAllOverrides = false;

  template <typename F> static void Describe(F& f) {
    VkWeapon::Describe(f);
    f.Field("BulletSpeed", &VkGun::BulletSpeed, {0, 100});
    f.Field("OverrideAttackColor", &VkGun::OverrideAttackColor);
    f.Field("OverrideBulletColor", &VkGun::OverrideBulletColor);
    f.Field("OverrideTrailColor", &VkGun::OverrideTrailColor);
    f.Field("ForceAllOverrides", &VkGun::ForceAllOverrides);
  }

  void Awake() override;
  void Start() override;

  // Launches pBullet, or one from the pool when none is given. None when the pool has nothing
  // to give (or gives an object without a bullet): the shot only makes its sound.
  VkBullet* Shoot(int pDirection, Vec3 pStart, VkBullet* pBullet, float pDistance);

  virtual int RealDamages() const { return Damages; }
  bool IsShortRange() const { return _isShortRange; }
  void SetIsShortRange(bool pValue) { _isShortRange = pValue; }
  const std::string& Opponent() const { return _opponent; }

 protected:
  virtual void OnLaunchBullet(VkBullet*) {}

 private:
  Vec3 _offset{};
  std::string _opponent;
  bool _isShortRange = false;
};
