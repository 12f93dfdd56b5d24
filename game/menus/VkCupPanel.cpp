/*
 * Lets the player pick a cup, then a fighter and bots, and launches the cup. Start restores the
 * last cup, wires the buttons and fills the run's medal table if it is still empty; the arrows
 * then move _selectedCup and Refresh redraws from it. Continue copies the cup and its position to
 * the character selection, whose bot panel calls LaunchGame back on validation. A cup has two
 * numbers that must not be mixed: its position in the list, which is saved, and its own Index,
 * which places it in the medal table.
 */
#include "game/core/utils/VkCycle.h"
#include "game/menus/VkCupPanel.h"

#include <algorithm>

#include "engine/ui/MnLocalization.h"
#include "game/core/audio/VkMusicManager.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/utils/VkFormat.h"
#include "game/menus/VkBotPanel.h"
#include "game/menus/VkMainMenu.h"
#include "game/menus/VkMenuCamera.h"
#include "game/menus/VkMenuManager.h"
#include "game/menus/VkMenuPanel.h"
#include "game/menus/VkSetupPanels.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkRoundOptionsProviders.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

namespace {
void SetShown(const Ref<Image>& pImage, bool pValue) {
  if (Image* i = pImage.Get()) i->GetGameObject()->SetActive(pValue);
}
}  // namespace

// ---------------------------------------------------------------- description

void VkCupDescriptionPanel::SetData(const VkCupData& pCupData) {
  // One image per round: with 5 images, a cup of 3 rounds fills the first three and hides the
  // other two. A round without a game mode hides its image too.
  for (size_t i = 0; i < _gameModes.size(); ++i) {
    Image* image = _gameModes[i].Get();
    if (!image) continue;
    bool shown = static_cast<int>(i) < pCupData.NbRounds() && pCupData.GetData(static_cast<int>(i)).GameMode;
    image->GetGameObject()->SetActive(shown);
    if (shown) image->Sprite = pCupData.GetData(static_cast<int>(i)).GameMode->Icon();
  }
  // An image and its modifier are paired by position, and the loop stops at the shorter list.
  for (size_t i = 0; i < _modifiers.size() && i < _modifiersOrder.size(); ++i)
    SetShown(_modifiers[i], pCupData.ContainsModifier(_modifiersOrder[i]));
}

// ---------------------------------------------------------------- carousel

VkCupCharacterSelectionPanel* VkCupPanel::CharacterSelectionPanel() const {
  // The panel's own reference wins over the manager's. The cast gives null when the manager holds
  // another type, so callers have to check.
  if (VkCupCharacterSelectionPanel* own = _characterSelectionPanel.Get()) return own;
  VkMenuManager* manager = VkSetupPanels::Manager();
  return manager ? dynamic_cast<VkCupCharacterSelectionPanel*>(manager->_cupCharacterSelectionPanel.Get()) : nullptr;
}

void VkCupPanel::Awake() {
  // Done before Start, because the later code dereferences the entries without a check. Positions,
  // the saved one included, are counted after this removal.
  std::erase(_cupsData, nullptr);
  VkSetupPanels::SetInput(_graphicRaycaster, false);
}

