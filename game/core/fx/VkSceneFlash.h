#pragma once
// The scene-transition flash: opaque while the menu scene loads (at least _flashDuration in
// real time), then a fade out, after which the flash destroys itself.
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"

class VkSceneTransitionFlash : public Component {
 public:
  int _menuScene = 0;
  Ref<Graphic> _fadeImage;
  float _flashDuration = 1;
  float _fadeDuration = 1;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("MenuScene", &VkSceneTransitionFlash::_menuScene, {0, 99});
    f.Field("FadeImage", &VkSceneTransitionFlash::_fadeImage);
    f.Field("FlashDuration", &VkSceneTransitionFlash::_flashDuration, {0, 60});
    f.Field("FadeDuration", &VkSceneTransitionFlash::_fadeDuration, {0, 60});
  }

  // Its root object survives scene loads.
  void Awake() override;
  // Once: a second call while the flash runs is ignored.
  void Flash();
  bool IsFlashing() const { return _routine.IsRunning(); }

 private:
  Routine FlashAsync();
  void SetAlpha(float pAlpha);
  RoutineHandle _routine;
};

class VkSceneTransitionFlashPlayer : public Component {
 public:
  Ref<VkSceneTransitionFlash> _flash;
  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Flash", &VkSceneTransitionFlashPlayer::_flash);
  }
  void Flash() {
    if (VkSceneTransitionFlash* flash = _flash.Get()) flash->Flash();
  }
};
