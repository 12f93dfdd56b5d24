#pragma once
// The clashdome set-up: by vote or at random, which clashdome, and, as in a custom match, the
// match type and its length. Its character selection launches the match with the provider of the
// kind chosen; a vote with no first mode opens the vote screen before the first round.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/MnAnimatedTexts.h"
#include "game/core/labels/VkInputLocalizedString.h"
#include "game/menus/VkCharacterSelectionPanelBase.h"
#include "game/menus/VkIPanel.h"
#include "game/menus/VkSetupPanels.h"
#include "game/menus/data/VkClashdomeData.h"
#include "game/menus/widgets/VkArrowNavigableButton.h"
#include "game/menus/widgets/VkNavigableButton.h"
#include "platform/ui/Canvas.h"

class VkBotPanel;
class VkClashdomeCharacterSelectionPanel;
class VkMenuCamera;

class VkClashdomePanel : public Component, public VkIPanel {
 public:
  Ref<Component> _mainMenu;  // a panel
  Ref<VkMenuCamera> _menuCamera;
  Vec3 _cameraPosition{0, 0, 0};
  Ref<VkClashdomeCharacterSelectionPanel> _characterSelectionPanel;
  Ref<MorvinEngine::UI::MnScaledAnimatedTextMesh> _descriptionLabel;
  Ref<VkArrowNavigableButton> _gameModeButton;
  std::vector<std::string> _gameModeKeys;          // by E_ClashdomeMode
  std::vector<std::string> _gameModeDescriptions;  // by E_ClashdomeMode
  Ref<VkArrowNavigableButton> _matchTypeButton;
  std::string _winnerTakesAllTitleKey;
  std::string _championshipTitleKey;
  std::string _winnerTakesAllKey;
  std::string _championshipKey;
  std::string _winnerTakesAllDescriptionKey;
  std::string _championshipDescriptionKey;
  Ref<VkArrowNavigableButton> _victoriesButton;
  Ref<VkValueLocalizedString> _victoryLabel;
  std::vector<int> _nbVictoriesValues;
  std::vector<int> _nbRoundsValues;
  std::vector<std::string> _victoriesKeys;
  std::string _victoriesDescriptionKey;
  std::string _victoriesChampionshipDescriptionKey;
  Ref<VkArrowNavigableButton> _arenaLevelButton;
  std::vector<std::shared_ptr<VkClashdomeData>> _clashdomeData;
  Ref<VkNavigableButton> _validateButton;
  Ref<GraphicRaycaster> _graphicRaycaster;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("MainMenu", &VkClashdomePanel::_mainMenu);
    f.Field("MenuCamera", &VkClashdomePanel::_menuCamera);
    f.Field("CameraPosition", &VkClashdomePanel::_cameraPosition);
    f.Field("CharacterSelectionPanel", &VkClashdomePanel::_characterSelectionPanel);
    f.Field("DescriptionLabel", &VkClashdomePanel::_descriptionLabel);
    f.Field("GameModeButton", &VkClashdomePanel::_gameModeButton);
    f.Field("GameModeKeys", &VkClashdomePanel::_gameModeKeys);
    f.Field("GameModeDescriptions", &VkClashdomePanel::_gameModeDescriptions);
    f.Field("MatchTypeButton", &VkClashdomePanel::_matchTypeButton);
    f.Field("WinnerTakesAllTitleKey", &VkClashdomePanel::_winnerTakesAllTitleKey);
    f.Field("ChampionshipTitleKey", &VkClashdomePanel::_championshipTitleKey);
    f.Field("WinnerTakesAllKey", &VkClashdomePanel::_winnerTakesAllKey);
    f.Field("ChampionshipKey", &VkClashdomePanel::_championshipKey);
    f.Field("WinnerTakesAllDescriptionKey", &VkClashdomePanel::_winnerTakesAllDescriptionKey);
    f.Field("ChampionshipDescriptionKey", &VkClashdomePanel::_championshipDescriptionKey);
    f.Field("VictoriesButton", &VkClashdomePanel::_victoriesButton);
    f.Field("VictoryLabel", &VkClashdomePanel::_victoryLabel);
    f.Field("NbVictoriesValues", &VkClashdomePanel::_nbVictoriesValues);
    f.Field("NbRoundsValues", &VkClashdomePanel::_nbRoundsValues);
    f.Field("VictoriesKeys", &VkClashdomePanel::_victoriesKeys);
    f.Field("VictoriesDescriptionKey", &VkClashdomePanel::_victoriesDescriptionKey);
    f.Field("VictoriesChampionshipDescriptionKey", &VkClashdomePanel::_victoriesChampionshipDescriptionKey);
    f.Field("ArenaLevelButton", &VkClashdomePanel::_arenaLevelButton);
    f.Field("ClashdomeData", &VkClashdomePanel::_clashdomeData);
    f.Field("ValidateButton", &VkClashdomePanel::_validateButton);
    f.Field("GraphicRaycaster", &VkClashdomePanel::_graphicRaycaster);
  }

  E_ClashdomeMode CurrentMode() const { return _currentMode; }
  int CurrentPlayerLevel() const { return _currentPlayerLevel; }
  int NbVictoriesIndex() const { return _nbVictoriesIndex; }
  VkArrowNavigableButton* CurrentButton() const { return _currentButton.Get(); }
  VkClashdomeCharacterSelectionPanel* CharacterSelectionPanel() const;

  void StartMenu();
  void GainFocus() override;
  void LoseFocus() override;
  void ShowPanel() override;
  void HidePanel() override;
  void HandleValidate();
  void HandleGoingBack();

  void PreviousGameMode() { StepGameMode(); }
  void NextGameMode() { StepGameMode(); }
  void PreviousPlayerLevel() { StepPlayerLevel(-1); }
  void NextPlayerLevel() { StepPlayerLevel(1); }
  void PreviousVictoriesCount() { StepVictories(-1); }
  void NextVictoriesCount() { StepVictories(1); }
  void ToggleMatchType();

  void Awake() override;
  void Start() override;

 private:
  void StepGameMode();
  void StepPlayerLevel(int pStep);
  void StepVictories(int pStep);
  int NbVictoriesEntries() const;
  void ApplyVictories();
  void ShowGameMode();
  void ShowPlayerLevel();
  void ShowMatchType();
  std::string VictoriesDescriptionKey() const;
  std::string GameModeDescriptionKey() const;
  std::string PlayerLevelDescriptionKey() const;
  std::string MatchTypeDescriptionKey() const;
  void ShowDescription(const std::string& pKey);
  void ShowDescriptionQuietly(const std::string& pKey);
  void HandleRowSelected(VkArrowNavigableButton* pRow);
  const VkClashdomeData* CurrentData() const;

  E_ClashdomeMode _currentMode = E_ClashdomeMode::Vote;
  int _currentPlayerLevel = 0;
  int _nbVictoriesIndex = 1;
  VkSetupPanels::Description _description;
  Ref<VkArrowNavigableButton> _currentButton;
};

class VkClashdomeCharacterSelectionPanel : public VkCharacterSelectionPanelBase {
 public:
  std::shared_ptr<Template> _multiLogic;
  std::shared_ptr<Template> _votePrefab;
  Ref<VkBotPanel> _botPanel;
  // The clashdome chosen on the set-up panel.
  std::shared_ptr<VkClashdomeData> Data;

  template <typename F> static void Describe(F& f) {
    VkCharacterSelectionPanelBase::Describe(f);
    f.Field("MultiLogic", &VkClashdomeCharacterSelectionPanel::_multiLogic);
    f.Field("VotePrefab", &VkClashdomeCharacterSelectionPanel::_votePrefab);
    f.Field("BotPanel", &VkClashdomeCharacterSelectionPanel::_botPanel);
  }

  void ShowPanel() override;
  void ShowBotPanel() override;
  void LaunchGame() override;
};
