#pragma once
// Components that play an effect on request or on contact.
#include <vector>

#include "game/core/fx/VkPooledFx.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"

// Tints its coloured systems, then plays the main one.
class VkColoredVfx : public Component {
 public:
  Ref<ParticleSystem> _mainVfx;
  std::vector<Ref<ParticleSystem>> _coloredVfxs;
  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("MainVfx", &VkColoredVfx::_mainVfx);
    f.Field("ColoredVfxs", &VkColoredVfx::_coloredVfxs);
  }
  void ApplyColor(const VkParticleGradient& pParticleGradient);
};

// An effect and its sound, played together at a random pitch.
class VkSpecialEffect : public Component {
 public:
  Ref<ParticleSystem> _vfx;
  Ref<AudioSource> _sfx;
  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Vfx", &VkSpecialEffect::_vfx);
    f.Field("Sfx", &VkSpecialEffect::_sfx);
  }
  void Play();
  // Local position, relative to the parent.
  void PlayFrom(Vec3 pPosition);
};

class VkVfxPlayer : public Component {
 public:
  Ref<ParticleSystem> _vfx;
  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Vfx", &VkVfxPlayer::_vfx);
  }
  void Play() {
    if (ParticleSystem* v = _vfx.Get()) v->Play();
  }
};

// Fires its effect at its own place on the first trigger contact, then switches its object off.
class VkFxPlayer : public Component {
 public:
  Ref<ParticleSystem> _fx;
  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Fx", &VkFxPlayer::_fx);
  }
  void OnTriggerEnter2D(Collider2D* pOther) override;
};
