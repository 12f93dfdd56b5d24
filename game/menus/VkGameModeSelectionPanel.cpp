/*
 * Drives the set-up of a custom match: a row's arrows change one value in the settings shared
 * through VkMultiHelper, then the row is redrawn. Awake readies the mode list and the helper;
 * Start then finds the indices that fit the stored settings, wires the rows and hides the panel.
 * ShowPanel redraws the rows, as the settings may have changed meanwhile. The plain options share
 * one table and one pair of handlers, while the mode, the number of victories and the match type
 * have their own. Continue and Customize leave through the menu camera.
 */
#include "game/core/utils/VkCycle.h"
#include "game/menus/VkGameModeSelectionPanel.h"

#include <algorithm>

#include "engine/game/MnTime.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/utils/VkFormat.h"
#include "game/menus/VkGameModeOptionPanel.h"
#include "game/menus/VkMenuCamera.h"
#include "game/menus/VkMainMenu.h"
#include "game/menus/VkMenuManager.h"
#include "game/menus/VkMultiCharacterSelectionPanel.h"
#include "game/menus/VkSetupPanels.h"
#include "game/versus/VkMultiHelper.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

using VkSetupPanels::Translate;

namespace {

// The rows of the three-state and two-state options: their steps and the setting they show.
struct OptionRow {
  E_MultiOptionType Row;
  void (*Previous)();
  void (*Next)();
  // A pointer to member, so one handler can read any of the options from the settings object
  // current at the time of the press.
  E_Option VkMultiPlayerOptions::*Value;
};

// In the order the panel refreshes them.
constexpr OptionRow kOptionRows[] = {
    {E_MultiOptionType::Handicap, &VkMultiHelper::PreviousFairPlay, &VkMultiHelper::NextFairPlay,
     &VkMultiPlayerOptions::Handicap},
    {E_MultiOptionType::Ghost, &VkMultiHelper::PreviousGhost, &VkMultiHelper::NextGhost, &VkMultiPlayerOptions::Ghost},
    {E_MultiOptionType::Invisible, &VkMultiHelper::PreviousInvisible, &VkMultiHelper::NextInvisible,
     &VkMultiPlayerOptions::Invisible},
    {E_MultiOptionType::Jetpack, &VkMultiHelper::PreviousJetpack, &VkMultiHelper::NextJetpack,
     &VkMultiPlayerOptions::Jetpack},
    {E_MultiOptionType::SpeedUp, &VkMultiHelper::PreviousSpeedUp, &VkMultiHelper::NextSpeedUp,
     &VkMultiPlayerOptions::SpeedUp},
    {E_MultiOptionType::Trampoline, &VkMultiHelper::PreviousTrempoline, &VkMultiHelper::NextTrempoline,
     &VkMultiPlayerOptions::AutoJump},
    {E_MultiOptionType::ShootBehind, &VkMultiHelper::PreviousShootBehind, &VkMultiHelper::NextShootBehind,
     &VkMultiPlayerOptions::ShootBehind},
    {E_MultiOptionType::FastBullet, &VkMultiHelper::PreviousFastBullet, &VkMultiHelper::NextFastBullet,
     &VkMultiPlayerOptions::FastBullet},
    {E_MultiOptionType::LowGravity, &VkMultiHelper::PreviousLowGravity, &VkMultiHelper::NextLowGravity,
     &VkMultiPlayerOptions::LowGravity},
    {E_MultiOptionType::ShortRange, &VkMultiHelper::PreviousShortRange, &VkMultiHelper::NextShortRange,
     &VkMultiPlayerOptions::ShortRange},
};

// Gives the position of the first match, or -1 when the value is absent: 5 in {3, 5, 7} gives 1,
// and 4 gives -1.
int IndexOf(const std::vector<int>& pValues, int pValue) {
  auto it = std::find(pValues.begin(), pValues.end(), pValue);
  return it == pValues.end() ? -1 : static_cast<int>(it - pValues.begin());
}

VkMultiPlayerOptions& Settings() { return VkMultiHelper::MatchSettings(); }

}  // namespace

