#pragma once
// A fighter's look, assembled from the settings' costume template and a weapon template loaded
// by the resource path of the slot's weapon.
#include <memory>
#include <string>

#include "engine/inspector/MnAttributes.h"
#include "game/core/items/VkCostumeData.h"
#include "game/core/items/VkWeaponData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/SpriteRenderer.h"

class VkCharacter;

// On the root of every weapon template: the weapon's sprite and the two hands.
class VkCustomizedWeapon : public Component {
 public:
  SpriteRenderer* WeaponSprite() const { return _weaponSprite.Get(); }
  SpriteRenderer* RightHand() const { return _rightHand.Get(); }
  SpriteRenderer* LeftHand() const { return _leftHand.Get(); }

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("WeaponSprite", &VkCustomizedWeapon::_weaponSprite);
    f.Field("RightHand", &VkCustomizedWeapon::_rightHand);
    f.Field("LeftHand", &VkCustomizedWeapon::_leftHand);
  }

  Ref<SpriteRenderer> _weaponSprite;
  Ref<SpriteRenderer> _rightHand;
  Ref<SpriteRenderer> _leftHand;
};

class VkCustomizedCharacter : public Component {
 public:
  Transform* CostumeParent() const;
  VkCustomizedWeapon* CustomizedWeapon() const { return _customizedWeapon.Get(); }
  SpriteRenderer* BodySprite() const { return _bodySprite.Get(); }
  // The left leg's sorting order, to layer a carried object over the fighter.
  int SortingOrder() const;

  // Builds the look of a slot: its costume, then its weapon, whose root controllers get the
  // character. Returns the weapon's attack colour.
  Color ApplySkin(VkCharacter* pCharacter, int pIndex, bool pUseSpringLegs, bool pIsInverted);
  // A new costume object under the costume parent (null without a costume template).
  GameObject* CreateSkin(const std::shared_ptr<VkCostumeData>& pCostumeData, bool pUseSpringLegs);
  // A new weapon object under the weapon parent (null when the path names no weapon template).
  GameObject* ApplyWeaponSkin(const VkWeaponData* pWeaponData, bool pIsInverted);
  void ApplyCostumeSkin(const std::shared_ptr<VkCostumeData>& pCostumeData, bool pCheckIsUnlocked, bool pUseSpringLegs);
  void ApplyHandColor(const VkCostumeData* pCostumeData, bool pCheckIsUnlocked);
  // Multiplies the current colours by a tint.
  void ForceCostumeColor(Color pColor);
  void ForceWeaponColor(Color pColor);
  // Removes the newest costume and weapon objects.
  void Clear();

  // The template of a weapon resource path ("Weapons/Blaster"), or null (logged).
  static std::shared_ptr<Template> LoadWeaponTemplate(const std::string& pAssetPath);

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("CostumeParent", &VkCustomizedCharacter::_costumeParent);
    f.Field("LeftLegSprite", &VkCustomizedCharacter::_leftLegSprite);
    f.Field("RightLegSprite", &VkCustomizedCharacter::_rightLegSprite);
    f.Field("LeftSpringLegSprite", &VkCustomizedCharacter::_leftSpringLegSprite);
    f.Field("RightSpringLegSprite", &VkCustomizedCharacter::_rightSpringLegSprite);
    f.Field("WeaponParent", &VkCustomizedCharacter::_weaponParent);
  }

  Ref<GameObject> _costumeParent;
  Ref<SpriteRenderer> _leftLegSprite;
  Ref<SpriteRenderer> _rightLegSprite;
  Ref<SpriteRenderer> _leftSpringLegSprite;
  Ref<SpriteRenderer> _rightSpringLegSprite;
  Ref<GameObject> _weaponParent;

 private:
  static bool ShownLocked(const VkCostumeData* pCostumeData, bool pCheckIsUnlocked);

  std::shared_ptr<VkCostumeData> _costumeData;
  Ref<VkCustomizedWeapon> _customizedWeapon;
  Ref<SpriteRenderer> _bodySprite;
};

// Where costume and weapon templates live, for an editor; no run-time effect.
class VkCostumeAttribute : public MorvinEngine::GenericInspector::MnAssetPathAttribute {
 public:
  VkCostumeAttribute();
};
class VkWeaponAttribute : public MorvinEngine::GenericInspector::MnAssetPathAttribute {
 public:
  VkWeaponAttribute();
};

// Placement of a weapon icon for one character; nothing in the game reads it.
struct VkWeaponIconData {
  Vec2 _position{};
  Vec2 _size{};
  float _rotationZ = 0;
  Vec2 Position() const { return _position; }
  Vec2 Size() const { return _size; }
  float RotationZ() const { return _rotationZ; }
  template <typename F> static void Describe(F& f) {
    f.Field("Position", &VkWeaponIconData::_position);
    f.Field("Size", &VkWeaponIconData::_size);
    f.Field("RotationZ", &VkWeaponIconData::_rotationZ, {-360, 360});
  }
};

struct VkCharacterData {
  VkWeaponIconData _weaponIconData;
  const VkWeaponIconData& WeaponIconData() const { return _weaponIconData; }
  template <typename F> static void Describe(F& f) { f.Field("WeaponIconData", &VkCharacterData::_weaponIconData); }
};
