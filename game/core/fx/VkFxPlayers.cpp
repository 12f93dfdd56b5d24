/*
 * Starts particle systems and sounds on a call or a trigger contact. Each reference is tested
 * before use, so a component with only some of its parts assigned still plays those.
 */
#include "game/core/fx/VkFxPlayers.h"

#include "game/core/audio/VkSfxPlayers.h"
#include "platform/core/Methods.h"

void VkColoredVfx::ApplyColor(const VkParticleGradient& pParticleGradient) {
  for (auto& v : _coloredVfxs)
    if (ParticleSystem* s = v.Get()) pParticleGradient.ApplyTo(*s);
  // Only the main system is started here, after the tinting, so that it starts with its new
  // colours if it is also in the coloured list.
  if (ParticleSystem* main = _mainVfx.Get()) main->Play();
}

void VkSpecialEffect::Play() {
  if (ParticleSystem* v = _vfx.Get()) v->Play();
  if (AudioSource* s = _sfx.Get()) {
    s->SetPitch(VkRandomPitch::Draw());
    s->Play();
  }
}

void VkSpecialEffect::PlayFrom(Vec3 pPosition) {
  GetTransform().SetLocalPosition(pPosition);
  Play();
}

void VkFxPlayer::OnTriggerEnter2D(Collider2D*) {
  // A contact reported once the object is inactive is dropped, so the effect fires once per
  // activation.
  if (!GetGameObject()->ActiveInHierarchy()) return;
  if (ParticleSystem* fx = _fx.Get()) {
    fx->GetTransform().SetPosition(GetTransform().Position());
    fx->Play();
  }
  GetGameObject()->SetActive(false);
}

VK_REGISTER_TYPE(VkColoredVfx);
VK_REGISTER_TYPE(VkSpecialEffect);
VK_REGISTER_TYPE(VkVfxPlayer);
VK_REGISTER_TYPE(VkFxPlayer);
VK_REGISTER_METHOD(VkSpecialEffect, Play);
VK_REGISTER_METHOD(VkVfxPlayer, Play);
