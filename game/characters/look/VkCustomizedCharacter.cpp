/*
 * Builds a fighter's look from two instantiated templates and colours the pieces. ApplySkin drives
 * it from the game manager's slot data: CreateSkin places the costume and finds its body sprite,
 * then ApplyWeaponSkin places the weapon and finds its hands. The hands belong to the weapon
 * object but take their colours from the costume, so the costume is remembered in _costumeData and
 * both paths end in ApplyHandColor. Skin calls set colours outright while the Force methods
 * multiply what is there, so a tint has to come after the skin it should change.
 */
#include "game/characters/look/VkCustomizedCharacter.h"

#include "game/characters/VkCharacter.h"
#include "game/characters/VkCharacterController.h"
#include "game/core/settings/VkConstants.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/settings/VkSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"

namespace {
// Weapon resource paths ("Weapons/Blaster") are template files under this folder.
constexpr const char* WEAPON_TEMPLATES_ROOT = "templates/";

// Multiplies into the present colour, so repeated calls compound: a 0.5 grey applied twice to
// white leaves 0.25.
void Tint(SpriteRenderer* pRenderer, Color pColor) {
  if (pRenderer) pRenderer->SetColor(pRenderer->Color() * pColor);
}

void Paint(SpriteRenderer* pRenderer, Color pColor) {
  if (pRenderer) pRenderer->SetColor(pColor);
}

// Overwrites the local pose that the template's root brought along, so the parent alone decides
// where the piece sits, how it is turned and how large it is.
void AttachAtOrigin(GameObject* pObject, GameObject* pParent) {
  Transform& t = pObject->GetTransform();
  t.SetParent(pParent ? &pParent->GetTransform() : nullptr, false);
  t.SetLocalPosition({0, 0, 0});
  t.SetLocalRotation(0);
  t.SetLocalScale({1, 1});
}
}  // namespace

Transform* VkCustomizedCharacter::CostumeParent() const {
  GameObject* g = _costumeParent.Get();
  return g ? &g->GetTransform() : nullptr;
}

// Reads the ordinary left leg even while the spring legs are in use, and gives 0 without that
// sprite.
int VkCustomizedCharacter::SortingOrder() const {
  SpriteRenderer* leg = _leftLegSprite.Get();
  return leg ? leg->SortingOrder() : 0;
}

// With the check off, a costume is shown in its colours whatever its lock state. The costume must
// not be null when the check is on.
bool VkCustomizedCharacter::ShownLocked(const VkCostumeData* pCostumeData, bool pCheckIsUnlocked) {
  return pCheckIsUnlocked && !pCostumeData->IsUnlocked();
}

Color VkCustomizedCharacter::ApplySkin(VkCharacter* pCharacter, int pIndex, bool pUseSpringLegs, bool pIsInverted) {
  VkGameManager* gm = VkGameManager::Instance();
  // The slot indexes both lists, so it has to lie inside each of them; the casts to size_t below
  // also rely on it not being negative.
  if (pIndex < 0 || pIndex >= static_cast<int>(gm->PlayerData.size()) ||
      pIndex >= static_cast<int>(gm->WeaponData.size())) {
    Log::Error("VkCustomizedCharacter::ApplySkin: no player slot " + std::to_string(pIndex));
    return Color::White();
  }
  const std::shared_ptr<VkCostumeData>& costume = gm->PlayerData[static_cast<size_t>(pIndex)].CostumeData;
  // The costume goes before the weapon so that _costumeData already holds this slot's costume when
  // ApplyWeaponSkin colours the hands.
  if (costume) CreateSkin(costume, pUseSpringLegs);
  else Log::Error("VkCustomizedCharacter::ApplySkin: slot " + std::to_string(pIndex) + " has no costume");

  const VkWeaponData* weapon = gm->WeaponData[static_cast<size_t>(pIndex)].get();
  if (!weapon) return Color::White();
  // A weapon that could not be built has no controllers to bind to the character.
  if (GameObject* w = ApplyWeaponSkin(weapon, pIsInverted)) {
    std::vector<VkCharacterController*> controllers;
    w->GetComponents(controllers);
    for (VkCharacterController* c : controllers) c->Init(pCharacter);
  }
  // The colour comes from the weapon's data, so the caller gets it even when no weapon object
  // could be built.
  return weapon->AttackColor();
}

