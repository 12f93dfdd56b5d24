/*
 * Compares the screen size with the last one seen on each update, and passes suspend and resume on
 * to subscribers.
 */
#include "engine/ui/MnScreenManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/device/Screen.h"

namespace MorvinEngine::UI {

void MnScreenManager::Update() {
  int w = Screen::Width(), h = Screen::Height();
  if (w == _width && h == _height) return;
  // Both figures are stored before the event, so handlers reading Width or Height get the new
  // size.
  _width = w;
  _height = h;
  if (_onScreenChanged) _onScreenChanged.Invoke();
}

void MnScreenManager::Suspend(bool pSuspendAudio) {
  if (pSuspendAudio) AudioListener::SetVolume(0);
  if (OnSuspend) OnSuspend.Invoke();
}

void MnScreenManager::Resume() {
  AudioListener::SetVolume(1);
  if (OnResume) OnResume.Invoke();
}

VK_REGISTER_TYPE_AS(MnScreenManager, "MnScreenManager");

}  // namespace MorvinEngine::UI
