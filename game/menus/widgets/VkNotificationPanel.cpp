/*
 * Shows a panel with its input on, then on continue hides it and runs the stored callback once. A
 * second Show before Close replaces the callback, and the earlier one is not run.
 */
#include "game/menus/widgets/VkNotificationPanel.h"

#include "game/core/audio/VkMusicManager.h"
#include "platform/core/Reflect.h"

void VkNotificationPanel::Awake() {
  SetInput(false);
  if (VkNavigableButton* b = _continueButton.Get()) {
    b->OnClick.Add(this, &VkNotificationPanel::Close);
    // Kept apart so that OnDestroy unsubscribes from this very button even if _continueButton has
    // been reassigned.
    _subscribed = _continueButton;
  }
}

void VkNotificationPanel::OnDestroy() {
  if (VkNavigableButton* b = _subscribed.Get()) b->OnClick.Remove(this, &VkNotificationPanel::Close);
}

void VkNotificationPanel::SetInput(bool pValue) {
  if (GraphicRaycaster* r = _graphicRaycaster.Get()) r->SetEnabled(pValue);
}

void VkNotificationPanel::Show(const std::string& pTitle, const std::string& pMessage,
                               std::function<void()> pCallback) {
  if (Label* l = _titleLabel.Get()) l->SetText(pTitle);
  if (Label* l = _messageLabel.Get()) l->SetText(pMessage);
  _callback = std::move(pCallback);
  GetGameObject()->SetActive(true);
  if (AudioSource* s = _sfx.Get()) s->Play();
  if (Animator* a = _animator.Get()) {
    a->SetEnabled(true);
    a->SetTrigger(TRIGGER_SHOW);
  }
  // Awake turns input off; set last, this wins even if activating the object has just run Awake.
  SetInput(true);
}

void VkNotificationPanel::Close() {
  if (VkMusicManager* m = VkMusicManager::Instance()) m->PlayUIButton();
  if (Animator* a = _animator.Get()) a->SetEnabled(false);
  GetGameObject()->SetActive(false);
  SetInput(false);
  // Taken first: the callback may show this panel again with a new one.
  std::function<void()> callback = std::move(_callback);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  _callback = nullptr;
  if (callback) callback();
}

VK_REGISTER_TYPE(VkNotificationPanel);
