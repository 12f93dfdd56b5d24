/*
 * Runs the cup medal award as two linked stages. The chest stage keeps the medal and the exit
 * callback, waits for the chest to be shown and then opened, and passes the medal to the reward
 * stage. Closing the reward stage closes the chest stage, which runs the callback. Hit testing is
 * switched off around each transition, so input counts only once a stage is ready.
 */
#include "game/menus/screens/VkCupScreen.h"

#include "game/core/fx/VkFlash.h"
#include "game/menus/screens/VkScreenInput.h"
#include "platform/core/Reflect.h"

void VkCupScreen::Awake() {
  VkSetHitTesting(_graphicRaycaster, this, false);
  if (VkChestHoldButton* b = _holdButton.Get()) b->Opens(_chest);
}

void VkCupScreen::Show(std::function<void()> pOnExit, E_Medal pMedal) {
  _medal = pMedal;
  _onExit = std::move(pOnExit);
  if (GameObject* p = _panel.Get()) p->SetActive(true);
  if (AudioSource* s = _chestShowSfx.Get()) s->Play();
  if (VkCupRewardScreen* r = _rewardScreen.Get()) r->GetGameObject()->SetActive(false);
  if (VkChest* c = _chest.Get()) c->BeginShow();
}

void VkCupScreen::HandleChestShown() { VkSetHitTesting(_graphicRaycaster, this, true); }

void VkCupScreen::HandleChestOpened() {
  if (GameObject* p = _panel.Get()) p->SetActive(false);
  VkSetHitTesting(_graphicRaycaster, this, false);
  if (VkChestHoldButton* b = _holdButton.Get()) b->GetGameObject()->SetActive(false);
  if (VkCupRewardScreen* r = _rewardScreen.Get()) r->Show(_medal);
}

void VkCupScreen::Close() {
  GetGameObject()->SetActive(false);
  // The callback leaves the member before it runs, so a second Close finds nothing to call, and a
  // callback that reaches this screen again meets an empty slot.
  std::function<void()> onExit = std::move(_onExit);
  _onExit = nullptr;
  if (onExit) onExit();
}

void VkCupRewardScreen::Awake() {
  if (VkNavigableButton* b = _continueButton.Get()) b->OnClick.Add(this, &VkCupRewardScreen::Continue);
}

void VkCupRewardScreen::Show(E_Medal pMedal) {
  VkSetHitTesting(_graphicRaycaster, this, false);
  // Active first: a flash on an inactive object would end at once.
  GetGameObject()->SetActive(true);
  if (VkFlash* f = _flash.Get())
    f->Flash([self = Ref<VkCupRewardScreen>(this)] {
      if (VkCupRewardScreen* s = self.Get()) s->HandleFlashEnded();
    });
  else HandleFlashEnded();
  for (const Ref<AudioSource>& sfx : _openChestSfxs)
    if (AudioSource* s = sfx.Get()) s->Play();
  auto medal = static_cast<size_t>(pMedal);
  // A medal beyond the sprite list leaves the icon as it was.
  if (Image* icon = _medalIcon.Get(); icon && medal < _medalSprites.size()) icon->Sprite = _medalSprites[medal];
}

void VkCupRewardScreen::HandleFlashEnded() { VkSetHitTesting(_graphicRaycaster, this, true); }

void VkCupRewardScreen::Close() {
  VkSetHitTesting(_graphicRaycaster, this, false);
  if (VkCupScreen* c = _cupScreen.Get()) c->Close();
}

VK_REGISTER_TYPE(VkCupScreen);
VK_REGISTER_TYPE(VkCupRewardScreen);
