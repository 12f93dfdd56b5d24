/*
 * Sets up a clashdome match in two panels. The first has four arrow rows for mode, level,
 * victories and match type; steps of mode and level go straight into the match settings shared
 * through VkMultiHelper, and the row and description are then refreshed from them. Validating
 * hands the data of the current level to the character selection and moves the camera there. Once
 * the bot panel confirms, that selection stores the choice, picks a round provider by mode and
 * either launches the match or opens a vote first.
 */
#include "game/core/utils/VkCycle.h"
#include "game/menus/VkClashdomePanel.h"

#include <algorithm>

#include "game/core/audio/VkMusicManager.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/flow/VkLoadingScreenManager.h"
#include "game/core/saves/VkGameSave.h"
#include "game/menus/VkBotPanel.h"
#include "game/menus/VkMainMenu.h"
#include "game/menus/VkMenuCamera.h"
#include "game/menus/VkMenuManager.h"
#include "game/menus/VkMenuPanel.h"
#include "game/menus/VkSetupPanels.h"
#include "game/menus/screens/VkVotePanel.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkRoundOptionsProviders.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

using VkSetupPanels::Translate;

namespace {
// Returns a reference, so an assignment through it changes the shared settings and not a copy.
VkMultiPlayerOptions& Settings() { return VkMultiHelper::MatchSettings(); }

int IndexOf(const std::vector<int>& pValues, int pValue) {
  auto it = std::find(pValues.begin(), pValues.end(), pValue);
  return it == pValues.end() ? -1 : static_cast<int>(it - pValues.begin());
}

// The mode's numeric value is the position in the list; a mode beyond the end gives an empty key.
std::string KeyAt(const std::vector<std::string>& pKeys, E_ClashdomeMode pMode) {
  auto i = static_cast<size_t>(pMode);
  return i < pKeys.size() ? pKeys[i] : std::string();
}
}  // namespace

// A panel set on this object wins over the menu manager's. The cast yields null when the manager
// holds a panel of another type.
VkClashdomeCharacterSelectionPanel* VkClashdomePanel::CharacterSelectionPanel() const {
  if (VkClashdomeCharacterSelectionPanel* own = _characterSelectionPanel.Get()) return own;
  VkMenuManager* manager = VkSetupPanels::Manager();
  return manager ? dynamic_cast<VkClashdomeCharacterSelectionPanel*>(manager->_clashdomeCharacterSelectionPanel.Get())
                 : nullptr;
}

const VkClashdomeData* VkClashdomePanel::CurrentData() const {
  return _currentPlayerLevel >= 0 && _currentPlayerLevel < static_cast<int>(_clashdomeData.size())
             ? _clashdomeData[static_cast<size_t>(_currentPlayerLevel)].get()
             : nullptr;
}

void VkClashdomePanel::Awake() {
  // Done before Start checks the stored level against the size of the list, so a level cannot land
  // on a missing entry.
  std::erase(_clashdomeData, nullptr);
  VkSetupPanels::SetInput(_graphicRaycaster, false);
}

void VkClashdomePanel::Start() {
  _currentMode = Settings().ClashdomeMode;
  int stored = Settings().PlayerLevel;
  _currentPlayerLevel = VkGameSave::CheckedIndex(stored, static_cast<int>(_clashdomeData.size()));
  if (_currentPlayerLevel != stored) {
    Log::Warning("VkClashdomePanel: stored clashdome " + std::to_string(stored) + " is not offered; " +
                 std::to_string(_currentPlayerLevel) + " is used");
    // Written back so that the shared settings name the same level as this panel.
    Settings().PlayerLevel = _currentPlayerLevel;
  }

  struct Row {
    Ref<VkArrowNavigableButton>* button;
    void (VkClashdomePanel::*previous)();
    void (VkClashdomePanel::*next)();
    // A method rather than a finished key, because mode, level and match type change after Start
    // and the text must fit the moment the row is selected.
    std::string (VkClashdomePanel::*description)() const;
  };
  const Row rows[] = {
      {&_gameModeButton, &VkClashdomePanel::PreviousGameMode, &VkClashdomePanel::NextGameMode,
       &VkClashdomePanel::GameModeDescriptionKey},
      {&_arenaLevelButton, &VkClashdomePanel::PreviousPlayerLevel, &VkClashdomePanel::NextPlayerLevel,
       &VkClashdomePanel::PlayerLevelDescriptionKey},
      {&_victoriesButton, &VkClashdomePanel::PreviousVictoriesCount, &VkClashdomePanel::NextVictoriesCount,
       &VkClashdomePanel::VictoriesDescriptionKey},
      {&_matchTypeButton, &VkClashdomePanel::ToggleMatchType, &VkClashdomePanel::ToggleMatchType,
       &VkClashdomePanel::MatchTypeDescriptionKey},
  };
  for (const Row& r : rows) {
    VkArrowNavigableButton* row = r.button->Get();
    if (!row) {
      Log::Warning("VkClashdomePanel: a row is missing");
      continue;
    }
    row->Unselect();
    // The row is captured by value: the table is local to Start, and the callbacks run long after
    // it is gone.
    row->Subscribe([this, r] { (this->*r.previous)(); }, [this, r] { (this->*r.next)(); });
    row->OnSelect.Add(this, [this, r](VkArrowNavigableButton*) { ShowDescription((this->*r.description)()); });
    row->OnSelect.Add(this, [this](VkArrowNavigableButton* pRow) { HandleRowSelected(pRow); });
  }
  if (VkNavigableButton* b = _validateButton.Get()) b->OnClick.Add(this, &VkClashdomePanel::HandleValidate);
  _currentButton = _gameModeButton;
  if (VkArrowNavigableButton* b = _currentButton.Get()) b->Select(false);
  ShowDescription(GameModeDescriptionKey());
  // Comes last, once the rows are wired; ShowPanel reveals the object again.
  GetGameObject()->SetActive(false);
}

