/*
 * Runs the show and close sequence that derived panels share. A derived panel calls BeginShow,
 * activates its object, then calls Appear; touches stay off until FocusAsync has waited.
 */
#include "game/services/VkModalPanel.h"

#include "game/menus/screens/VkIntroScreen.h"

bool VkModalPanel::TakesTouches() const { return _graphicRaycaster && _graphicRaycaster->Enabled(); }

void VkModalPanel::SetTouches(bool pValue) {
  if (GraphicRaycaster* r = _graphicRaycaster.Get()) r->SetEnabled(pValue);
}

void VkModalPanel::BeginShow(std::function<void()> pCallback) {
  SetTouches(false);
  _callback = std::move(pCallback);
}

void VkModalPanel::Appear() {
  if (AudioSource* s = _panelAppearSfx.Get()) s->Play();
  if (Animator* a = _panelAnimator.Get()) a->SetTrigger(VkIntroScreenBase::TRIGGER_SHOW);
  _coroutine.Start(FocusAsync());
}

Routine VkModalPanel::FocusAsync() {
  co_await WaitForSecondsRealtime(_focusDelay);
  SetTouches(true);
}

void VkModalPanel::Hide() {
  SetTouches(false);
  _coroutine.Start(HideAsync());
}

Routine VkModalPanel::HideAsync() {
  co_await NextFrame();
  // The callback is moved out first, so one that shows this panel again can store a new callback
  // without losing it.
  std::function<void()> callback = std::move(_callback);
  _callback = nullptr;
  GetGameObject()->SetActive(false);
  if (callback) callback();
}
