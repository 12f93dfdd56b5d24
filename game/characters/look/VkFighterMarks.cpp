/*
 * Provides cues that hang on a fighter: sprites created under its feet or body, an alert with
 * particles and sound, and a marker scaled by height. The two Add functions create a new child
 * object whenever they succeed, so a second call stacks a second sprite. VkAlertFeedback moves
 * itself under a player and leaves a reference there through which it can be played.
 * VkInvisibleHeightIndicator instead reads its fighter's height on every update, once Init has
 * named one.
 */
#include "game/characters/look/VkFighterMarks.h"

#include "game/characters/VkPlayer.h"
#include "game/core/audio/VkSfxPlayers.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/settings/VkSettings.h"
#include "game/characters/look/VkCustomizedCharacter.h"
#include "platform/core/Reflect.h"
#include "platform/render/SpriteRenderer.h"

// The player must not be null. One without a ground transform carries the outline on its own
// object.
GameObject* AddFighterOutline(VkPlayer* pPlayer, const std::shared_ptr<::Sprite>& pSprite, Color pColor) {
  GameObject* feet = pPlayer->GroundTransform.Get();
  GameObject* outline = GameObject::Create("Outline", feet ? feet : pPlayer->GetGameObject());
  Transform& t = outline->GetTransform();
  t.SetLocalPosition(Vec3(0, -0.01f, 0));
  t.SetLocalRotation(0);
  t.SetLocalScale(Vec2(1.25f, 1.25f));
  auto* sprite = outline->AddComponent<SpriteRenderer>();
  sprite->SetSprite(pSprite);
  sprite->SetColor(pColor);
  sprite->SetSortingLayerName("Props");
  return outline;
}

void AddCostumeExtra(VkPlayer* pPlayer, const std::shared_ptr<::Sprite>& pSprite) {
  // A missing player, sprite, look or body all end in a null body and no new object. The costume
  // has to be built first, because CreateSkin is what sets the body sprite.
  auto* look = pPlayer && pSprite ? pPlayer->GetComponentInChildren<VkCustomizedCharacter>(true) : nullptr;
  SpriteRenderer* body = look ? look->BodySprite() : nullptr;
  if (!body) return;
  GameObject* extra = GameObject::Create(pSprite->Path(), body->GetGameObject());
  extra->GetTransform().SetLocalPosition(Vec3(0, 0, 0));
  extra->GetTransform().SetLocalScale(Vec2(1, 1));
  auto* renderer = extra->AddComponent<SpriteRenderer>();
  renderer->SetSprite(pSprite);
  renderer->SetSortingLayerName(body->SortingLayerName());
  VkCustomizedWeapon* weapon = look->CustomizedWeapon();
  SpriteRenderer* hand = weapon ? weapon->RightHand() : nullptr;
  // A hand at order 10 puts the extra at 8. Without a weapon the body's order is the base instead.
  renderer->SetSortingOrder((hand ? hand->SortingOrder() : body->SortingOrder()) - 2);
}

bool WearsAngelCostume(int pSlot) {
  VkGameManager* gm = VkGameManager::Instance();
  VkSettings* settings = VkSettings::Instance();
  // An empty angel name means that no costume counts as the angel's; without this test a costume
  // with an empty sprite name would match.
  if (!settings || settings->AngelSpriteName.empty() || pSlot < 0 || pSlot >= static_cast<int>(gm->PlayerData.size()))
    return false;
  const auto& costume = gm->PlayerData[static_cast<size_t>(pSlot)].CostumeData;
  return costume && costume->SpriteName() == settings->AngelSpriteName;
}

void VkAlertFeedback::AttachToPlayer(VkPlayer* pPlayer) {
  if (!pPlayer) return;
  GameObject* ground = pPlayer->GroundTransform.Get();
  Transform& t = GetTransform();
  t.SetParent(ground ? &ground->GetTransform() : &pPlayer->GetTransform(), false);
  t.SetLocalPosition({0, 0, 0});
  pPlayer->AlertFeedback = Ref<VkAlertFeedback>(this);
}

void VkAlertFeedback::Play(VkPlayer*) {
  if (ParticleSystem* vfx = _vfx.Get()) vfx->Play();
  if (AudioSource* sfx = _sfx.Get()) {
    sfx->SetPitch(VkRandomPitch::Draw());
    sfx->Play();
  }
}

void VkInvisibleHeightIndicator::Init(Transform* pCharacterTransform, float pScaleMin, float pScaleMax,
                                      float pHeightMin, float pHeightMax) {
  _characterTransform = Ref<GameObject>(pCharacterTransform ? pCharacterTransform->GetGameObject() : nullptr);
  _scaleMin = pScaleMin;
  _scaleMax = pScaleMax;
  _heightMin = pHeightMin;
  _heightMax = pHeightMax;
}

// Falls linearly from the largest scale to the smallest: with scales 0.5 to 1 and heights 0 to 4,
// height 1 gives t = 0.25 and a scale of 0.875. The two early returns also keep equal height
// limits from reaching the division.
float VkInvisibleHeightIndicator::ScaleAt(float pHeight) const {
  if (pHeight <= _heightMin) return _scaleMax;
  if (pHeight >= _heightMax) return _scaleMin;
  float t = (pHeight - _heightMin) / (_heightMax - _heightMin);
  return _scaleMax + (_scaleMin - _scaleMax) * t;
}

void VkInvisibleHeightIndicator::Update() {
  GameObject* character = _characterTransform.Get();
  if (!character) return;
  // The height is the local y, measured from the fighter's parent and not from the world's origin.
  float s = ScaleAt(character->GetTransform().LocalPosition().y);
  GetTransform().SetLocalScale({s, s});
}

VK_REGISTER_TYPE(VkAlertFeedback);
VK_REGISTER_TYPE(VkInvisibleHeightIndicator);
