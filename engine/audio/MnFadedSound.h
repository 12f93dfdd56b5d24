#pragma once
// Lets the animated float on the same object drive the audio source's volume.
#include "engine/animation/MnAnimatedFloat.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace MorvinEngine::Audio {

class MnFadedSound : public Component {
 public:
  Animation::MnAnimatedFloat* Faded() const { return _fadedFloat.Get(); }
  AudioSource* Audio() const { return _audio.Get(); }

  float GetVolume() const { return _audio ? _audio->Volume() : 0.0f; }
  void SetVolume(float pValue) {
    if (AudioSource* a = _audio.Get()) a->SetVolume(pValue);
  }

  void Awake() override;

 private:
  Ref<Animation::MnAnimatedFloat> _fadedFloat;
  Ref<AudioSource> _audio;
};

}  // namespace MorvinEngine::Audio
