/*
 * Tints pooled effects by writing colours into their main and sub particle systems, and adds a
 * sound to the particles' start. Both kinds of tint set the lifetime switch, so the last one
 * applied wins on a reused effect.
 */
#include "game/core/fx/VkPooledFx.h"

#include "game/core/audio/VkSfxPlayers.h"

void VkParticleGradient::ApplyTo(ParticleSystem& pSystem) const {
  pSystem.StartColor = Start;
  pSystem.EndColor = End;
  pSystem.ColorOverLifetime = true;
}

void VkPooledFx::ApplyColor(Color pColor) {
  if (ParticleSystem* fx = Fx.Get()) {
    fx->StartColor = pColor;
    // An earlier gradient may have left this on, and its EndColor is still stored in the system.
    fx->ColorOverLifetime = false;
  }
  for (auto& sub : _subParticles)
    if (ParticleSystem* s = sub.Get()) {
      s->StartColor = pColor;
      s->ColorOverLifetime = false;
    }
}

void VkPooledFx::ApplyColor(const VkParticleGradient& pGradient) {
  if (ParticleSystem* fx = Fx.Get()) pGradient.ApplyTo(*fx);
  for (auto& sub : _subParticles)
    if (ParticleSystem* s = sub.Get()) pGradient.ApplyTo(*s);
}

void VkPooledFxWithSfx::Play() {
  VkPooledFx::Play();
  if (AudioSource* s = _sfx.Get()) {
    s->SetPitch(VkRandomPitch::Draw());
    s->Play();
  }
}

VK_REGISTER_TYPE(VkPooledFx);
VK_REGISTER_TYPE(VkPooledFxWithSfx);