VkMultiCharacterSelectionPanel* VkGameModeSelectionPanel::CharacterSelectionPanel() const {
  if (VkMultiCharacterSelectionPanel* own = _characterSelectionPanel.Get()) return own;
  VkMenuManager* manager = VkSetupPanels::Manager();
  // The cast gives null when the manager's panel is of another type, so the result can be null
  // even with a manager present.
  return manager ? dynamic_cast<VkMultiCharacterSelectionPanel*>(manager->_multiCharacterSelectionPanel.Get())
                 : nullptr;
}

// A row list shorter than the enum gives null instead of a read past its end, so the result has to
// be tested before use.
VkArrowNavigableButton* VkGameModeSelectionPanel::Row(E_MultiOptionType pRow) const {
  auto i = static_cast<size_t>(pRow);
  return i < _gameModeOptions.size() ? _gameModeOptions[i].Get() : nullptr;
}

// A missing key comes back as an empty string, with the same range test as Row.
std::string VkGameModeSelectionPanel::OptionKey(E_MultiOptionType pRow) const {
  auto i = static_cast<size_t>(pRow);
  return i < _optionsKeys.size() ? _optionsKeys[i] : std::string();
}

std::string VkGameModeSelectionPanel::OptionWord(E_Option pValue) const {
  // The enum's number is put into the key and the result is translated: with a key of "STATE_{0}",
  // the value 2 looks up "STATE_2".
  return Translate(VkFormat::Format(_optionStateKey, static_cast<int>(pValue)));
}

void VkGameModeSelectionPanel::Awake() {
  if (_gameModes.empty() && _gameModeList) _gameModes = _gameModeList->GameModes();
  // Null entries go before the list is used, because the code below dereferences its modes without
  // a test.
  std::erase(_gameModes, nullptr);
  // The flag belongs to the helper, not to this panel, so a panel created later does not
  // initialise it a second time.
  if (!VkMultiHelper::IsInit) VkMultiHelper::Init(_gameModes);
  if (VkNavigableButton* b = _continueButton.Get()) b->OnClick.Add(this, &VkGameModeSelectionPanel::Continue);
  if (VkNavigableButton* b = _settingsButton.Get()) b->OnClick.Add(this, &VkGameModeSelectionPanel::Customize);
  VkSetupPanels::SetInput(_graphicRaycaster, false);
}

void VkGameModeSelectionPanel::Start() {
  if (VkMultiCharacterSelectionPanel* selection = CharacterSelectionPanel()) selection->GameModes = _gameModes;
  MorvinEngine::Game::MnTime::SetTimeScale(1);
  // Reset comes before the settings are read, so the indices found below fit the state it leaves.
  VkMultiHelper::Reset();

  const VkMultiPlayerOptions& settings = Settings();
  // The stored number is looked up among the rounds in a championship and among the victories
  // otherwise; the row keeps an index, not the number.
  int found = IndexOf(settings.IsChampionship ? _nbRoundsValues : _nbVictoriesValues, settings.NbVictories);
  // Catches a number missing from the list (-1) and one found past the entries on offer. With 3
  // entries, an index of 3 is refused too.
  if (found < 0 || found >= NbVictoriesEntries()) {
    Log::Warning("VkGameModeSelectionPanel: stored number of victories " + std::to_string(settings.NbVictories) +
                 " is not offered");
    // The second entry is asked for, with the entry count as the bound.
    found = VkGameSave::CheckedIndex(1, NbVictoriesEntries());
  }
  _nbVictoriesIndex = found;
  ApplyVictories(Row(E_MultiOptionType::VictoriesCount), _winnerTakesAllTitleOneKey);

  // The first mode stands in when none is stored or none matches. A mode matches by pointer or by
  // name, since the stored one may be another object for the same mode; with several matches the
  // last wins.
  _currentGameModeIndex = 0;
  for (size_t i = 0; i < _gameModes.size(); ++i)
    if (settings.GameMode && (_gameModes[i] == settings.GameMode || _gameModes[i]->Name() == settings.GameMode->Name()))
      _currentGameModeIndex = static_cast<int>(i);
  // Written back so that the settings hold the object from this list, including when the first
  // mode stood in.
  if (!_gameModes.empty()) VkMultiHelper::SetGameMode(_gameModes[static_cast<size_t>(_currentGameModeIndex)]);

  // Needs both indices settled, because wiring a row also draws it.
  WireRows();
  // Wiring leaves the match type's description on display, its row being the last to set one, so
  // the mode's is put back to go with the row made current below.
  if (!_gameModes.empty()) ShowDescription(_gameModes[static_cast<size_t>(_currentGameModeIndex)]->KeyDescription());
  _currentButton = Ref<VkArrowNavigableButton>(Row(E_MultiOptionType::GameMode));

  if (VkGameModeOptionPanel* options = _gameModeOptionPanel.Get()) {
    std::vector<VkMultiplayerDataPtr> randomisable;
    // Only modes that may be drawn at random get a row in the option panel.
    for (auto& mode : _gameModes)
      if (mode->CanBeRandomized()) randomisable.push_back(mode);
    options->SetData(randomisable);
    options->GetGameObject()->SetActive(false);
  }
  GetGameObject()->SetActive(false);
}

