/*
 * Runs a character selection from building the grid to filling the game manager's slots. Init
 * binds costumes to items and subscribes to their events, ShowPanel restores the stored colour and
 * character, and each selection event then redresses the booth and decides whether validate can be
 * pressed. ShowBotPanel settles the player's costume and leaves a pool of item indices, from which
 * PickBotCostumeData draws for the empty slots, so it has to run first. RegainFocus gives input
 * back when the bot panel is left without launching.
 */
#include "game/menus/VkCharacterSelectionPanelBase.h"

#include <algorithm>

#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameSave.h"
#include "game/menus/VkMenuCamera.h"
#include "game/menus/VkMenuManager.h"
#include "game/menus/VkSetupPanels.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

namespace {
// A stored index read back for a list: out of range falls back to 0 with a warning.
int CheckedStoredIndex(const char* pKey, int pIndex, int pCount) {
  int checked = VkGameSave::CheckedIndex(pIndex, pCount);
  if (checked != pIndex)
    Log::Warning(std::string("VkCharacterSelectionPanelBase: stored ") + pKey + " " + std::to_string(pIndex) +
                 " is out of range, " + std::to_string(checked) + " used");
  return checked;
}
}  // namespace

void VkCharacterSelectionPanelBase::Awake() {
  SetInput(false);
  GetGameObject()->SetActive(false);
}

void VkCharacterSelectionPanelBase::SetInput(bool pValue) {
  for (const Ref<GraphicRaycaster>& r : _graphicRaycasters) VkSetupPanels::SetInput(r, pValue);
}

int VkCharacterSelectionPanelBase::ColorIndex() const { return _colorButton ? _colorButton->ColorIndex() : 0; }

bool VkCharacterSelectionPanelBase::IsRandomItem(const VkCharacterItem* pItem) const {
  return pItem && pItem->ItemIndex == _randomItemIndex;
}

const VkSkinData* VkCharacterSelectionPanelBase::SkinOfColor(int pColorIndex) const {
  return pColorIndex >= 0 && pColorIndex < static_cast<int>(_allSkinData.size())
             ? _allSkinData[static_cast<size_t>(pColorIndex)].get()
             : nullptr;
}

std::shared_ptr<VkWeaponData> VkCharacterSelectionPanelBase::GunOfColor(int pColorIndex) const {
  return pColorIndex >= 0 && pColorIndex < static_cast<int>(_guns.size()) ? _guns[static_cast<size_t>(pColorIndex)]
                                                                          : nullptr;
}

// Numbers the costumes of all characters in one run, n. With characters of 2 and 3 costumes, the
// last costume gets character 1, costume 2, item 4. On a grid of 5 items, item 4 is then the
// random pick and the pool is 0 to 3. On a grid of 6, item 4 is still the random pick and item 5
// is hidden.
void VkCharacterSelectionPanelBase::Init(const VkSkinData* pSkinData) {
  _allCharacters.clear();
  int n = 0;
  int nbItems = static_cast<int>(_allItems.size());
  if (pSkinData) {
    const auto& characters = pSkinData->Characters();
    for (size_t c = 0; c < characters.size(); ++c) {
      // A missing character is skipped but c still advances, so CharacterIndex stays the position
      // in the asset that CostumeAt is asked for later.
      if (!characters[c]) continue;
      const auto& costumes = characters[c]->Costumes();
      for (size_t k = 0; k < costumes.size(); ++k, ++n) {
        // Goes on counting past the end of the grid so that the warning below can give the full
        // number of costumes.
        if (n >= nbItems) continue;
        if (VkCharacterItem* item = _allItems[static_cast<size_t>(n)].Get())
          item->Init(costumes[k], static_cast<int>(c), static_cast<int>(k), n);
        _allCharacters.push_back(n);
      }
    }
  }
  // The last item with a costume is the random pick: the whole grid, or fewer items for fewer costumes.
  _randomItemIndex = std::min(n, nbItems) - 1;
  // The random item leaves the pool, so a draw cannot return it.
  if (!_allCharacters.empty() && _allCharacters.back() == _randomItemIndex) _allCharacters.pop_back();
  if (n != nbItems)
    Log::Warning("VkCharacterSelectionPanelBase: " + std::to_string(n) + " costumes for " + std::to_string(nbItems) +
                 " grid items");
  // Items without a costume cannot be chosen.
  for (int i = n; i < nbItems; ++i)
    if (VkCharacterItem* item = _allItems[static_cast<size_t>(i)].Get()) item->GetGameObject()->SetActive(false);

  // A second Init rebinds the costumes but must not subscribe again, or one selection would be
  // handled twice.
  if (_wired) return;
  _wired = true;
  if (VkNavigableButton* b = _validateButton.Get()) b->OnClick.Add(this, [this] { ShowBotPanel(); });
  for (const Ref<VkColorButton>& ref : _colorButtons)
    if (VkColorButton* b = ref.Get()) {
      b->Init();
      b->OnSelect.Add(this, &VkCharacterSelectionPanelBase::HandleColorSelected);
    }
  // Gives the booth an item to show before anything is selected; no event is fired for it.
  if (!_allItems.empty()) _characterItem = _allItems.front();
  for (const Ref<VkCharacterItem>& ref : _allItems)
    if (VkCharacterItem* item = ref.Get())
      item->OnSelect.Add(this, &VkCharacterSelectionPanelBase::HandleCharacterSelected);
}

