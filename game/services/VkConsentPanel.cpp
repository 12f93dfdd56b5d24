#include "game/services/VkConsentPanel.h"

#include "game/core/saves/VkGameOptions.h"
#include "game/core/audio/VkMusicManager.h"
#include "platform/core/Reflect.h"

VkGameOptions* VkConsentPanelBase::Options() { return VkGameOptions::Instance(); }

bool VkConsentPanelBase::TakesTouches() const { return _graphicRaycaster && _graphicRaycaster->Enabled(); }

void VkConsentPanelBase::SetTouches(bool pValue) {
  if (GraphicRaycaster* r = _graphicRaycaster.Get()) r->SetEnabled(pValue);
}

void VkConsentPanelBase::BeginShow(std::function<void()> pCallback) {
  SetTouches(false);
  _callback = std::move(pCallback);
}

void VkConsentPanelBase::Appear() {
  if (AudioSource* s = _panelAppearSfx.Get()) s->Play();
  if (Animator* a = _panelAnimator.Get()) a->SetTrigger(TRIGGER_SHOW);
  _coroutine.Start(FocusAsync());
}

Routine VkConsentPanelBase::FocusAsync() {
  co_await WaitForSecondsRealtime(_focusDelay);
  SetTouches(true);
}

void VkConsentPanelBase::Hide() {
  SetTouches(false);
  _coroutine.Stop();
  _coroutine.Start(HideAsync());
}

Routine VkConsentPanelBase::HideAsync() {
  co_await NextFrame();
  std::function<void()> callback = std::move(_callback);
  _callback = nullptr;
  GetGameObject()->SetActive(false);
  if (callback) callback();
}

void VkConsentPanel::Awake() {
  if (VkNavigableButton* b = _continueButton.Get()) b->OnClick.Add(this, &VkConsentPanel::HandleValidate);
  if (Toggle* t = _agreeCheckBox.Get()) t->OnValueChanged.Add(this, &VkConsentPanel::HandleAgreeCheckBoxValueChanged);
}

void VkConsentPanel::OnDestroy() {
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