void VkGameModeSelectionPanel::WireRows() {
  // The rows are the enum's values 0 to 12. A missing one is logged and skipped, and the others
  // are still wired.
  for (int i = 0; i < NB_ROWS; ++i) {
    auto type = static_cast<E_MultiOptionType>(i);
    VkArrowNavigableButton* row = Row(type);
    if (!row) {
      Log::Warning("VkGameModeSelectionPanel: row " + std::to_string(i) + " is missing");
      continue;
    }
    row->Unselect();
    // Common to all rows; the handlers added in the switch bring the description that belongs to
    // each one.
    row->OnSelect.Add(this, [this](VkArrowNavigableButton* pRow) { HandleRowSelected(pRow); });
    switch (type) {
      case E_MultiOptionType::GameMode:
        row->Subscribe([this] { StepGameMode(-1); }, [this] { StepGameMode(1); });
        row->OnSelect.Add(this, [this](VkArrowNavigableButton*) {
          if (!_gameModes.empty())
            ShowDescription(_gameModes[static_cast<size_t>(_currentGameModeIndex)]->KeyDescription());
        });
        ShowGameMode();
        break;
      case E_MultiOptionType::VictoriesCount:
        row->Subscribe([this] { StepVictories(-1); }, [this] { StepVictories(1); });
        row->OnSelect.Add(this, [this](VkArrowNavigableButton*) { ShowVictoriesDescription(); });
        ApplyVictories(Row(E_MultiOptionType::VictoriesCount), _winnerTakesAllTitleOneKey);
        ShowVictoriesDescription();
        break;
      case E_MultiOptionType::MatchType:
        // Two states, so both arrows do the same.
        row->Subscribe([this] { ToggleMatchType(); }, [this] { ToggleMatchType(); });
        row->OnSelect.Add(this, [this](VkArrowNavigableButton*) {
          ShowDescription(Settings().IsChampionship ? _championshipDescriptionKey : _winnerTakesAllDescriptionKey);
        });
        ShowMatchType();
        break;
      default:
        // Finds the table entry for this row; the handlers keep a copy of it.
        for (const OptionRow& o : kOptionRows) {
          if (o.Row != type) continue;
          row->Subscribe(
              [this, o] {
                // The step goes first, since the next line reads the setting back to show it: on
                // the ghost row PreviousGhost runs, then the Ghost value is drawn.
                o.Previous();
                ShowOption(o.Row, Settings().*o.Value);
                ShowDescriptionQuietly(OptionKey(o.Row));
              },
              [this, o] {
                o.Next();
                ShowOption(o.Row, Settings().*o.Value);
                ShowDescriptionQuietly(OptionKey(o.Row));
              });
          row->OnSelect.Add(this, [this, o](VkArrowNavigableButton*) { ShowDescription(OptionKey(o.Row)); });
          ShowOption(o.Row, Settings().*o.Value);
        }
        break;
    }
  }
}

// Draws from the index, not from the settings, so a change of mode has to update the index first.
void VkGameModeSelectionPanel::ShowGameMode() {
  if (_gameModes.empty()) return;
  const VkMultiplayerData& mode = *_gameModes[static_cast<size_t>(_currentGameModeIndex)];
  if (VkArrowNavigableButton* row = Row(E_MultiOptionType::GameMode)) row->Refresh(Translate(mode.KeyName()));
  ShowDescription(mode.KeyDescription());
}