void VkCharacterSelectionPanelBase::ShowPanel() {
  // Built by the menu manager; outside the menu scene from the first colour's skins.
  if (!_wired) {
    VkMenuManager* manager = VkSetupPanels::Manager();
    Init(manager && manager->_skinDataForMenus ? manager->_skinDataForMenus.get() : SkinOfColor(0));
  }
  for (const Ref<VkColorButton>& ref : _colorButtons)
    if (VkColorButton* b = ref.Get()) b->Unselect();
  // With no save to restore from, no button is selected and ColorIndex gives 0.
  _colorButton.Reset();
  VkGameSave* save = VkGameSave::Instance();
  if (save && !_colorButtons.empty()) {
    int color = CheckedStoredIndex(VkGameSave::LAST_PLAYED_COLOR, save->LastPlayedColor(),
                                   static_cast<int>(_colorButtons.size()));
    // Select without sound still fires OnSelect, so HandleColorSelected does the real work. The
    // colour comes before the character because HandleCharacterSelected reads the colour from the
    // current button.
    if (VkColorButton* b = _colorButtons[static_cast<size_t>(color)].Get()) b->Select(false);
  }
  if (save && !_allItems.empty()) {
    int item = CheckedStoredIndex(VkGameSave::LAST_PLAYED_CHARACTER, save->LastPlayedCharacter(),
                                  static_cast<int>(_allItems.size()));
    VkCharacterItem* chosen = _allItems[static_cast<size_t>(item)].Get();
    // Init hides items that got no costume. If 6 costumes fill a grid of 8, a stored index of 7 is
    // in range but hidden, and the first item is taken instead.
    if (chosen && !chosen->GetGameObject()->ActiveSelf()) chosen = _allItems.front().Get();
    if (chosen) chosen->Select(false);
  }
  GetGameObject()->SetActive(true);
}

void VkCharacterSelectionPanelBase::GainFocus() {
  SetInput(true);
  if (VkPlayerSelectionUI* booth = _playerSelectionUI.Get()) {
    booth->ShowCharacterPanel();
    booth->UpdateCostumeInfo(_characterItem.Get(), SkinOfColor(ColorIndex()));
  }
  // Paired with the unsubscribe in LoseFocus, so back reaches this panel only while it has the
  // focus.
  VkSetupPanels::SubscribeBack(this, &VkCharacterSelectionPanelBase::Close);
}

void VkCharacterSelectionPanelBase::LoseFocus() {
  SetInput(false);
  VkSetupPanels::UnsubscribeBack(this, &VkCharacterSelectionPanelBase::Close);
}

void VkCharacterSelectionPanelBase::HidePanel() { GetGameObject()->SetActive(false); }

