/*
 * Hides a scene change behind an image: the routine shows it at full alpha, loads the menu scene,
 * waits out the rest of the hold, fades and destroys the root object. The routine can outlive the
 * load because Awake makes that root persistent.
 */
#include "game/core/fx/VkSceneFlash.h"

#include "platform/core/Methods.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

void VkSceneTransitionFlash::Awake() { DontDestroyOnLoad(GetTransform().Root()->GetGameObject()); }

void VkSceneTransitionFlash::SetAlpha(float pAlpha) {
  if (Graphic* image = _fadeImage.Get()) image->Color.a = pAlpha;
}

void VkSceneTransitionFlash::Flash() {
  if (_routine.IsRunning()) return;
  _routine = StartRoutine(FlashAsync());
}

Routine VkSceneTransitionFlash::FlashAsync() {
  if (Graphic* image = _fadeImage.Get()) image->SetEnabled(true);
  SetAlpha(1);
  double startedAt = Time::RealTime();
  if (_menuScene >= 0 && _menuScene < SceneManager::SceneCountInBuild()) {
    co_await SceneManager::LoadSceneAsync(_menuScene, LoadSceneMode::Single);
  } else {
    Log::Error("VkSceneTransitionFlash: no scene of build index " + std::to_string(_menuScene));
  }
  // Loading time counts towards the hold: with _flashDuration 1, a load of 0.4 s leaves 0.6 s to
  // wait and one of 2 s leaves none.
  float remaining = _flashDuration - static_cast<float>(Time::RealTime() - startedAt);
  if (remaining > 0) co_await WaitForSecondsRealtime(remaining);
  float t = _fadeDuration;
  while (t > 0) {
    // The loop is entered only with _fadeDuration above 0, so this never divides by zero. With a
    // fade of 2 s, alpha is 0.75 after 0.5 s.
    SetAlpha(t / _fadeDuration);
    t -= Time::UnscaledDeltaTime();
    co_await NextFrame();
  }
  SetAlpha(0);
  Destroy(GetTransform().Root()->GetGameObject());
}

VK_REGISTER_TYPE(VkSceneTransitionFlash);
VK_REGISTER_TYPE(VkSceneTransitionFlashPlayer);
VK_REGISTER_METHOD(VkSceneTransitionFlash, Flash);
VK_REGISTER_METHOD(VkSceneTransitionFlashPlayer, Flash);
