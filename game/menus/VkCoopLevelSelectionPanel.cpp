#include "game/menus/VkCoopLevelSelectionPanel.h"

#include <algorithm>

#include "engine/ui/MnLocalization.h"
#include "game/core/audio/VkMusicManager.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/services/VkServiceManager.h"
#include "game/core/utils/VkFormat.h"
#include "game/menus/VkMainMenu.h"
#include "game/menus/VkMenuCamera.h"
#include "game/menus/VkMenuManager.h"
#include "game/menus/VkMenuPanel.h"
#include "game/menus/VkSetupPanels.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

bool VkCoopLevelSelectionPanel::_hasSetScores = false;

namespace {
std::string Translate(const std::string& pKey) { return MorvinEngine::UI::MnLocalization::Instance()->Translate(pKey); }

std::string Repeat(const std::string& pText, int pCount) {
  std::string out;
  for (int i = 0; i < pCount; ++i) out += pText;
  return out;
}
}  // namespace

const VkEndlessLevelData* VkCoopLevelSelectionPanel::LevelAt(int pIndex) const {
  return pIndex >= 0 && pIndex < static_cast<int>(_levels.size())
             ? _levels[static_cast<size_t>(pIndex)].LevelData().get()
             : nullptr;
}

void VkCoopLevelSelectionPanel::SetSelectedLevel(int pLevel) {
  _selectedLevel = _levels.empty() ? 0 : std::clamp(pLevel, 0, LastIndex());
}

std::string VkCoopLevelSelectionPanel::GetLevelName(int pLevel) const {
  const VkEndlessLevelData* level = LevelAt(pLevel);
  return level ? Translate(level->NameKey()) : std::string();
}

void VkCoopLevelSelectionPanel::Start() { SetUp(); }

void VkCoopLevelSelectionPanel::SetUp() {
  VkGameManager* gm = VkGameManager::Instance();
  if (Image* image = _levelImage.Get()) image->GetGameObject()->SetActive(false);
  int count = static_cast<int>(_levels.size());
  gm->HasOnStarOnLevels.assign(static_cast<size_t>(std::max(0, count - NONE_LEVEL_NB)), false);

  // A stored entry from elsewhere (a shorter list, another build) is not an index here.
  VkGameSave* save = VkGameSave::Instance();
  int stored = save ? save->LastPlayedLevel() : FIRST_LEVEL_INDEX;
  _selectedLevel = count > 0 ? VkGameSave::CheckedIndex(stored, count, std::min(FIRST_LEVEL_INDEX, count - 1)) : 0;
  if (count > 0 && _selectedLevel != stored)
    Log::Warning("VkCoopLevelSelectionPanel: stored last level " + std::to_string(stored) + " is not in the list; " +
                 std::to_string(_selectedLevel) + " is used");

  if (Button* b = _leftArrow.Get()) b->OnClick.Add(this, &VkCoopLevelSelectionPanel::PreviousLevel);
  if (Button* b = _rightArrow.Get()) b->OnClick.Add(this, &VkCoopLevelSelectionPanel::NextLevel);
  if (VkNavigableButton* b = _continueButton.Get()) b->OnClick.Add(this, &VkCoopLevelSelectionPanel::Continue);
  if (Camera* c = _specialCamera.Get()) c->GetGameObject()->SetActive(false);
  VkSetupPanels::SetInput(_graphicRaycaster, false);

  _isLocked = false;
  int sum = 0, total = 0;
  VkILeaderboard* board = VkServiceManager::Instance()->Leaderboard();
  for (int i = 0; i < count; ++i) {
    const VkEndlessLevelData* level = LevelAt(i);
    if (!level) continue;
    VkArenaLevelScoreData record(*level);
    int stars = record.Stars();
    if (i > 0 && i < count - 1) {
      gm->HasOnStarOnLevels[static_cast<size_t>(i - 1)] = stars > 0;
      if (stars == 0) _isLocked = true;
      if (!_hasSetScores && board) board->UpdateScore(i - 1, record.HighScore());
    }
    sum += stars;
    total += level->StarCount();
  }
  if (Label* label = _totalStarsLabel.Get()) label->SetText(VkFormat::Format("{0:00}/{1}{2}", sum, total, _starText));
  _hasSetScores = true;
  if (gm->NbStars() < 0) gm->SetNbStars(sum);
  GetGameObject()->SetActive(false);
}

