#pragma once
// The custom match set-up: the mode, first to a number of victories or a championship of a
// number of rounds, and ten round options. Every change goes straight into the match settings;
// they reach the options file when the match is launched.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/MnAnimatedTexts.h"
#include "game/core/labels/VkInputLocalizedString.h"
#include "game/menus/VkMatchSetupPanel.h"
#include "game/menus/VkSetupPanels.h"
#include "game/menus/widgets/VkArrowNavigableButton.h"
#include "game/menus/widgets/VkNavigableButton.h"
#include "game/versus/VkMultiplayerData.h"
#include "platform/ui/Canvas.h"

class VkGameModeOptionPanel;
class VkMenuCamera;
class VkMultiCharacterSelectionPanel;

// The panel's rows, by their index in its row and key lists.
enum class E_MultiOptionType {
  GameMode = 0,
  VictoriesCount = 1,
  SpeedUp = 2,
  Invisible = 3,
  Handicap = 4,
  Trampoline = 5,
  Ghost = 6,
  Jetpack = 7,
  ShortRange = 8,
  LowGravity = 9,
  MatchType = 10,
  FastBullet = 11,
  ShootBehind = 12,
};

class VkGameModeSelectionPanel : public VkMatchSetupPanel {
 public:
  static constexpr int NB_ROWS = 13;

  std::vector<Ref<VkArrowNavigableButton>> _gameModeOptions;  // by E_MultiOptionType
  std::vector<std::string> _optionsKeys;                      // description keys, same index
  std::string _optionStateKey;                                // "{0}" takes the E_Option value
  Ref<VkMultiCharacterSelectionPanel> _characterSelectionPanel;
  std::vector<VkMultiplayerDataPtr> _gameModes;
  std::shared_ptr<VkGameModeList> _gameModeList;  // fills _gameModes when that is empty
  Ref<VkGameModeOptionPanel> _gameModeOptionPanel;
  std::string _winnerTakesAllTitleOneKey;  // the same for a single victory
  Ref<VkNavigableButton> _continueButton;
  Ref<VkNavigableButton> _settingsButton;

  template <typename F> static void Describe(F& f) {
    VkMatchSetupPanel::Describe(f);
    f.Field("GameModeOptions", &VkGameModeSelectionPanel::_gameModeOptions);
    f.Field("OptionsKeys", &VkGameModeSelectionPanel::_optionsKeys);
    f.Field("OptionStateKey", &VkGameModeSelectionPanel::_optionStateKey);
    f.Field("CharacterSelectionPanel", &VkGameModeSelectionPanel::_characterSelectionPanel);
    f.Field("GameModes", &VkGameModeSelectionPanel::_gameModes);
    f.Field("GameModeList", &VkGameModeSelectionPanel::_gameModeList);
    f.Field("GameModeOptionPanel", &VkGameModeSelectionPanel::_gameModeOptionPanel);
    f.Field("WinnerTakesAllTitleOneKey", &VkGameModeSelectionPanel::_winnerTakesAllTitleOneKey);
    f.Field("ContinueButton", &VkGameModeSelectionPanel::_continueButton);
    f.Field("SettingsButton", &VkGameModeSelectionPanel::_settingsButton);
  }

  const std::vector<VkMultiplayerDataPtr>& GameModes() const { return _gameModes; }
  int CurrentGameModeIndex() const { return _currentGameModeIndex; }
  VkArrowNavigableButton* Row(E_MultiOptionType pRow) const;
  // Its own references, else the menu manager's.
  VkMultiCharacterSelectionPanel* CharacterSelectionPanel() const;
  VkArrowNavigableButton* CurrentButton() const { return _currentButton.Get(); }

  // Opened directly when the menu scene loads: camera at the panel's place, shown, focused.
  void StartMenu();
  void ShowPanel() override;
  void Continue();
  void Customize();
  void GoBack() { GoBackToMainMenu(); }

  void Awake() override;
  void Start() override;

 private:
  void WireRows();
  void ShowGameMode();
  void ShowMatchType();
  std::string VictoriesDescriptionKey() const;
  void ShowVictoriesDescription() { ShowDescription(VictoriesDescriptionKey()); }
  void ShowOption(E_MultiOptionType pRow, E_Option pValue);
  void HandleRowSelected(VkArrowNavigableButton* pRow);
  std::string OptionWord(E_Option pValue) const;
  std::string OptionKey(E_MultiOptionType pRow) const;
  void StepGameMode(int pStep);
  void StepVictories(int pStep);
  void ToggleMatchType();

  int _currentGameModeIndex = 0;
  Ref<VkArrowNavigableButton> _currentButton;
};
