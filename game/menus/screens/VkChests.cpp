/*
 * Takes a chest from its entrance to its reward. VkChestScreen::Show starts the entrance, whose
 * end turns touches on; the hold button then charges the chest through Down and Update, and a
 * release drops the charge. A full charge makes EndOpen tell the screen, which swaps its panel for
 * the reward screen, and Continue there closes the chest screen and runs the exit callback.
 * Raycasters stay off between these steps, so touches count only when a step is ready for them.
 */
#include "game/menus/screens/VkChests.h"

#include <algorithm>

#include "engine/ui/MnLocalization.h"
#include "game/characters/VkTouchInputs.h"
#include "game/characters/look/VkCustomizedCharacter.h"
#include "game/core/fx/VkFlash.h"
#include "game/core/items/VkCostumeData.h"
#include "game/core/items/VkItemDatabase.h"
#include "game/core/items/VkSkinData.h"
#include "game/core/items/VkWeaponData.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/settings/VkSettings.h"
#include "platform/core/Methods.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

namespace {
void SetHit(const Ref<GraphicRaycaster>& pRaycaster, bool pValue) {
  if (GraphicRaycaster* r = pRaycaster.Get()) r->SetEnabled(pValue);
}
template <typename T> void SetShown(const Ref<T>& pComponent, bool pValue) {
  if (T* c = pComponent.Get()) c->GetGameObject()->SetActive(pValue);
}
}  // namespace

// ---------------------------------------------------------------- hold button

void VkChestHoldButton::OnPointerEnter(PointerEventData& e) {
  // Other fingers are ignored, so a second one sliding off does not end the hold.
  if (e.PointerId == 0) Select();
}

void VkChestHoldButton::OnPointerExit(PointerEventData& e) {
  if (e.PointerId == 0) Unselect();
}

void VkChestHoldButton::Select() {
  _isHeld = true;
  if (OnDown) OnDown();
}

void VkChestHoldButton::Unselect() {
  _isHeld = false;
  if (OnUp) OnUp();
}

// ---------------------------------------------------------------- chest

void VkChest::Awake() { _animator = Ref<Animator>(GetComponent<Animator>()); }

void VkChest::BeginShow() {
  _isShown = _isOpened = false;
  _time = 0;
  _screen = nullptr;
  _screenAnchor.Reset();
  // The named host, else the nearest one above the chest.
  for (GameObject* host = _chestScreen ? _chestScreen.Get() : GetGameObject(); host && !_screen;
       host = _chestScreen ? nullptr : host->Parent()) {
    // A named host gets one pass, even when it carries no screen; otherwise the walk climbs parent
    // by parent until a screen is found or the parents run out.
    std::vector<Component*> components;
    host->GetComponents<Component>(components);
    for (Component* c : components)
      if (auto* screen = dynamic_cast<VkIChestScreen*>(c)) {
        _screen = screen;
        // The interface pointer can't tell whether its component still lives, so this Ref to the
        // same component is checked before each call through it.
        _screenAnchor = Ref<Component>(c);
        break;
      }
  }
  // Without an animator no clip can report the end of the entrance, so it ends at once.
  if (Animator* a = _animator.Get()) a->SetTrigger(TRIGGER_SHOW);
  else EndShow();
}

void VkChest::EndShow() {
  // Both a clip and BeginShow can call this; the screen is told once per showing.
  if (_isShown) return;
  _isShown = true;
  // The opening waits for a finger, whether or not its clip says so.
  BeginOpen();
  if (_screen && _screenAnchor) _screen->HandleChestShown();
}

void VkChest::BeginOpen() {
  // Speed 0 holds the animation still until Down sets it running.
  if (Animator* a = _animator.Get()) a->SetSpeed(0);
}

void VkChest::Down() {
  if (!_isShown || _isOpened) return;
  if (AudioSource* s = _chestOpeningSfx.Get()) s->Play();
  if (Animator* a = _animator.Get()) a->SetSpeed(1);
  _isDown = true;
}

void VkChest::Update() {
  if (!_isDown || _isOpened) return;
  // At an _openSpeed of 0.5, one second of holding gives 0.5 and two seconds reach 1, which opens
  // the chest.
  _time += _openSpeed * Time::DeltaTime();
  if (Animator* a = _animator.Get()) a->Play(STATE_OPEN, 0, std::min(_time, 1.0f));
  // The end of the opening, whether or not the clip reports it.
  if (_time >= 1) EndOpen();
}