void VkClashdomePanel::StartMenu() {
  VkSetupPanels::PlaceCamera(_menuCamera, GetGameObject(), _cameraPosition);
  ShowPanel();
  GainFocus();
}

void VkClashdomePanel::ShowPanel() {
  const VkMultiPlayerOptions& settings = Settings();
  int found = IndexOf(settings.IsChampionship ? _nbRoundsValues : _nbVictoriesValues, settings.NbVictories);
  // Covers both a count that is not listed (-1) and entry 0, which the clashdome does not use.
  // Outside a championship, with three entries {1, 3, 5}, a stored 5 keeps index 2, while 1 or 4
  // falls back to index 1 and sets 3. A single entry gives min(1, 0) = 0, and an empty list also
  // gives 0 but sets nothing.
  if (found <= 0 || found >= NbVictoriesEntries()) {
    _nbVictoriesIndex = std::min(1, std::max(0, NbVictoriesEntries() - 1));
    if (_nbVictoriesIndex < static_cast<int>(_nbVictoriesValues.size()))
      VkMultiHelper::SetNbVictories(_nbVictoriesValues[static_cast<size_t>(_nbVictoriesIndex)]);
  } else {
    _nbVictoriesIndex = found;
  }
  _description.Animate = false;
  ShowGameMode();
  ShowPlayerLevel();
  ShowMatchType();
  ApplyVictories(_victoriesButton.Get());
  // ShowMatchType has just put up its own description; this one replaces it.
  ShowDescription(VictoriesDescriptionKey());
  VkSetupPanels::Reveal(GetGameObject(), _currentButton);
}

void VkClashdomePanel::HandleValidate() {
  if (VkMusicManager* m = VkMusicManager::Instance()) m->PlayUIButton();
  VkClashdomeCharacterSelectionPanel* selection = CharacterSelectionPanel();
  // Checked before input is switched off, so a failure leaves the panel usable.
  if (!selection || !CurrentData()) {
    Log::Warning("VkClashdomePanel: no clashdome or character selection to go on to");
    return;
  }
  VkSetupPanels::SetInput(_graphicRaycaster, false);
  // Passed on before the camera moves, because the selection's LaunchGame builds its round
  // provider from Data.
  selection->Data = _clashdomeData[static_cast<size_t>(_currentPlayerLevel)];
  if (VkMenuCamera* camera = VkSetupPanels::Camera(_menuCamera)) camera->Right(this, selection);
}

void VkClashdomePanel::StepGameMode() {
  // With two modes both directions are the same flip, so no step is passed in. A value other than
  // Vote becomes Vote.
  _currentMode = _currentMode == E_ClashdomeMode::Vote ? E_ClashdomeMode::Random : E_ClashdomeMode::Vote;
  Settings().ClashdomeMode = _currentMode;
  ShowGameMode();
  ShowDescription(GameModeDescriptionKey());
}

void VkClashdomePanel::StepPlayerLevel(int pStep) {
  int n = static_cast<int>(_clashdomeData.size());
  // Without any clashdome the shared level is left as it is.
  if (n == 0) return;
  _currentPlayerLevel = VkCycle(_currentPlayerLevel, pStep, n);
  Settings().PlayerLevel = _currentPlayerLevel;
  ShowPlayerLevel();
  ShowDescription(PlayerLevelDescriptionKey());
}

// Entry 0 is the custom match's own: the clashdome runs over entries 1 to the last.
void VkClashdomePanel::StepVictories(int pStep) {
  int last = NbVictoriesEntries() - 1;
  // Entry 0 alone leaves nothing to step through. With four entries, last is 3: a step forward
  // from 3 gives 4 and wraps to 1, a step back from 1 gives 0 and wraps to 3.
  if (last < 1) return;
  _nbVictoriesIndex += pStep;
  if (_nbVictoriesIndex < 1) _nbVictoriesIndex = last;
  if (_nbVictoriesIndex > last) _nbVictoriesIndex = 1;
  ApplyVictories(_victoriesButton.Get());
  ShowDescriptionQuietly(VictoriesDescriptionKey());
}

