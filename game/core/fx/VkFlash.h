#pragma once
// The full-screen flash of the reward screens: fade in, hold, fade out, a delay, then the
// callback; on unscaled time, so it runs while the game is paused.
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"

class VkFlash : public Component {
 public:
  float _fadeIn = 1;
  float _flashDuration = 1;
  float _fadeOut = 1;
  float _delay = 1;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("FadeIn", &VkFlash::_fadeIn, {0, 60});
    f.Field("FlashDuration", &VkFlash::_flashDuration, {0, 60});
    f.Field("FadeOut", &VkFlash::_fadeOut, {0, 60});
    f.Field("Delay", &VkFlash::_delay, {0, 60});
  }

  void Awake() override;
  // A flash under way is dropped (without its callback) for the new one. With every duration
  // at 0, or on an inactive object, the flash ends, callback included, before this returns.
  void Flash(std::function<void()> pCallback);
  bool IsFlashing() const { return _routine.IsRunning(); }

 private:
  Routine FlashAsync(std::function<void()> pCallback);
  void SetAlpha(float pAlpha);

  Ref<Image> _flashImage;
  RoutineHandle _routine;
};