void VkCupPanel::Start() {
  int count = static_cast<int>(_cupsData.size());
  if (VkGameSave* save = VkGameSave::Instance()) {
    int stored = save->LastCupPlayed();
    _selectedCup = VkGameSave::CheckedIndex(stored, count);
    if (_selectedCup != stored)
      Log::Warning("VkCupPanel: stored last cup " + std::to_string(stored) + " is not offered; " +
                   std::to_string(_selectedCup) + " is used");
  }
  if (Button* b = _leftArrowButton.Get()) b->OnClick.Add(this, &VkCupPanel::PreviousCup);
  if (Button* b = _rightArrowButton.Get()) b->OnClick.Add(this, &VkCupPanel::NextCup);
  if (VkNavigableButton* b = _continueButton.Get()) b->OnClick.Add(this, &VkCupPanel::Continue);
  VkSetupPanels::SetInput(_graphicRaycaster, false);
  if (Camera* c = _specialCamera.Get()) c->GetGameObject()->SetActive(false);
  GetGameObject()->SetActive(false);

  // Made once per run from the Easy medals; the final results raise it afterwards.
  VkGameManager* gm = VkGameManager::Instance();
  // A table already filled is left alone, so coming back to the menu does not overwrite medals won
  // since.
  if (gm->CupMedals.empty()) {
    int size = 0;
    // Sized by the highest Index and not by the number of cups: indexes 0, 1 and 4 give 5 places,
    // with 2 and 3 staying at zero.
    for (const auto& cup : _cupsData) size = std::max(size, cup->Index() + 1);
    gm->CupMedals.assign(static_cast<size_t>(size), 0);
    for (const auto& cup : _cupsData) {
      // A negative Index would be cast to a huge position, so that cup is skipped with a warning.
      if (cup->Index() < 0) {
        Log::Warning("VkCupPanel: cup " + cup->AssetPath() + " has no place in the medal table");
        continue;
      }
      gm->CupMedals[static_cast<size_t>(cup->Index())] = static_cast<int>(cup->GetMedal(E_BotsDifficulty::Easy));
    }
  }
  SetShown(_cupImage, false);
  SetShown(_cupBackgroundImage, false);
}

void VkCupPanel::StartMenu() {
  VkSetupPanels::PlaceCamera(_menuCamera, GetGameObject(), _cameraPosition);
  ShowPanel();
  GainFocus();
}

void VkCupPanel::GainFocus() {
  VkSetupPanels::SetInput(_graphicRaycaster, true);
  VkSetupPanels::SubscribeBack(this, &VkCupPanel::Back);
}

void VkCupPanel::LoseFocus() {
  VkSetupPanels::SetInput(_graphicRaycaster, false);
  VkSetupPanels::UnsubscribeBack(this, &VkCupPanel::Back);
}

void VkCupPanel::ShowPanel() {
  if (Camera* c = _specialCamera.Get()) {
    // Without a texture of its own the panel leaves the camera's target as it is.
    if (_cupIconRT) c->TargetTexture = _cupIconRT;
    c->GetGameObject()->SetActive(true);
  }
  SetShown(_cupImage, true);
  SetShown(_cupBackgroundImage, true);
  GetGameObject()->SetActive(true);
  Refresh(false);
}

void VkCupPanel::HidePanel() {
  SetShown(_cupImage, false);
  SetShown(_cupBackgroundImage, false);
  if (Camera* c = _specialCamera.Get()) c->GetGameObject()->SetActive(false);
  GetGameObject()->SetActive(false);
}

void VkCupPanel::PreviousCup() {
  if (_cupsData.empty()) return;
  if (VkMusicManager* m = VkMusicManager::Instance()) m->PlayUIChooseButton();
  _selectedCup = VkCycle(_selectedCup, -1, static_cast<int>(_cupsData.size()));
  Refresh(true);
}

void VkCupPanel::NextCup() {
  if (_cupsData.empty()) return;
  if (VkMusicManager* m = VkMusicManager::Instance()) m->PlayUIChooseButton();
  _selectedCup = VkCycle(_selectedCup, 1, static_cast<int>(_cupsData.size()));
  Refresh(true);
}

void VkCupPanel::Refresh(bool pAnimate) {
  int count = static_cast<int>(_cupsData.size());
  // Nothing can be drawn without a cup, and the lines below index the list directly.
  if (count == 0) return;
  _selectedCup = VkGameSave::CheckedIndex(_selectedCup, count);
  const VkCupData& cup = *_cupsData[static_cast<size_t>(_selectedCup)];
  if (Image* i = _cupImage.Get()) i->Sprite = cup.Icon();
  // The position is shown from 1: the second of five cups reads as its name followed by (2/5).
  if (Label* l = _cupNameLabel.Get())
    l->SetText(VkFormat::Format("{0} ({1}/{2})", VkSetupPanels::Translate(cup.NameKey()), _selectedCup + 1, count));
  // Crown d belongs to difficulty d, so the images must follow the order of the enum; extra images
  // are not touched.
  for (size_t d = 0; d < _cupCrowns.size() && d < static_cast<size_t>(VkCupData::NB_DIFFICULTIES); ++d) {
    auto medal = static_cast<size_t>(cup.GetMedal(static_cast<E_BotsDifficulty>(d)));
    // The medal's value is the position of its sprite. A value past the end of the list leaves the
    // crown with the sprite it had.
    if (Image* crown = _cupCrowns[d].Get(); crown && medal < _cupSprites.size()) crown->Sprite = _cupSprites[medal];
  }
  // Only a change of cup animates; ShowPanel passes false so the panel opens without it.
  if (pAnimate)
    if (auto* d = _descriptionPanel.Get()) d->Animate();
  if (VkCupDescriptionPanel* description = _descriptionUI.Get()) description->SetData(cup);
  if (Button* b = _leftArrowButton.Get()) b->Interactable = _selectedCup > 0;
  if (Button* b = _rightArrowButton.Get()) b->Interactable = _selectedCup < count - 1;
}

