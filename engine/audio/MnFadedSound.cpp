/*
 * On awake, makes the animated float on the same object read and write the audio source's volume.
 */
#include "engine/audio/MnFadedSound.h"

#include "platform/core/Reflect.h"

namespace MorvinEngine::Audio {

void MnFadedSound::Awake() {
  _audio = Ref<AudioSource>(GetComponent<AudioSource>());
  _fadedFloat = Ref<Animation::MnAnimatedFloat>(GetComponent<Animation::MnAnimatedFloat>());
  Animation::MnAnimatedFloat* faded = _fadedFloat.Get();
  if (!faded) return;
  // Should the float outlive this component, the getter returns 0 and the setter calls only the
  // earlier writer.
  Ref<MnFadedSound> self(this);
  faded->SetGetValue([self] { return self ? self->GetVolume() : 0.0f; });
  // Added to what the writer already did.
  auto previous = faded->SetValue();
  faded->SetSetValue([self, previous](float v) {
    if (previous) previous(v);
    if (self) self->SetVolume(v);
  });
}

VK_REGISTER_TYPE_AS(MnFadedSound, "MnFadedSound");

}  // namespace MorvinEngine::Audio
