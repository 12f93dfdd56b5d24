/*
 * Drives selection and pressing from the first finger's enter and exit events, and ignores both
 * while not interactable. Entering selects; leaving unselects first and then, if the click was
 * used up, presses, so OnUnselect is raised before OnClick.
 */
#include "game/menus/widgets/VkNavigableButton.h"

#include "game/core/audio/VkMusicManager.h"
#include "platform/core/Reflect.h"

void VkNavigableButton::Awake() {
  if (!_animator) _animator = Ref<Animator>(GetComponent<Animator>());
}

void VkNavigableButton::SetInteractable(bool pValue) {
  _interactable = pValue;
  // Looked up here too, so the bool reaches the animator even when this runs before Awake.
  if (!_animator) _animator = Ref<Animator>(GetComponent<Animator>());
  if (Animator* a = _animator.Get()) a->SetBool(BOOL_IS_ENABLED, pValue);
}

void VkNavigableButton::OnPointerEnter(PointerEventData& e) {
  if (e.PointerId == 0 && _interactable) Select();
}

// A finger that lifts leaves the button with its click used up: that exit is the press.
void VkNavigableButton::OnPointerExit(PointerEventData& e) {
  if (e.PointerId != 0 || !_interactable) return;
  Unselect();
  // A finger that slides off while still down keeps its click, so it just unselects.
  if (!e.EligibleForClick) Press();
}

void VkNavigableButton::Select() {
  if (VkMusicManager* m = VkMusicManager::Instance()) m->PlayUIChooseButton();
  if (Animator* a = _animator.Get()) a->SetBool(BOOL_IS_SLECTED, true);
  OnSelect(this);
}

void VkNavigableButton::Unselect() {
  if (Animator* a = _animator.Get()) a->SetBool(BOOL_IS_SLECTED, false);
  OnUnselect(this);
}

void VkNavigableButton::Press() {
  if (VkMusicManager* m = VkMusicManager::Instance()) m->PlayUIButton(_pressedSound);
  OnClick();
}

void VkNavigableButton::Disable() { GetGameObject()->SetActive(false); }

VK_REGISTER_TYPE(VkNavigableButton);
