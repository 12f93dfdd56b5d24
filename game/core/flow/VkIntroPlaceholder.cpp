/*
 * Goes on to the menu scene once, on a pointer click or at the end of a real-time wait, whichever
 * comes first.
 */
#include "game/core/flow/VkIntroPlaceholder.h"

#include "game/core/flow/VkLoadingScreenManager.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

void VkIntroPlaceholder::Start() { StartRoutine(WaitAsync()); }

Routine VkIntroPlaceholder::WaitAsync() {
  co_await WaitForSecondsRealtime(_duration);
  GoOn();
}

void VkIntroPlaceholder::OnPointerClick(PointerEventData&) { GoOn(); }

void VkIntroPlaceholder::GoOn() {
  // The wait is not cancelled by a click and still ends in a call here, which would load the menu
  // again.
  if (_goneOn) return;
  _goneOn = true;
  if (VkLoadingScreenManager* screen = VkLoadingScreenManager::Instance()) {
    screen->LoadLevel(_menuScene, 0, true, LoadSceneMode::Single);
    return;
  }
  Log::Warning("Intro: no loading screen; the menu loads directly");
  SceneManager::LoadScene(_menuScene, LoadSceneMode::Single);
}

VK_REGISTER_TYPE(VkIntroPlaceholder);