// Unselects the old button here, since a button does not know its neighbours. A colour beyond the
// list of backgrounds keeps the previous background, and without a booth the validate button is
// left as it was.
void VkCharacterSelectionPanelBase::HandleColorSelected(VkColorButton* pButton) {
  if (VkColorButton* previous = _colorButton.Get(); previous && previous != pButton) previous->Unselect();
  _colorButton = Ref<VkColorButton>(pButton);
  int color = pButton->ColorIndex();
  VkPlayerSelectionUI* booth = _playerSelectionUI.Get();
  if (!booth) return;
  if (color >= 0 && color < static_cast<int>(_backgroundColors.size()))
    booth->SetBackgroundColor(_backgroundColors[static_cast<size_t>(color)]);
  bool shown = booth->UpdateCostumeInfo(_characterItem.Get(), SkinOfColor(color));
  if (VkNavigableButton* b = _validateButton.Get()) b->SetInteractable(shown);
}

void VkCharacterSelectionPanelBase::HandleCharacterSelected(VkCharacterItem* pItem) {
  if (VkCharacterItem* previous = _characterItem.Get(); previous && previous != pItem) previous->Unselect();
  _characterItem = Ref<VkCharacterItem>(pItem);
  if (RectTransform* cursor = _cursorParent.Get()) {
    // The one cursor moves from item to item by changing parent; anchors and offset are then reset
    // so that it is anchored at the middle of the new item.
    cursor->GetGameObject()->SetParent(pItem->GetGameObject(), false);
    cursor->AnchorMin = cursor->AnchorMax = {0.5f, 0.5f};
    cursor->AnchoredPosition = {0, 0};
  }
  VkPlayerSelectionUI* booth = _playerSelectionUI.Get();
  bool shown = booth && booth->UpdateCostumeInfo(pItem, SkinOfColor(ColorIndex()));
  // Without a costume in the booth there is nothing to validate, so the button is switched off.
  if (VkNavigableButton* b = _validateButton.Get()) b->SetInteractable(shown);
}

// Keeps the index of the item picked in the grid, so a random pick is stored as the random item
// and not as the costume drawn for it.
void VkCharacterSelectionPanelBase::StoreChoice() {
  VkGameSave* save = VkGameSave::Instance();
  if (!save) return;
  save->SetLastPlayedColor(ColorIndex());
  if (VkCharacterItem* item = _characterItem.Get()) save->SetLastPlayedCharacter(item->ItemIndex);
}

void VkCharacterSelectionPanelBase::MoveBack() {
  if (VkMenuCamera* camera = VkSetupPanels::Camera(_menuCamera)) camera->Left(this, PreviousPanel());
}

void VkCharacterSelectionPanelBase::Close() {
  StoreChoice();
  if (VkPlayerSelectionUI* booth = _playerSelectionUI.Get()) booth->OnClose();
  MoveBack();
}

// Waits in real time, so the delay also passes while game time is stopped. Unlike Close, it
// neither stores the choice nor shuts the door.
Routine VkCharacterSelectionPanelBase::CloseAsync() {
  LoseFocus();
  co_await WaitForSecondsRealtime(_closeDelay);
  MoveBack();
}

// Uses the same fallback as the booth, so a slot gets the costume that was shown for that item and
// colour.
std::shared_ptr<VkCostumeData> VkCharacterSelectionPanelBase::CostumeOf(int pItemIndex, int pColorIndex) const {
  if (pItemIndex < 0 || pItemIndex >= static_cast<int>(_allItems.size())) return nullptr;
  const VkCharacterItem* item = _allItems[static_cast<size_t>(pItemIndex)].Get();
  if (!item) return nullptr;
  std::shared_ptr<VkCostumeData> costume = item->GetCostumeDataFromSkinData(SkinOfColor(pColorIndex));
  return costume ? costume : item->Costume();
}

