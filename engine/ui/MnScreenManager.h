#pragma once
// Watches the screen size and tells layout code when it changes.
#include "engine/design/MnSingleton.h"
#include "platform/core/Event.h"

namespace MorvinEngine::UI {

class MnScreenManager : public MnAutoSingletonComponent<MnScreenManager> {
 public:
  // Raised when the screen size changes; other code may raise it too.
  Event<>& OnScreenChanged() { return _onScreenChanged; }
  // Replaces every handler by this one.
  void SetOnScreenChanged(Event<>::Handler pHandler) { _onScreenChanged.Set(std::move(pHandler)); }
  Event<> OnSuspend;
  Event<> OnResume;

  // Mutes the global audio volume when asked, then raises OnSuspend.
  void Suspend(bool pSuspendAudio);
  // Restores the global audio volume to 1, then raises OnResume.
  void Resume();

  // The size seen at the last check; -1 before the first one.
  int Width() const { return _width; }
  int Height() const { return _height; }

  void Update() override;

 private:
  Event<> _onScreenChanged;
  int _width = -1;
  int _height = -1;
};

}  // namespace MorvinEngine::UI
