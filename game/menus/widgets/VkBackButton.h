#pragma once
// The back button: greyed with a pulsing tap-to-play hint while there is nothing to go back to.
#include "engine/ui/MnAnimatedTexts.h"
#include "game/menus/widgets/VkAlphaButton.h"

class VkBackButton : public Component {
 public:
  Ref<MorvinEngine::UI::MnScaledAnimatedText> _tapToPlay;
  Ref<VkAlphaButton> _alphaButton;
  Ref<Graphic> _shadow;  // a shadow graphic of its own, optional

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("TapToPlay", &VkBackButton::_tapToPlay);
    f.Field("Shadow", &VkBackButton::_shadow);
  }

  void Start() override;
  void Interactable(bool pValue);
  // Usable once more than one popup is open.
  void UpdateButton(int pPopupCount) { Interactable(pPopupCount > 1); }
  void Back() {}
};