void VkClashdomePanel::ToggleMatchType() {
  VkMultiHelper::ToogleMatchType();
  ShowMatchType();
  // Rounds and victories have separate lists of values, so the victories row has to be applied
  // again after the type changes.
  ApplyVictories(_victoriesButton.Get());
}

void VkClashdomePanel::ShowGameMode() {
  if (VkArrowNavigableButton* row = _gameModeButton.Get()) row->Refresh(Translate(KeyAt(_gameModeKeys, _currentMode)));
}

void VkClashdomePanel::ShowPlayerLevel() {
  if (VkArrowNavigableButton* row = _arenaLevelButton.Get())
    row->Refresh(CurrentData() ? Translate(CurrentData()->NameKey) : "");
}

void VkClashdomePanel::ShowMatchType() {
  if (VkArrowNavigableButton* row = _matchTypeButton.Get())
    row->Refresh(Translate(Settings().IsChampionship ? _championshipKey : _winnerTakesAllKey));
  ShowDescription(MatchTypeDescriptionKey());
}

std::string VkClashdomePanel::VictoriesDescriptionKey() const {
  return Settings().IsChampionship ? _victoriesChampionshipDescriptionKey : _victoriesDescriptionKey;
}
std::string VkClashdomePanel::GameModeDescriptionKey() const { return KeyAt(_gameModeDescriptions, _currentMode); }
std::string VkClashdomePanel::PlayerLevelDescriptionKey() const {
  return CurrentData() ? CurrentData()->DescriptionKey : std::string();
}
void VkClashdomePanel::HandleRowSelected(VkArrowNavigableButton* pRow) {
  VkSetupPanels::SelectRow(_currentButton, pRow);
}

// ---------------------------------------------------------------- character selection

void VkClashdomeCharacterSelectionPanel::ShowPanel() {
  // A previous panel that is already set is kept; otherwise back leads to the manager's clashdome
  // panel.
  if (!PreviousPanel())
    if (VkMenuManager* manager = VkSetupPanels::Manager()) SetPreviousPanel(MenuPanelOf(manager->_clashdomePanel));
  VkCharacterSelectionPanelBase::ShowPanel();
}

void VkClashdomeCharacterSelectionPanel::ShowBotPanel() {
  // Runs first so that slot 0 is dressed and the costume pool is ready before the bot panel can
  // ask for bots.
  VkCharacterSelectionPanelBase::ShowBotPanel();
  if (VkBotPanel* bots = _botPanel.Get())
    bots->ShowPanel(
        this, [this] { LaunchGame(); }, 1);
}

void VkClashdomeCharacterSelectionPanel::LaunchGame() {
  // Stores the colour and character before the Save below, which would otherwise miss them.
  VkCharacterSelectionPanelBase::LaunchGame();
  VkMultiHelper::Launch(E_MatchType::Clashdome);
  if (VkGameSave* save = VkGameSave::Instance()) save->Save(true);
  VkGameManager* gm = VkGameManager::Instance();
  gm->SetMenuState(E_MenuState::Battle);
  if (!Data) Log::Error("VkClashdomeCharacterSelectionPanel: no clashdome chosen");
  // Random mode needs no vote, so it goes straight on to LaunchMulti at the end.
  if (VkMultiHelper::MatchSettings().ClashdomeMode == E_ClashdomeMode::Random) {
    VkMultiHelper::RoundProvider = std::make_shared<VkBattleRandomOptionsProvider>(Data);
  } else {
    // The local pointer keeps the provider's own type, which SetFirstMatch is called through
    // further down.
    auto provider = std::make_shared<VkBattleRoundOptionsProvider>(Data);
    VkMultiHelper::RoundProvider = provider;
    // A negative first game mode, or no data at all, means the players vote first. The logic
    // prefab is then handed to the game manager here, because this path returns before LaunchMulti
    // would receive it. With 0 or more, the first match is set on the provider and the launch
    // follows directly.
    if (!Data || Data->FirstGameModeToLaunch < 0) {
      gm->GameLogicPrefab = _multiLogic;
      if (VkLoadingScreenManager* loading = VkLoadingScreenManager::Instance())
        loading->InstantiateVotePrefab<VkVotePanel>(_votePrefab, nullptr);
      else Log::Error("VkClashdomeCharacterSelectionPanel: no loading screen to open the vote on");
      return;
    }
    provider->SetFirstMatch();
  }
  gm->LaunchMulti(_multiLogic);
}

VK_REGISTER_TYPE(VkClashdomePanel);
VK_REGISTER_TYPE(VkClashdomeCharacterSelectionPanel);
