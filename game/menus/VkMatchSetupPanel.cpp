/*
 * Holds the steps that match set-up panels have in common. The focus methods pass the raycaster
 * and the back handler to VkSetupPanels, and going back is a camera move to the left. The
 * victories row turns one index into the match's setting, the row's text and the title label
 * together.
 */
#include "game/menus/VkMatchSetupPanel.h"

#include <algorithm>

#include "game/core/saves/VkGameSave.h"
#include "game/menus/VkMainMenu.h"
#include "game/menus/VkMenuCamera.h"
#include "game/menus/VkMenuManager.h"
#include "game/versus/VkMultiHelper.h"

// A _mainMenu that is set but is not a panel also falls back to the manager's.
VkIPanel* VkMatchSetupPanel::MainMenu() const {
  if (auto* own = dynamic_cast<VkIPanel*>(_mainMenu.Get())) return own;
  VkMenuManager* manager = VkSetupPanels::Manager();
  return manager ? dynamic_cast<VkIPanel*>(manager->_mainMenu.Get()) : nullptr;
}

void VkMatchSetupPanel::GainFocus() {
  VkSetupPanels::GainFocus(this, _graphicRaycaster, _description, &VkMatchSetupPanel::GoBackToMainMenu);
}

void VkMatchSetupPanel::LoseFocus() {
  VkSetupPanels::LoseFocus(this, _graphicRaycaster, &VkMatchSetupPanel::GoBackToMainMenu);
}

void VkMatchSetupPanel::HidePanel() { GetGameObject()->SetActive(false); }

void VkMatchSetupPanel::GoBackToMainMenu() {
  VkSetupPanels::SetInput(_graphicRaycaster, false);
  if (VkMenuCamera* camera = VkSetupPanels::Camera(_menuCamera)) camera->Left(this, MainMenu());
}

// The shortest list decides, so one index fits all three: sizes 3, 5 and 4 give 3, and an empty
// list gives 0.
int VkMatchSetupPanel::NbVictoriesEntries() const {
  return static_cast<int>(std::min({_nbVictoriesValues.size(), _nbRoundsValues.size(), _victoriesKeys.size()}));
}

// Reads the match type from the current settings, so that has to be set first. With no usable
// entry, the match and labels stay untouched.
void VkMatchSetupPanel::ApplyVictories(VkArrowNavigableButton* pRow, const std::string& pOneTitleKey) {
  int n = NbVictoriesEntries();
  if (n == 0) return;
  _nbVictoriesIndex = VkGameSave::CheckedIndex(_nbVictoriesIndex, n);
  auto i = static_cast<size_t>(_nbVictoriesIndex);
  bool championship = VkMultiHelper::MatchSettings().IsChampionship;
  int value = championship ? _nbRoundsValues[i] : _nbVictoriesValues[i];
  VkMultiHelper::SetNbVictories(value);
  if (pRow) pRow->Refresh(VkSetupPanels::Translate(_victoriesKeys[i]));
  if (VkValueLocalizedString* label = _victoryLabel.Get()) {
    bool one = value == 1 && !pOneTitleKey.empty();
    label->Key = championship ? _championshipTitleKey : one ? pOneTitleKey : _winnerTakesAllTitleKey;
    label->SetValue(std::to_string(value));
  }
}

std::string VkMatchSetupPanel::MatchTypeDescriptionKey() const {
  return VkMultiHelper::MatchSettings().IsChampionship ? _championshipDescriptionKey : _winnerTakesAllDescriptionKey;
}
