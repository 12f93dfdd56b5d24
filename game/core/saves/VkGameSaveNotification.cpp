/*
 * Shows the outcome of a save's writes by fading a label in and out. Init subscribes to one save;
 * its begin event picks the saving label, and the success or failure event then starts the fade.
 * The handlers and the fade share _currentLabelToFade, so whichever label it holds is the one
 * shown, faded and hidden. _lastSaveFailed carries a failure over to the next success.
 */
#include "game/core/saves/VkGameSaveNotification.h"

#include "game/core/saves/VkGameOptions.h"
#include "game/core/saves/VkGameSave.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

namespace {
// A template serves both saves, whose types differ but offer the same three events.
// UnsubscribeFrom must mirror this list, or a handler stays attached.
template <typename TSave> void SubscribeTo(TSave* pSave, VkGameSaveNotification* pNotification) {
  pSave->OnSaveFailed.Add(pNotification, &VkGameSaveNotification::HandleSaveFailed);
  pSave->OnSaveSucceed.Add(pNotification, &VkGameSaveNotification::HandleSaveSucceed);
  pSave->OnBeginSave.Add(pNotification, &VkGameSaveNotification::HandleSaveBegun);
}
template <typename TSave> void UnsubscribeFrom(TSave* pSave, VkGameSaveNotification* pNotification) {
  pSave->OnSaveFailed.Remove(pNotification, &VkGameSaveNotification::HandleSaveFailed);
  pSave->OnSaveSucceed.Remove(pNotification, &VkGameSaveNotification::HandleSaveSucceed);
  pSave->OnBeginSave.Remove(pNotification, &VkGameSaveNotification::HandleSaveBegun);
}
}  // namespace

void VkGameSaveNotification::Init() {
  _displayNotifications = false;
  // Dropping earlier subscriptions first lets Init run again without handling each event twice.
  Unsubscribe();
  // Only an object without a parent is marked to persist; a child lives as long as its parent.
  if (!GetGameObject()->Parent()) DontDestroyOnLoad(GetGameObject());
  if (_isProgression) {
    _progressSave = Ref<VkGameSave>(VkGameSave::Instance());
    if (VkGameSave* save = _progressSave.Get()) SubscribeTo(save, this);
    else Log::Error("Save notification " + Name() + ": no progress save to follow");
  } else {
    _optionsSave = Ref<VkGameOptions>(VkGameOptions::Instance());
    if (VkGameOptions* save = _optionsSave.Get()) SubscribeTo(save, this);
    else Log::Error("Save notification " + Name() + ": no options save to follow");
  }
}

void VkGameSaveNotification::OnDestroy() { Unsubscribe(); }

void VkGameSaveNotification::Unsubscribe() {
  // Init fills at most one of the two references, and both are cleared here, so a second call does
  // nothing.
  if (VkGameSave* save = _progressSave.Get()) UnsubscribeFrom(save, this);
  if (VkGameOptions* save = _optionsSave.Get()) UnsubscribeFrom(save, this);
  _progressSave.Reset();
  _optionsSave.Reset();
}

void VkGameSaveNotification::SetShown(const Ref<Label>& pLabel, bool pValue) {
  if (Label* l = pLabel.Get()) l->GetGameObject()->SetActive(pValue);
}

void VkGameSaveNotification::HandleSaveBegun() {
  SetShown(_gameSaveFailedLabel, false);
  SetShown(_gameSaveSucceedLabel, false);
  if (_displayNotifications) SetShown(_savingLabel, true);
  _currentLabelToFade = _savingLabel;
}

void VkGameSaveNotification::HandleSaveSucceed() {
  // The saved label appears only when this write follows a failed one. After an ordinary write the
  // current label is still the saving label, and that is what fades.
  if (_lastSaveFailed) {
    _lastSaveFailed = false;
    SetShown(_gameSaveFailedLabel, false);
    SetShown(_savingLabel, false);
    _currentLabelToFade = _gameSaveSucceedLabel;
  }
  if (_displayNotifications) RestartFade();
}

void VkGameSaveNotification::HandleSaveFailed() {
  // The failure is recorded even while notifications are off, so the next success knows it ends a
  // failure.
  _lastSaveFailed = true;
  SetShown(_gameSaveSucceedLabel, false);
  SetShown(_savingLabel, false);
  _currentLabelToFade = _gameSaveFailedLabel;
  if (_displayNotifications) RestartFade();
}

void VkGameSaveNotification::SetAlpha(float pAlpha) {
  if (Label* l = _currentLabelToFade.Get()) l->Color.a = pAlpha;
}

void VkGameSaveNotification::RestartFade() {
  if (Label* l = _currentLabelToFade.Get())
    Log::Info("Save notification " + Name() + ": showing " + l->GetGameObject()->name);
  _fadeCoroutine.Start(Fade());
}

Routine VkGameSaveNotification::Fade() {
  SetShown(_currentLabelToFade, true);
  SetAlpha(0);
  // With a duration of 0.5, alpha is 0 at t = 0.5 and 0.5 at t = 0.25. A duration of 0 skips both
  // loops, so the division is never reached.
  float t = _fadeDuration;
  while (t > 0) {
    SetAlpha(1 - t / _fadeDuration);
    // Unscaled time keeps the fade running while the game's time scale is 0.
    t -= Time::UnscaledDeltaTime();
    co_await NextFrame();
  }
  // The loop leaves before alpha reaches 1, so the last step is set by hand.
  SetAlpha(1);
  co_await WaitForSecondsRealtime(_stayDuration);
  t = _fadeDuration;
  while (t > 0) {
    SetAlpha(t / _fadeDuration);
    t -= Time::UnscaledDeltaTime();
    co_await NextFrame();
  }
  SetAlpha(0);
  SetShown(_currentLabelToFade, false);
}

VK_REGISTER_TYPE(VkGameSaveNotification);
