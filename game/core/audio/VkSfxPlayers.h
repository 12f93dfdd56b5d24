#pragma once
// Small sound players called from authored events.
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

// Plays only once every Modulo + 1 calls, at a random pitch.
class VkSoundPlayer : public Component {
 public:
  Ref<AudioSource> Sound;
  int Modulo = 1;
  int InitialCounter = 0;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Sound", &VkSoundPlayer::Sound);
    f.Field("Modulo", &VkSoundPlayer::Modulo, {1, 1000});
    f.Field("InitialCounter", &VkSoundPlayer::InitialCounter, {0, 1000});
  }

  void Awake() override { _currentCounter = InitialCounter; }
  void PlaySound();

 private:
  int _currentCounter = 0;
};

class VkSimpleSoundPlayer : public Component {
 public:
  Ref<AudioSource> _sfx;
  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Sfx", &VkSimpleSoundPlayer::_sfx);
  }
  void Play() {
    if (AudioSource* s = _sfx.Get()) s->Play();
  }
};

// Sets the pitch of the sound on its object once, when created.
class VkRandomPitch : public Component {
 public:
  static constexpr float MIN_PITCH = 0.9f;
  static constexpr float MAX_PITCH = 1.1f;
  // A uniform pitch from MIN_PITCH to MAX_PITCH.
  static float Draw();
  void Awake() override;
};