void VkChest::Up() {
  _isDown = false;
  Stop();
}

void VkChest::Stop() {
  if (AudioSource* s = _chestOpeningSfx.Get()) s->Stop();
  // An opened chest keeps its open pose when the finger leaves; only the sound is cut.
  if (_isOpened) return;
  if (Animator* a = _animator.Get()) {
    if (_isShown) a->Play(STATE_OPEN, 0, 0);
    a->SetSpeed(0);
  }
  // A partial charge is lost: letting go at 0.9 means starting again from 0.
  _time = 0;
}

// Only a held chest opens, even when its clip reaches the end on its own.
void VkChest::EndOpen() {
  // A clip that ends with no finger down and _time at 0.4 is ignored, while the call from Update
  // passes.
  if (_isOpened || !_isShown || (!_isDown && _time < 1)) return;
  // Set before the screen is told, so a release that arrives while the button is being hidden
  // can't wind the chest back.
  _isOpened = true;
  _isDown = false;
  VkTouchInputs::Vibrate();
  if (AudioSource* s = _chestOpeningSfx.Get()) s->Stop();
  if (_screen && _screenAnchor) _screen->HandleChestOpened();
}

// ---------------------------------------------------------------- chest screen

VkChestScreen::VkChestScreen() = default;
// Defined here because the header only declares VkSkinUnlocker, and unique_ptr needs the full type
// to delete it.
VkChestScreen::~VkChestScreen() = default;

void VkChestScreen::Awake() {
  SetHitTesting(false);
  if (VkChestHoldButton* b = _holdButton.Get()) b->Opens(_chest);
}

void VkChestHoldButton::Opens(Ref<VkChest> pChest) {
  OnDown = [pChest] {
    if (VkChest* c = pChest.Get()) c->Down();
  };
  OnUp = [pChest] {
    if (VkChest* c = pChest.Get()) {
      // Without this, Update would start charging again on the next frame, right after Stop had
      // set the time to 0.
      c->Release();
      c->Stop();
    }
  };
}

void VkChestScreen::SetHitTesting(bool pValue) { SetHit(_graphicRaycaster, pValue); }

void VkChestScreen::Show(std::function<void()> pOnExit) {
  // The screen owns the unlocker and the reward screen only borrows it. Without skin data it is
  // null, which makes the reward gold.
  _skinUnlocker = _allSkins ? _allSkins->CreateUnlocker() : nullptr;
  _onExit = std::move(pOnExit);
  _isClosed = false;
  if (GameObject* p = _panel.Get()) p->SetActive(true);
  if (AudioSource* s = _chestShowSfx.Get()) s->Play();
  SetShown(_rewardScreen, false);
  if (VkChest* c = _chest.Get()) c->BeginShow();
}

void VkChestScreen::HandleChestShown() { SetHitTesting(true); }

void VkChestScreen::HandleChestOpened() {
  SetShown(_holdButton, false);
  if (GameObject* p = _panel.Get()) p->SetActive(false);
  SetHitTesting(false);
  if (VkChestRewardScreen* r = _rewardScreen.Get()) r->Show(_skinUnlocker.get());
}

void VkChestScreen::Close() {
  if (_isClosed) return;
  _isClosed = true;
  // Runs a copy, so the callback may call Show again and replace _onExit while it is still
  // running.
  if (std::function<void()> onExit = _onExit) onExit();
}

// ---------------------------------------------------------------- reward

void VkChestRewardScreen::Awake() {
  if (VkNavigableButton* b = _continueButton.Get()) b->OnClick.Add(this, &VkChestRewardScreen::Continue);
}

void VkChestRewardScreen::SetHitTesting(bool pValue) { SetHit(_graphicRaycaster, pValue); }

