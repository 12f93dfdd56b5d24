/*
 * Keeps the canvas group's alpha and the shadow in step with the button's Interactable flag.
 */
#include "game/menus/widgets/VkAlphaButton.h"

#include "platform/core/Reflect.h"

void VkAlphaButton::Awake() {
  _canvasGroup = Ref<CanvasGroup>(GetComponent<CanvasGroup>());
  _button = Ref<::Button>(GetComponent<::Button>());
  UpdateAlpha();
}

void VkAlphaButton::SetInteractable(bool pValue) {
  if (::Button* b = _button.Get()) b->Interactable = pValue;
  // Reads the flag back from the button, so it must follow the write; without a button the
  // disabled alpha applies.
  UpdateAlpha();
  if (Graphic* s = _shadow.Get()) s->SetEnabled(pValue);
}

void VkAlphaButton::UpdateAlpha() {
  if (CanvasGroup* g = _canvasGroup.Get()) g->Alpha = Interactable() ? _enabledAlpha : _disabledAlpha;
}

VK_REGISTER_TYPE(VkAlphaButton);