GameObject* VkCustomizedCharacter::CreateSkin(const std::shared_ptr<VkCostumeData>& pCostumeData, bool pUseSpringLegs) {
  // Stored ahead of the template check: even if no costume object can be made, a weapon built
  // later still gets this costume's hand colours.
  _costumeData = pCostumeData;
  VkSettings* settings = VkSettings::Instance();
  if (!settings || !settings->CostumePrefab) {
    Log::Error("VkCustomizedCharacter::CreateSkin: the settings have no costume template");
    return nullptr;
  }
  GameObject* costume = Instantiate(*settings->CostumePrefab);
  if (!costume) return nullptr;
  // The first sprite renderer the search finds is taken as the body. It has to be known before
  // ApplyCostumeSkin, which puts the costume's sprite and colour on _bodySprite.
  _bodySprite = Ref<SpriteRenderer>(costume->GetComponentInChildren<SpriteRenderer>(true));
  AttachAtOrigin(costume, _costumeParent.Get());
  if (pCostumeData) ApplyCostumeSkin(pCostumeData, true, pUseSpringLegs);
  return costume;
}

std::shared_ptr<Template> VkCustomizedCharacter::LoadWeaponTemplate(const std::string& pAssetPath) {
  if (pAssetPath.empty()) {
    Log::Error("VkCustomizedCharacter: a weapon has no template path");
    return nullptr;
  }
  // "Weapons/Blaster" becomes "templates/Weapons/Blaster.json".
  auto t = Resources::Load<Template>(std::string(WEAPON_TEMPLATES_ROOT) + pAssetPath + ".json");
  if (!t) Log::Error("VkCustomizedCharacter: no weapon template at \"" + pAssetPath + "\"");
  return t;
}

GameObject* VkCustomizedCharacter::ApplyWeaponSkin(const VkWeaponData* pWeaponData, bool pIsInverted) {
  if (!pWeaponData) return nullptr;
  auto t = LoadWeaponTemplate(pIsInverted ? pWeaponData->InvertedAssetPath() : pWeaponData->AssetPath());
  if (!t) return nullptr;
  GameObject* weapon = Instantiate(*t);
  if (!weapon) return nullptr;
  VkCustomizedWeapon* parts = weapon->GetComponent<VkCustomizedWeapon>();
  if (!parts) Log::Error("VkCustomizedCharacter: the weapon template " + t->Path() + " has no VkCustomizedWeapon");
  // Assigned even when parts is null, so that the hand and tint methods stop acting on the
  // previous weapon.
  _customizedWeapon = Ref<VkCustomizedWeapon>(parts);
  AttachAtOrigin(weapon, _weaponParent.Get());
  if (parts) Paint(parts->WeaponSprite(), Color::White());
  // Uses the costume remembered from an earlier call. If there is none yet, nothing is painted
  // here and the next ApplyCostumeSkin colours these hands.
  ApplyHandColor(_costumeData.get(), true);
  return weapon;
}

