/*
 * Turns pointer hover on costume items and colour buttons into selections, and dresses, animates
 * and voices the booth that shows the result. An item or button marks itself selected and fires
 * OnSelect, but does not clear the one selected before it: whoever listens has to call Unselect on
 * that one. The booth holds no link to the items; its owner passes an item and a colour's skins to
 * UpdateCostumeInfo. Pictures, sounds and animators that are not assigned are skipped.
 */
#include "game/menus/VkCharacterSelectionItems.h"

#include "game/core/audio/VkMusicManager.h"
#include "game/core/settings/VkSettings.h"
#include "platform/core/Reflect.h"

namespace {
void PlayChoose() {
  if (VkMusicManager* m = VkMusicManager::Instance()) m->PlayUIChooseButton();
}
void Tint(const Ref<Image>& pImage, Color pColor) {
  if (Image* i = pImage.Get()) i->Color = pColor;
}
void PlayAtRandomPitch(const Ref<AudioSource>& pSound) {
  if (AudioSource* s = pSound.Get()) {
    s->SetPitch(Random::Range(0.9f, 1.1f));
    s->Play();
  }
}
void Stop(const Ref<AudioSource>& pSound) {
  if (AudioSource* s = pSound.Get()) s->Stop();
}
// Both triggers are reset first because a trigger stays set until a transition consumes it.
// Without that, a quick open and close could leave the old one pending and play it later.
void Trigger(const Ref<Animator>& pAnimator, int pReset1, int pReset2, int pSet) {
  if (Animator* a = pAnimator.Get()) {
    a->ResetTrigger(pReset1);
    a->ResetTrigger(pReset2);
    a->SetTrigger(pSet);
  }
}
}  // namespace

void VkCharacterItem::Init(std::shared_ptr<VkCostumeData> pCostume, int pCharacterIndex, int pCostumeIndex,
                           int pItemIndex) {
  _rect = Ref<RectTransform>(RectTransform::Of(GetGameObject()));
  CharacterIndex = pCharacterIndex;
  CostumeIndex = pCostumeIndex;
  ItemIndex = pItemIndex;
  _costume = std::move(pCostume);
  if (Image* icon = _icon.Get()) {
    icon->Sprite = _costume ? _costume->Sprite() : nullptr;
    icon->Color = Color::White();
  }
}

// Looks up the same character and costume position in another asset, so the assets of all colours
// must list their costumes in the same order.
std::shared_ptr<VkCostumeData> VkCharacterItem::GetCostumeDataFromSkinData(const VkSkinData* pSkinData) const {
  return pSkinData ? pSkinData->CostumeAt(CharacterIndex, CostumeIndex) : nullptr;
}

void VkCharacterItem::OnPointerEnter(PointerEventData& e) {
  // Hovering is enough to select. The selected item ignores further entries, so the sound and the
  // event do not repeat.
  if (e.PointerId == 0 && !_isSelected) Select(true);
}

void VkCharacterItem::Select(bool pPlaySound) {
  if (pPlaySound) PlayChoose();
  _isSelected = true;
  OnSelect(this);
}

void VkCharacterItemWithSubIcon::Init(std::shared_ptr<VkCostumeData> pCostume, int pCharacterIndex, int pCostumeIndex,
                                      int pItemIndex) {
  VkCharacterItem::Init(std::move(pCostume), pCharacterIndex, pCostumeIndex, pItemIndex);
  // Must follow the base Init, which has just reset the icon to white; the second picture would
  // otherwise copy the tint from before.
  if (Image* icon = _icon.Get()) Tint(_subIcon, icon->Color);
}

void VkColorButton::Init() {
  VkSettings* settings = VkSettings::Instance();
  if (settings && _colorIndex >= 0 && _colorIndex < static_cast<int>(settings->PlayerColors.size()))
    Tint(_background, settings->PlayerColors[static_cast<size_t>(_colorIndex)]);
  if (Graphic* cursor = _cursor.Get()) cursor->SetEnabled(false);
}

