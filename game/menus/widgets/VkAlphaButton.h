#pragma once
// A button that greys out while it cannot be used: its canvas group fades and its shadow goes.
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"

class VkAlphaButton : public Component {
 public:
  float _disabledAlpha = 0.5f;
  float _enabledAlpha = 1;
  Ref<Graphic> _shadow;  // a shadow graphic of its own, optional
  Ref<CanvasGroup> _canvasGroup;
  Ref<::Button> _button;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("DisabledAlpha", &VkAlphaButton::_disabledAlpha, {0, 1});
    f.Field("EnabledAlpha", &VkAlphaButton::_enabledAlpha, {0, 1});
    f.Field("Shadow", &VkAlphaButton::_shadow);
  }

  ::Button* Button() const { return _button.Get(); }
  bool Interactable() const { return _button && _button->Interactable; }
  void SetInteractable(bool pValue);

  void Awake() override;

 private:
  void UpdateAlpha();
};