void VkCoopLevelSelectionPanel::OnDestroy() {
  if (Button* b = _leftArrow.Get()) b->OnClick.Remove(this, &VkCoopLevelSelectionPanel::PreviousLevel);
  if (Button* b = _rightArrow.Get()) b->OnClick.Remove(this, &VkCoopLevelSelectionPanel::NextLevel);
  if (VkNavigableButton* b = _continueButton.Get()) b->OnClick.Remove(this, &VkCoopLevelSelectionPanel::Continue);
}

void VkCoopLevelSelectionPanel::StartMenu() {
  VkSetupPanels::PlaceCamera(_menuCamera, GetGameObject(), _cameraPosition);
  ShowPanel();
  GainFocus();
}

void VkCoopLevelSelectionPanel::ShowPanel() {
  if (Image* image = _levelImage.Get()) image->GetGameObject()->SetActive(true);
  if (Camera* c = _specialCamera.Get()) {
    if (_levelIconRT) c->TargetTexture = _levelIconRT;
    c->GetGameObject()->SetActive(true);
  }
  GetGameObject()->SetActive(true);
  Show(false);
}

void VkCoopLevelSelectionPanel::HidePanel() {
  if (Image* image = _levelImage.Get()) image->GetGameObject()->SetActive(false);
  if (Camera* c = _specialCamera.Get()) c->GetGameObject()->SetActive(false);
  GetGameObject()->SetActive(false);
}

void VkCoopLevelSelectionPanel::GainFocus() {
  VkGameManager::Instance()->SetMenuState(E_MenuState::Coop);
  VkSetupPanels::SetInput(_graphicRaycaster, true);
  VkSetupPanels::SubscribeBack(this, &VkCoopLevelSelectionPanel::Back);
}

void VkCoopLevelSelectionPanel::LoseFocus() {
  VkSetupPanels::SetInput(_graphicRaycaster, false);
  VkSetupPanels::UnsubscribeBack(this, &VkCoopLevelSelectionPanel::Back);
}

void VkCoopLevelSelectionPanel::PreviousLevel() {
  if (_levels.empty()) return;
  if (VkMusicManager* m = VkMusicManager::Instance()) m->PlayUIChooseButton();
  _selectedLevel = _selectedLevel <= 0 ? LastIndex() : _selectedLevel - 1;
  Show(true);
}

void VkCoopLevelSelectionPanel::NextLevel() {
  if (_levels.empty()) return;
  if (VkMusicManager* m = VkMusicManager::Instance()) m->PlayUIChooseButton();
  _selectedLevel = _selectedLevel >= LastIndex() ? 0 : _selectedLevel + 1;
  Show(true);
}

void VkCoopLevelSelectionPanel::Show(bool pAnimate) {
  if (_levels.empty()) return;
  _selectedLevel = std::clamp(_selectedLevel, 0, LastIndex());
  const VkLevelInfoData& entry = _levels[static_cast<size_t>(_selectedLevel)];
  const VkEndlessLevelData* level = entry.LevelData().get();
  VkNavigableButton* go = _continueButton.Get();
  if (go) go->SetInteractable(true);
  if (Image* image = _levelImage.Get()) image->Sprite = entry.Icon();
  if (auto* description = _descriptionLabel.Get()) {
    description->UpdateText(level ? Translate(level->DescriptionKey()) : std::string(), pAnimate);
  }
  if (Label* name = _levelNameLabel.Get()) name->SetText(level ? Translate(level->NameKey()) : std::string());
  if (Button* b = _leftArrow.Get()) b->Interactable = _selectedLevel > 0;
  if (Button* b = _rightArrow.Get()) b->Interactable = _selectedLevel < LastIndex();

  bool cinematic = _selectedLevel == INDEX_INTRO || _selectedLevel == LastIndex();
  Label* score = _highScoreLabel.Get();
  if (cinematic) {
    if (score) score->SetText(_videoText);
    if (_selectedLevel == LastIndex() && _isLocked) {
      if (Image* image = _levelImage.Get()) image->Sprite = _lockedLevelIcon;
      if (go) go->SetInteractable(false);
    }
    if (!_cinematicsPlayable && go) go->SetInteractable(false);
    return;
  }
  int stars = level ? std::clamp(VkArenaLevelScoreData(*level).Stars(), 0, 3) : 0;
  int best = level ? VkArenaLevelScoreData(*level).HighScore() : 0;
  if (score)
    score->SetText(Repeat(_starText, stars) + Repeat(_noStarText, 3 - stars) + "\n" +
                   VkFormat::Format(Translate(_highScoreKey), best) + "\n");
  if (!level && go) go->SetInteractable(false);
}

