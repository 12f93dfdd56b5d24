/*
 * Runs a consent dialog from opening to storing the answer. ShowPanel withdraws a stored consent
 * and clears the box; the box drives the continue button and the hint through SetAgreed;
 * HandleValidate stores the consent and then hides the panel. Without an options object the dialog
 * can still be completed, but nothing is stored.
 */
#include "game/services/VkConsentPanel.h"

#include "game/core/saves/VkGameOptions.h"
#include "game/core/audio/VkMusicManager.h"
#include "platform/core/Reflect.h"

VkGameOptions* VkConsentPanelBase::Options() { return VkGameOptions::Instance(); }

void VkConsentPanel::Awake() {
  if (VkNavigableButton* b = _continueButton.Get()) b->OnClick.Add(this, &VkConsentPanel::HandleValidate);
  if (Toggle* t = _agreeCheckBox.Get()) t->OnValueChanged.Add(this, &VkConsentPanel::HandleAgreeCheckBoxValueChanged);
}

void VkConsentPanel::OnDestroy() {
  // Unsubscribes through the same references as Awake, so these must not be reassigned in between.
  if (VkNavigableButton* b = _continueButton.Get()) b->OnClick.Remove(this, &VkConsentPanel::HandleValidate);
  if (Toggle* t = _agreeCheckBox.Get())
    t->OnValueChanged.Remove(this, &VkConsentPanel::HandleAgreeCheckBoxValueChanged);
}

void VkConsentPanel::ShowPanel(std::function<void()> pCallback) {
  BeginShow(std::move(pCallback));
  if (VkGameOptions* o = Options(); o && o->GaveConsent()) {
    o->SetGaveConsent(false);
    o->Save(true);
  }
  GetGameObject()->SetActive(true);
  // The agreed state is also set explicitly below, because clearing an already clear box may raise
  // no change event. With no box, continue is enabled at once.
  if (Toggle* t = _agreeCheckBox.Get()) t->SetIsOn(false);
  // Continue waits for the tick, whatever state the button was authored in.
  SetAgreed(!_agreeCheckBox || _agreeCheckBox->IsOn());
  Appear();
}

void VkConsentPanel::SetAgreed(bool pValue) {
  if (VkNavigableButton* b = _continueButton.Get()) b->SetInteractable(pValue);
  if (GameObject* hint = _hint.Get()) hint->SetActive(!pValue);
}

void VkConsentPanel::HandleAgreeCheckBoxValueChanged(bool pValue) {
  SetAgreed(pValue);
  if (VkMusicManager* m = VkMusicManager::Instance()) m->PlayUIChooseButton();
}

void VkConsentPanel::HandleValidate() {
  if (_agreeCheckBox && !_agreeCheckBox->IsOn()) return;
  SetTouches(false);
  if (VkGameOptions* o = Options()) {
    o->SetGaveConsent(true);
    o->Save(true);
  }
  Hide();
}

VK_REGISTER_TYPE(VkConsentPanel);
