#pragma once
// A pooled sound that goes back to its pool (deactivates itself) once it stops playing.
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace MorvinEngine::Design {

class MnPooledSfx : public Component {
 public:
  Ref<AudioSource> Sfx;
  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Sfx", &MnPooledSfx::Sfx);
  }
  // The caller starts the sound in the frame it takes the object from the pool.
  void Update() override {
    if (!Sfx || !Sfx->IsPlaying()) GetGameObject()->SetActive(false);
  }
};

}  // namespace MorvinEngine::Design
