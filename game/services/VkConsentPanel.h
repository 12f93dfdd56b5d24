#pragma once
// The modal consent panels of the start-up chain and the options menu: they close on continue.
#include <functional>

#include "game/menus/widgets/VkNavigableButton.h"
#include "game/services/VkModalPanel.h"
#include "platform/ui/Widgets.h"

class VkGameOptions;

class VkConsentPanelBase : public VkModalPanel {
 public:
  Ref<VkNavigableButton> _continueButton;

  template <typename F> static void Describe(F& f) {
    VkModalPanel::Describe(f);
    f.Field("ContinueButton", &VkConsentPanelBase::_continueButton);
  }

 protected:
  static VkGameOptions* Options();
};

class VkConsentPanel : public VkConsentPanelBase {
 public:
  Ref<Toggle> _agreeCheckBox;
  // Shown while the box is unticked, so that the greyed continue says why it waits.
  Ref<GameObject> _hint;

  template <typename F> static void Describe(F& f) {
    VkConsentPanelBase::Describe(f);
    f.Field("AgreeCheckBox", &VkConsentPanel::_agreeCheckBox);
    f.Field("Hint", &VkConsentPanel::_hint);
  }

  // Clears a stored consent at once (written): the player agrees again to close the panel.
  void ShowPanel(std::function<void()> pCallback);
  void HandleAgreeCheckBoxValueChanged(bool pValue);
  void HandleValidate();

  void Awake() override;
  void OnDestroy() override;

 private:
  void SetAgreed(bool pValue);
};
