/*
 * Drives an image's alpha through a fade-in, a hold, a fade-out and a clear delay on unscaled
 * time, then calls the caller back.
 */
#include "game/core/fx/VkFlash.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

void VkFlash::Awake() { _flashImage = Ref<Image>(GetComponent<Image>()); }

void VkFlash::SetAlpha(float pAlpha) {
  if (Image* image = _flashImage.Get()) image->Color.a = pAlpha;
}

void VkFlash::Flash(std::function<void()> pCallback) {
  // A new flash replaces a running one, whose callback is then not called.
  if (_routine.IsRunning()) StopRoutine(_routine);
  SetAlpha(1);
  if (!GetGameObject()->ActiveInHierarchy()) {
    // No routine can run: the caller's chain goes on at once.
    Log::Warning("VkFlash: " + GetGameObject()->name + " is inactive and cannot flash");
    SetAlpha(0);
    if (pCallback) pCallback();
    return;
  }
  _routine = StartRoutine(FlashAsync(std::move(pCallback)));
}

Routine VkFlash::FlashAsync(std::function<void()> pCallback) {
  float t = _fadeIn;
  while (t > 0) {
    // With a fade-in of 0.5 s, the alpha is 0 at t = 0.5 and 0.8 at t = 0.1. A length of 0 skips
    // the loop and the division.
    SetAlpha(1 - t / _fadeIn);
    t -= Time::UnscaledDeltaTime();
    co_await NextFrame();
  }
  SetAlpha(1);
  t = _flashDuration;
  while (t > 0) {
    t -= Time::UnscaledDeltaTime();
    co_await NextFrame();
  }
  t = _fadeOut;
  while (t > 0) {
    SetAlpha(t / _fadeOut);
    t -= Time::UnscaledDeltaTime();
    co_await NextFrame();
  }
  SetAlpha(0);
  // The image is already clear here; the delay only holds back the callback.
  t = _delay;
  while (t > 0) {
    t -= Time::UnscaledDeltaTime();
    co_await NextFrame();
  }
  if (pCallback) pCallback();
}

VK_REGISTER_TYPE(VkFlash);