void VkCoopLevelSelectionPanel::LaunchCinematic(int pIndex) {
  LoseFocus();
  if (VkGameSave* save = VkGameSave::Instance()) {
    save->SetLastPlayedLevel(pIndex);
    save->Save(true);
  }
  VkGameManager::Instance()->LaunchStory(_levels[static_cast<size_t>(pIndex)].LevelData());
}

void VkCoopLevelSelectionPanel::Continue() {
  if (_levels.empty()) return;
  if (_selectedLevel == INDEX_INTRO || _selectedLevel == LastIndex()) {
    if (!_cinematicsPlayable || (_selectedLevel == LastIndex() && _isLocked)) return;
    LaunchCinematic(_selectedLevel);
    return;
  }
  VkCoopCharacterSelectionPanel* selection = _characterSelectionPanel.Get();
  if (!selection)
    if (VkMenuManager* manager = VkSetupPanels::Manager())
      selection = dynamic_cast<VkCoopCharacterSelectionPanel*>(manager->_coopCharacterSelectionPanel.Get());
  if (!selection || !LevelAt(_selectedLevel)) {
    Log::Warning("VkCoopLevelSelectionPanel: no level or character selection to go on to");
    return;
  }
  VkSetupPanels::SetInput(_graphicRaycaster, false);
  selection->LevelData = _levels[static_cast<size_t>(_selectedLevel)].LevelData();
  selection->LevelIndex = _selectedLevel;
  if (VkMenuCamera* camera = VkSetupPanels::Camera(_menuCamera)) camera->Right(this, selection);
}

void VkCoopLevelSelectionPanel::Back() {
  VkSetupPanels::SetInput(_graphicRaycaster, false);
  VkIPanel* main = MenuPanelOf(_mainMenu);
  if (!main)
    if (VkMenuManager* manager = VkSetupPanels::Manager()) main = manager->_mainMenu.Get();
  if (VkMenuCamera* camera = VkSetupPanels::Camera(_menuCamera)) camera->Left(this, main);
}

// ---------------------------------------------------------------- character selection

void VkCoopCharacterSelectionPanel::ShowPanel() {
  if (!PreviousPanel())
    if (VkMenuManager* manager = VkSetupPanels::Manager()) SetPreviousPanel(MenuPanelOf(manager->_levelSelectionPanel));
  VkCharacterSelectionPanelBase::ShowPanel();
}

void VkCoopCharacterSelectionPanel::ShowBotPanel() {
  VkCharacterSelectionPanelBase::ShowBotPanel();
  VkCharacterSelectionPanelBase::LaunchGame();
  if (VkGameSave* save = VkGameSave::Instance()) {
    save->SetLastPlayedLevel(LevelIndex);
    save->Save(true);
  }
  VkGameManager::Instance()->LaunchCoopLevel(LevelData, _coopLogicPrefab, LevelIndex);
}

VK_REGISTER_TYPE(VkCoopLevelSelectionPanel);
VK_REGISTER_TYPE(VkCoopCharacterSelectionPanel);
