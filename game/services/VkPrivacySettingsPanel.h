#pragma once
// Lets the player allow or refuse personalised advertising, and opens the privacy page.
#include "game/services/VkConsentPanel.h"

class VkPrivacySettingsPanel : public VkConsentPanelBase {
 public:
  Ref<Toggle> _adAgreeCheckBox;
  Ref<VkNavigableButton> _privacyPageButton;

  template <typename F> static void Describe(F& f) {
    VkConsentPanelBase::Describe(f);
    f.Field("AdAgreeCheckBox", &VkPrivacySettingsPanel::_adAgreeCheckBox);
    f.Field("PrivacyPageButton", &VkPrivacySettingsPanel::_privacyPageButton);
  }

  void ShowPanel(std::function<void()> pCallback);
  void HandleAgreeCheckBoxValueChanged(bool pValue);
  void HandleValidate();
  // Asks the analytics service for the page's address and opens it; touches come back either way.
  void OpenPrivacyPage();

  void Awake() override;
  void OnDestroy() override;
};
