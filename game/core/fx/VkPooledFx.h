#pragma once
// Pooled effects that can be tinted to a player's colour, with or without a sound.
#include <vector>

#include "engine/design/MnPooledFx.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Reflect.h"

// A particle colour that runs from Start at birth to End at the end of a life.
struct VkParticleGradient {
  Color Start = Color::White();
  Color End = Color::White();
  template <typename F> static void Describe(F& f) {
    f.Field("Start", &VkParticleGradient::Start);
    f.Field("End", &VkParticleGradient::End);
  }
  void ApplyTo(ParticleSystem& pSystem) const;
};

class VkPooledFx : public MorvinEngine::Design::MnPooledFx {
 public:
  std::vector<Ref<ParticleSystem>> _subParticles;

  template <typename F> static void Describe(F& f) {
    MnPooledFx::Describe(f);
    f.Field("SubParticles", &VkPooledFx::_subParticles);
  }

  // The main system and every sub system take the colour.
  void ApplyColor(Color pColor);
  void ApplyColor(const VkParticleGradient& pGradient);
};

// Plays its sound at a random pitch with the particles.
class VkPooledFxWithSfx : public VkPooledFx {
 public:
  Ref<AudioSource> _sfx;

  template <typename F> static void Describe(F& f) {
    VkPooledFx::Describe(f);
    f.Field("Sfx", &VkPooledFxWithSfx::_sfx);
  }

  void Play() override;
};