void VkColorButton::OnPointerEnter(PointerEventData& e) {
  if (e.PointerId == 0 && !_isSelected) Select(true);
}

void VkColorButton::Select(bool pPlaySound) {
  if (pPlaySound) PlayChoose();
  if (Graphic* cursor = _cursor.Get()) cursor->SetEnabled(true);
  _isSelected = true;
  OnSelect(this);
}

void VkColorButton::Unselect() {
  if (Graphic* cursor = _cursor.Get()) cursor->SetEnabled(false);
  _isSelected = false;
}

void VkPlayerSelectionUI::Awake() {
  // A sound sitting on the booth's own object is left alone, since unparenting it would move the
  // booth itself to the scene root.
  for (const Ref<AudioSource>& sound : {_doorOpenSfx, _doorCloseSfx})
    if (AudioSource* s = sound.Get(); s && s->GetGameObject() != GetGameObject())
      s->GetGameObject()->SetParent(static_cast<GameObject*>(nullptr));
}

void VkPlayerSelectionUI::SetBackgroundColor(Color pColor) { Tint(_background, pColor); }

void VkPlayerSelectionUI::ShowCharacterPanel() {
  Trigger(_doorAnimator, TRIGGER_OPEN_DOOR, TRIGGER_CLOSE_DOOR, TRIGGER_OPEN_DOOR);
  PlayCostume(TRIGGER_IDLE);
  Stop(_doorCloseSfx);
  PlayAtRandomPitch(_doorOpenSfx);
}

bool VkPlayerSelectionUI::UpdateCostumeInfo(const VkCharacterItem* pItem, const VkSkinData* pSkinData) {
  std::shared_ptr<VkCostumeData> costume = pItem ? pItem->GetCostumeDataFromSkinData(pSkinData) : nullptr;
  // A colour without this costume falls back to the one the item was built with, so the result is
  // false only when there is no item or neither source has a costume.
  if (!costume && pItem) costume = pItem->Costume();
  // Stored before the early return: a failed update clears ShownCostume while the pictures keep
  // their last look.
  _shown = costume;
  if (!costume) return false;
  if (Image* body = _costume.Get()) {
    body->Sprite = costume->Sprite();
    body->Color = Color::White();
  }
  Tint(_leftLeg, costume->DarkLegColor());
  Tint(_rightLeg, costume->LightLegColor());
  Tint(_leftHand, costume->LeftHandColor());
  Tint(_rightHand, costume->RightHandColor());
  if (Image* wing = _angelWing.Get()) {
    wing->Color = Color::White();
    VkSettings* settings = VkSettings::Instance();
    // The test for an empty name keeps an unset setting from matching a costume whose sprite name
    // is empty too.
    wing->SetEnabled(settings && !settings->AngelSpriteName.empty() &&
                     costume->SpriteName() == settings->AngelSpriteName);
  }
  return true;
}

void VkPlayerSelectionUI::Play() {
  if (VkMusicManager* m = VkMusicManager::Instance()) m->PlayUIButton();
  PlayCostume(TRIGGER_READY);
}

void VkPlayerSelectionUI::Selecting() { PlayCostume(TRIGGER_IDLE); }

void VkPlayerSelectionUI::OnClose() {
  Trigger(_doorAnimator, TRIGGER_OPEN_DOOR, TRIGGER_CLOSE_DOOR, TRIGGER_CLOSE_DOOR);
  PlayAtRandomPitch(_doorCloseSfx);
  Stop(_doorOpenSfx);
}

void VkPlayerSelectionUI::PlayCostume(int pTrigger) {
  Trigger(_costumeAnimator, TRIGGER_IDLE, TRIGGER_READY, pTrigger);
}

VK_REGISTER_TYPE(VkCharacterItem);
VK_REGISTER_TYPE(VkCharacterItemWithSubIcon);
VK_REGISTER_TYPE(VkColorButton);
VK_REGISTER_TYPE(VkPlayerSelectionUI);
