#pragma once
// The modal panels of the platform services (consent, privacy, rate us): each ignores touches for
// a short real-time delay after it shows, and hands control back through its callback one frame
// after it is closed, once it is already inactive.
#include <functional>

#include "engine/design/MnCoroutine.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Canvas.h"

class VkModalPanel : public Component {
 public:
  Ref<Animator> _panelAnimator;
  Ref<AudioSource> _panelAppearSfx;
  float _focusDelay = 0.5f;
  Ref<GraphicRaycaster> _graphicRaycaster;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("PanelAnimator", &VkModalPanel::_panelAnimator);
    f.Field("PanelAppearSfx", &VkModalPanel::_panelAppearSfx);
    f.Field("FocusDelay", &VkModalPanel::_focusDelay, {0, 10});
    f.Field("GraphicRaycaster", &VkModalPanel::_graphicRaycaster);
  }

  bool TakesTouches() const;
  // Touches off at once; one frame later the panel goes and its callback runs.
  virtual void Hide();

 protected:
  // Touches off, the callback kept.
  void BeginShow(std::function<void()> pCallback);
  // The sound, the animator's show trigger (the intro screens'), then touches on after the focus
  // delay.
  void Appear();
  void SetTouches(bool pValue);

 private:
  Routine FocusAsync();
  Routine HideAsync();
  std::function<void()> _callback;
  MorvinEngine::Design::MnCoroutine _coroutine{this};
};
