/*
 * Starts with the button disabled and shows the tap-to-play text exactly while the button and its
 * shadow are off.
 */
#include "game/menus/widgets/VkBackButton.h"

#include "platform/core/Reflect.h"

void VkBackButton::Start() {
  _alphaButton = Ref<VkAlphaButton>(GetComponent<VkAlphaButton>());
  if (VkAlphaButton* a = _alphaButton.Get())
    if (Button* b = a->Button()) b->OnClick.Add(this, &VkBackButton::Back);
  Interactable(false);
}

void VkBackButton::Interactable(bool pValue) {
  if (VkAlphaButton* a = _alphaButton.Get()) a->SetInteractable(pValue);
  if (Graphic* s = _shadow.Get()) s->SetEnabled(pValue);
  if (MorvinEngine::UI::MnScaledAnimatedText* t = _tapToPlay.Get()) {
    // The text is activated before Animate, so the animation starts on an active object.
    t->GetGameObject()->SetActive(!pValue);
    if (!pValue) t->Animate();
  }
}

VK_REGISTER_TYPE(VkBackButton);
