/*
 * Ties the label's enabled state to the button's select and unselect events, subscribed in Awake
 * and removed in OnDestroy so the button keeps no handler to a destroyed text.
 */
#include "game/menus/widgets/VkActivableText.h"

#include "platform/core/Reflect.h"

void VkActivableText::Awake() {
  _label = Ref<Label>(GetComponent<Label>());
  if (VkNavigableButton* b = _button.Get()) {
    b->OnSelect.Add(this, &VkActivableText::Show);
    b->OnUnselect.Add(this, &VkActivableText::Hide);
  }
}

void VkActivableText::OnDestroy() {
  if (VkNavigableButton* b = _button.Get()) {
    b->OnSelect.Remove(this, &VkActivableText::Show);
    b->OnUnselect.Remove(this, &VkActivableText::Hide);
  }
}

void VkActivableText::SetShown(bool pValue) {
  if (Label* l = _label.Get()) l->SetEnabled(pValue);
}

VK_REGISTER_TYPE(VkActivableText);