// Redresses the objects that already exist and creates none, so it can switch costumes on a built
// fighter. A locked costume keeps its own sprite but has its body, legs and hands painted black.
void VkCustomizedCharacter::ApplyCostumeSkin(const std::shared_ptr<VkCostumeData>& pCostumeData, bool pCheckIsUnlocked,
                                             bool pUseSpringLegs) {
  if (!pCostumeData) return;
  _costumeData = pCostumeData;
  if (SpriteRenderer* body = _bodySprite.Get()) body->SetSprite(pCostumeData->Sprite());
  bool locked = ShownLocked(pCostumeData.get(), pCheckIsUnlocked);
  SpriteRenderer* left = (pUseSpringLegs ? _leftSpringLegSprite : _leftLegSprite).Get();
  SpriteRenderer* right = (pUseSpringLegs ? _rightSpringLegSprite : _rightLegSprite).Get();
  Paint(left, locked ? Color::Black() : pCostumeData->DarkLegColor());
  Paint(right, locked ? Color::Black() : pCostumeData->LightLegColor());
  Paint(_bodySprite.Get(), locked ? Color::Black() : Color::White());
  // The switch goes one way: asking for spring legs shows them and hides the ordinary pair, while
  // false leaves the active state of both pairs as it was.
  if (pUseSpringLegs) {
    for (auto* r : {_leftSpringLegSprite.Get(), _rightSpringLegSprite.Get()})
      if (r) r->GetGameObject()->SetActive(true);
    for (auto* r : {_leftLegSprite.Get(), _rightLegSprite.Get()})
      if (r) r->GetGameObject()->SetActive(false);
  }
  ApplyHandColor(pCostumeData.get(), pCheckIsUnlocked);
}

void VkCustomizedCharacter::ApplyHandColor(const VkCostumeData* pCostumeData, bool pCheckIsUnlocked) {
  VkCustomizedWeapon* weapon = _customizedWeapon.Get();
  if (!pCostumeData || !weapon) return;
  bool locked = ShownLocked(pCostumeData, pCheckIsUnlocked);
  Paint(weapon->RightHand(), locked ? Color::Black() : pCostumeData->RightHandColor());
  Paint(weapon->LeftHand(), locked ? Color::Black() : pCostumeData->LeftHandColor());
}

// The hands are tinted along with the costume and not with the weapon, matching where their
// colours come from. Parts painted black for a locked costume stay black, since a product with
// zero is zero.
void VkCustomizedCharacter::ForceCostumeColor(Color pColor) {
  if (VkCustomizedWeapon* weapon = _customizedWeapon.Get()) {
    Tint(weapon->RightHand(), pColor);
    Tint(weapon->LeftHand(), pColor);
  }
  Tint(_leftLegSprite.Get(), pColor);
  Tint(_rightLegSprite.Get(), pColor);
  Tint(_bodySprite.Get(), pColor);
}

void VkCustomizedCharacter::ForceWeaponColor(Color pColor) {
  if (VkCustomizedWeapon* weapon = _customizedWeapon.Get()) Tint(weapon->WeaponSprite(), pColor);
}

// Takes just the last child under each parent, so with three costumes stacked there, one call
// leaves two. A missing or empty parent is skipped.
void VkCustomizedCharacter::Clear() {
  for (GameObject* parent : {_costumeParent.Get(), _weaponParent.Get()}) {
    if (!parent) continue;
    Transform& t = parent->GetTransform();
    if (t.ChildCount() > 0) Destroy(t.GetChild(t.ChildCount() - 1)->GetGameObject());
  }
}

using MorvinEngine::IO::E_FilterType;
using MorvinEngine::IO::E_PathType;
using MorvinEngine::IO::MnPath;

VkCostumeAttribute::VkCostumeAttribute()
    : MnAssetPathAttribute(
          MnPath::Combine(std::string(MnPath::PATH_RESOURCES), std::string(VkConstants::PATH_COSTUMES)),
          E_PathType::Resource, true, E_FilterType::None, {}) {}

VkWeaponAttribute::VkWeaponAttribute()
    : MnAssetPathAttribute(MnPath::Combine(std::string(MnPath::PATH_RESOURCES), std::string(VkConstants::PATH_WEAPONS)),
                           E_PathType::Resource, true, E_FilterType::None, {}) {}

VK_REGISTER_TYPE(VkCustomizedWeapon);
VK_REGISTER_TYPE(VkCustomizedCharacter);