void VkGameModeSelectionPanel::ShowMatchType() {
  bool championship = Settings().IsChampionship;
  if (VkArrowNavigableButton* row = Row(E_MultiOptionType::MatchType))
    row->Refresh(Translate(championship ? _championshipKey : _winnerTakesAllKey));
  ShowDescription(championship ? _championshipDescriptionKey : _winnerTakesAllDescriptionKey);
}

// One row serves two meanings, rounds in a championship and victories otherwise, so its
// description depends on the match type.
std::string VkGameModeSelectionPanel::VictoriesDescriptionKey() const {
  return Settings().IsChampionship ? _victoriesChampionshipDescriptionKey
                                   : OptionKey(E_MultiOptionType::VictoriesCount);
}

void VkGameModeSelectionPanel::ShowOption(E_MultiOptionType pRow, E_Option pValue) {
  if (VkArrowNavigableButton* row = Row(pRow)) row->Refresh(OptionWord(pValue));
}

void VkGameModeSelectionPanel::HandleRowSelected(VkArrowNavigableButton* pRow) {
  VkSetupPanels::SelectRow(_currentButton, pRow);
}

void VkGameModeSelectionPanel::StepGameMode(int pStep) {
  // The new index is used on the list without a further test, so an empty list has to stop here.
  if (_gameModes.empty()) return;
  _currentGameModeIndex = VkCycle(_currentGameModeIndex, pStep, static_cast<int>(_gameModes.size()));
  VkMultiHelper::SetGameMode(_gameModes[static_cast<size_t>(_currentGameModeIndex)]);
  ShowGameMode();
}

void VkGameModeSelectionPanel::StepVictories(int pStep) {
  // Steps the position in the list, not the number itself; ApplyVictories then takes over from the
  // new index.
  _nbVictoriesIndex = VkCycle(_nbVictoriesIndex, pStep, NbVictoriesEntries());
  ApplyVictories(Row(E_MultiOptionType::VictoriesCount), _winnerTakesAllTitleOneKey);
  ShowDescriptionQuietly(VictoriesDescriptionKey());
}

void VkGameModeSelectionPanel::ToggleMatchType() {
  // The flag flips first, as both calls after it depend on it. The victories index is kept but now
  // refers to the other list: index 1 means 5 in victories of {3, 5} and 8 in rounds of {4, 8}, so
  // the row is applied again.
  VkMultiHelper::ToogleMatchType();
  ShowMatchType();
  ApplyVictories(Row(E_MultiOptionType::VictoriesCount), _winnerTakesAllTitleOneKey);
}

void VkGameModeSelectionPanel::StartMenu() {
  VkSetupPanels::PlaceCamera(_menuCamera, GetGameObject(), _cameraPosition);
  ShowPanel();
  GainFocus();
}

void VkGameModeSelectionPanel::ShowPanel() {
  // Cleared before the redraws below, which replace the description many times in a row.
  _description.Animate = false;
  ShowGameMode();
  ShowMatchType();
  ApplyVictories(Row(E_MultiOptionType::VictoriesCount), _winnerTakesAllTitleOneKey);
  ShowVictoriesDescription();
  for (const OptionRow& o : kOptionRows) {
    ShowOption(o.Row, Settings().*o.Value);
    ShowDescription(OptionKey(o.Row));
  }
  // Comes after the redraws and takes the remembered row, which is the mode row after Start.
  VkSetupPanels::Reveal(GetGameObject(), _currentButton);
}

void VkGameModeSelectionPanel::Continue() {
  // Input through this panel's raycaster stops before the camera starts to leave.
  VkSetupPanels::SetInput(_graphicRaycaster, false);
  if (VkMenuCamera* camera = VkSetupPanels::Camera(_menuCamera)) camera->Right(this, CharacterSelectionPanel());
}

void VkGameModeSelectionPanel::Customize() {
  VkSetupPanels::SetInput(_graphicRaycaster, false);
  // Up leads to the list of modes, whose Back returns with Down.
  if (VkMenuCamera* camera = VkSetupPanels::Camera(_menuCamera)) camera->Up(this, _gameModeOptionPanel.Get());
}

VK_REGISTER_TYPE(VkGameModeSelectionPanel);