void VkChestRewardScreen::Show(VkSkinUnlocker* pUnlocker) {
  SetHitTesting(false);
  // Active first: a flash on an inactive object would end at once.
  GetGameObject()->SetActive(true);
  for (const Ref<AudioSource>& sfx : _openChestSfxs)
    if (AudioSource* s = sfx.Get()) s->Play();
  VkSettings* settings = VkSettings::Instance();
  // Gold is given when there is no unlocker, when it has nothing left to unlock, or when the
  // database calls for a gold chest. An Unlock that returns nothing ends in gold as well.
  bool gold = !pUnlocker || !pUnlocker->CanUnlock() ||
              (settings && settings->ItemDatabase && settings->ItemDatabase->IsGoldChest());
  std::shared_ptr<VkCostumeData> costume = gold ? nullptr : pUnlocker->Unlock();
  if (costume) Show(costume);
  else ShowGoldReward();
  // Touches come back when the flash ends, or at once without a flash; otherwise the continue
  // button could not be pressed.
  if (VkFlash* f = _flash.Get())
    f->Flash([self = Ref<VkChestRewardScreen>(this)] {
      if (VkChestRewardScreen* s = self.Get()) s->HandleFlashEnded();
    });
  else HandleFlashEnded();
}

void VkChestRewardScreen::HandleFlashEnded() { SetHitTesting(true); }

void VkChestRewardScreen::ShowGoldReward() {
  _reward.reset();
  VkSettings* settings = VkSettings::Instance();
  if (VkValueLocalizedInt* l = _goldWonLabelLoc.Get()) l->SetValue(settings ? settings->GoldChestValue : 30);
  SetShown(_character, false);
  SetShown(_costumeImage, false);
  SetShown(_goldImage, true);
  SetShown(_goldWonLabel, true);
  SetShown(_characterUnlockLabel, false);
  // Runs for every gold reward, including one given because no costume could be unlocked.
  if (VkGameSave* save = VkGameSave::Instance()) save->ConsumeGoldChest();
}

void VkChestRewardScreen::Show(const std::shared_ptr<VkCostumeData>& pCostumeData) {
  _reward = pCostumeData;
  SetShown(_goldImage, false);
  SetShown(_goldWonLabel, false);
  SetShown(_characterUnlockLabel, true);
  if (Image* i = _costumeImage.Get()) {
    i->GetGameObject()->SetActive(true);
    i->Sprite = pCostumeData->Sprite();
  }
  if (Label* l = _characterUnlockLabel.Get())
    l->SetText(MorvinEngine::UI::MnLocalization::Instance()->Translate(_unlockKey));
  VkCustomizedCharacter* character = _character.Get();
  // Without a character the picture and the unlock text still show the reward.
  if (!character) return;
  character->GetGameObject()->SetActive(true);
  character->Clear();
  character->CreateSkin(pCostumeData, false);
  character->ApplyWeaponSkin(_defaultWeaponData.get(), false);
  VkSettings* settings = VkSettings::Instance();
  // The wings go with one costume, matched by sprite name; an empty setting matches none.
  bool angel =
      settings && !settings->AngelSpriteName.empty() && pCostumeData->SpriteName() == settings->AngelSpriteName;
  if (SpriteRenderer* wings = _catWingsRenderer.Get()) {
    wings->SetEnabled(angel);
    if (angel)
      if (SpriteRenderer* body = character->BodySprite()) {
        Transform& t = wings->GetGameObject()->GetTransform();
        // The local values that follow put the wings squarely on the body, whatever they hung from
        // before.
        t.SetParent(&body->GetGameObject()->GetTransform(), false);
        t.SetLocalScale({1, 1});
        t.SetLocalPosition({0, 0, 0});
        t.SetLocalRotation(0);
      }
  }
  // Gathered after the skin, weapon and wings are in place, so renderers added by those steps also
  // move to the screen's sorting layer and object layer.
  std::vector<SpriteRenderer*> renderers;
  character->GetGameObject()->GetComponentsInChildren<SpriteRenderer>(renderers, true);
  for (SpriteRenderer* r : renderers) {
    r->SetSortingLayerName(_sortingLayer);
    r->GetGameObject()->layer = _hudLayer;
  }
}

void VkChestRewardScreen::Continue() {
  // Comes before Close, whose callback may lead anywhere, so a second tap finds nothing to press.
  SetHitTesting(false);
  if (VkChestScreen* c = _chestScreen.Get()) c->Close();
}

VK_REGISTER_TYPE(VkChestHoldButton);
VK_REGISTER_TYPE(VkChest);
VK_REGISTER_TYPE(VkChestScreen);
VK_REGISTER_TYPE(VkChestRewardScreen);
// Registered by name so that the chest's animation clips can call them; each therefore has to cope
// with a call at an odd moment.
VK_REGISTER_METHOD(VkChest, EndShow);
VK_REGISTER_METHOD(VkChest, BeginOpen);
VK_REGISTER_METHOD(VkChest, EndOpen);