void VkCupPanel::Continue() {
  VkCupCharacterSelectionPanel* selection = CharacterSelectionPanel();
  if (!selection || _cupsData.empty()) {
    Log::Warning("VkCupPanel: no cup or character selection to go on to");
    return;
  }
  VkSetupPanels::SetInput(_graphicRaycaster, false);
  selection->Data = _cupsData[static_cast<size_t>(_selectedCup)];
  // The position in the list, not the cup's own Index, because Start reads the saved value back as
  // a position.
  selection->CupIndex = _selectedCup;
  if (VkMenuCamera* camera = VkSetupPanels::Camera(_menuCamera)) camera->Right(this, selection);
}

void VkCupPanel::Back() {
  VkSetupPanels::SetInput(_graphicRaycaster, false);
  VkIPanel* main = MenuPanelOf(_mainMenu);
  if (!main)
    if (VkMenuManager* manager = VkSetupPanels::Manager()) main = manager->_mainMenu.Get();
  if (VkMenuCamera* camera = VkSetupPanels::Camera(_menuCamera)) camera->Left(this, main);
}

// ---------------------------------------------------------------- character selection

int VkCupCharacterSelectionPanel::NbPlayers() const {
  // At least one human and at most three: 0 becomes 1 and 5 becomes 3, each with a warning. The
  // field itself is not corrected, so the warning comes back with each call.
  int checked = std::clamp(_nbPlayers, 1, 3);
  if (checked != _nbPlayers)
    Log::Warning("VkCupCharacterSelectionPanel: " + std::to_string(_nbPlayers) + " humans; " + std::to_string(checked) +
                 " used");
  return checked;
}

void VkCupCharacterSelectionPanel::ShowPanel() {
  if (!PreviousPanel())
    if (VkMenuManager* manager = VkSetupPanels::Manager()) SetPreviousPanel(MenuPanelOf(manager->_cupPanel));
  VkCharacterSelectionPanelBase::ShowPanel();
}

// The simple bot panel seats a bot on every seat the humans leave and dresses them on validation.
void VkCupCharacterSelectionPanel::ShowBotPanel() {
  VkCharacterSelectionPanelBase::ShowBotPanel();
  // The launch is passed as a callback that captures this panel, so the panel has to stay alive
  // until the bot panel has called it.
  if (VkSimpleBotPanel* bots = _simpleBotPanel.Get())
    bots->ShowPanel(
        this, [this] { LaunchGame(); }, NbPlayers());
}

void VkCupCharacterSelectionPanel::LaunchGame() {
  // The base step and the match type come first, then the save, so the cup is remembered even if
  // the match is left early.
  VkCharacterSelectionPanelBase::LaunchGame();
  VkMultiHelper::Launch(E_MatchType::Cup);
  if (VkGameSave* save = VkGameSave::Instance()) {
    save->SetLastCupPlayed(CupIndex);
    save->Save(true);
  }
  VkGameManager* gm = VkGameManager::Instance();
  gm->SetMenuState(E_MenuState::Cup);
  // The provider shares ownership of the cup's data and is in place before LaunchMulti, the last
  // step.
  VkMultiHelper::RoundProvider = std::make_shared<VkCupOptionsProvider>(Data);
  gm->LaunchMulti(_multiLogic);
}

VK_REGISTER_TYPE(VkCupDescriptionPanel);
VK_REGISTER_TYPE(VkCupPanel);
VK_REGISTER_TYPE(VkCupCharacterSelectionPanel);
