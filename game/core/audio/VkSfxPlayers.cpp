/*
 * Thins out a repeated sound by counting calls, and draws the random pitch used here and by the
 * sound pools.
 */
#include "game/core/audio/VkSfxPlayers.h"

#include "platform/core/Methods.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

void VkSoundPlayer::PlaySound() {
  // With Modulo 1 and a start at 0, the first call only counts and the second plays.
  if (_currentCounter == Modulo) {
    if (AudioSource* s = Sound.Get()) {
      s->SetPitch(VkRandomPitch::Draw());
      s->Play();
    }
    _currentCounter = 0;
  } else {
    ++_currentCounter;
  }
}

float VkRandomPitch::Draw() { return Random::Range(MIN_PITCH, MAX_PITCH); }

void VkRandomPitch::Awake() {
  if (auto* s = GetComponent<AudioSource>()) s->SetPitch(Draw());
}

VK_REGISTER_TYPE(VkSoundPlayer);
VK_REGISTER_TYPE(VkSimpleSoundPlayer);
VK_REGISTER_TYPE(VkRandomPitch);
VK_REGISTER_METHOD(VkSoundPlayer, PlaySound);
VK_REGISTER_METHOD(VkSimpleSoundPlayer, Play);