// The colour comes from the slot's entry in PlayerColorIndexs, or is the slot number when that
// list is too short. If the list is {2, 0, 1}, slot 1 gets the skins and weapon of colour 0, and
// slot 3 those of colour 3. A negative slot turns into a huge size_t and is rejected.
void VkCharacterSelectionPanelBase::DressSlot(int pSlot, int pItemIndex) {
  VkGameManager* gm = VkGameManager::Instance();
  auto slot = static_cast<size_t>(pSlot);
  if (slot >= gm->PlayerData.size()) return;
  int color = slot < gm->PlayerColorIndexs.size() ? gm->PlayerColorIndexs[slot] : pSlot;
  gm->PlayerData[slot].CostumeData = CostumeOf(pItemIndex, color);
  if (slot < gm->WeaponData.size()) gm->WeaponData[slot] = GunOfColor(color);
}

// Draws without putting back, so costumes do not repeat until the pool is empty. With costumes {0,
// 1, 2} and the player on 1, a refill gives {0, 2}. With just {0} and the player on 0, the entry
// is kept and 0 is drawn again.
int VkCharacterSelectionPanelBase::DrawCostumeItem() {
  if (_availableCharacters.empty()) {
    _availableCharacters = _allCharacters;
    if (_availableCharacters.size() > 1) std::erase(_availableCharacters, _playerItemIndex);
  }
  if (_availableCharacters.empty()) return -1;
  auto pick = static_cast<size_t>(Random::Range(0, static_cast<int>(_availableCharacters.size())));
  int item = _availableCharacters[pick];
  _availableCharacters.erase(_availableCharacters.begin() + static_cast<std::ptrdiff_t>(pick));
  return item;
}

void VkCharacterSelectionPanelBase::ShowBotPanel() {
  VkSetupPanels::SetTopMenuInteractable(false);
  SetInput(false);
  if (VkPlayerSelectionUI* booth = _playerSelectionUI.Get()) booth->Play();

  // Starts from the full list at each validation; otherwise coming back from the bot panel would
  // leave the pool short of what was drawn before.
  _availableCharacters = _allCharacters;
  VkCharacterItem* chosen = _characterItem.Get();
  // Cleared before the draw below, because a refill removes this index from the pool and a value
  // from an earlier validation would wrongly drop a costume.
  _playerItemIndex = -1;
  if (chosen && !IsRandomItem(chosen)) {
    _playerItemIndex = chosen->ItemIndex;
    std::erase(_availableCharacters, _playerItemIndex);
  } else {
    _playerItemIndex = DrawCostumeItem();
    // A grid with only the random item: the player wears its picture.
    if (_playerItemIndex < 0 && chosen) _playerItemIndex = chosen->ItemIndex;
  }

  VkGameManager* gm = VkGameManager::Instance();
  gm->ResetPlayerData();
  // Has to come before DressSlot, which reads the colour of slot 0 from the game manager.
  gm->SetPlayerColorIndex(ColorIndex());
  DressSlot(0, _playerItemIndex);
}

void VkCharacterSelectionPanelBase::PickBotCostumeData(int pNbBots) {
  if (pNbBots <= 0) return;
  VkGameManager* gm = VkGameManager::Instance();
  for (int slot = 0; slot < static_cast<int>(gm->PlayerData.size()) && pNbBots > 0; ++slot) {
    // Slots that already have a costume do not count against pNbBots. With 4 slots and 2 bots,
    // slot 0 belongs to the player, slots 1 and 2 are dressed and slot 3 stays empty.
    if (gm->PlayerData[static_cast<size_t>(slot)].CostumeData) continue;
    int item = DrawCostumeItem();
    // A grid without a costume to draw gives the bots the player's own item.
    if (item < 0) item = _playerItemIndex;
    DressSlot(slot, item);
    --pNbBots;
  }
}

// Reverses the locks set by ShowBotPanel and puts the costume back to idle. The slots stay as they
// are until the next validation resets them.
void VkCharacterSelectionPanelBase::RegainFocus() {
  SetInput(true);
  if (VkPlayerSelectionUI* booth = _playerSelectionUI.Get()) booth->Selecting();
  VkSetupPanels::SetTopMenuInteractable(true);
}

void VkCharacterSelectionPanelBase::LaunchGame() { StoreChoice(); }
