#include "game/characters/look/VkFighterMarks.h"

#include "game/characters/VkPlayer.h"
#include "game/core/audio/VkSfxPlayers.h"
#include "platform/core/Reflect.h"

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

float VkInvisibleHeightIndicator::ScaleAt(float pHeight) const {
  if (pHeight <= _heightMin) return _scaleMax;
  if (pHeight >= _heightMax) return _scaleMin;
  float t = (pHeight - _heightMin) / (_heightMax - _heightMin);
  return _scaleMax + (_scaleMin - _scaleMax) * t;
}

void VkInvisibleHeightIndicator::Update() {
  GameObject* character = _characterTransform.Get();
  if (!character) return;
  float s = ScaleAt(character->GetTransform().LocalPosition().y);
  GetTransform().SetLocalScale({s, s});
}

VK_REGISTER_TYPE(VkAlertFeedback);
VK_REGISTER_TYPE(VkInvisibleHeightIndicator);
