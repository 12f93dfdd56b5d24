/*
 * The set-up panel keeps the choices and the character selection panel acts on them, so the two
 * are declared together. On the set-up panel each pair of Previous and Next methods funnels into
 * one private Step method, and the mode and player level they work on are private, read from
 * outside through accessors. The chosen clashdome crosses to the selection panel through its
 * public Data field, which has to be filled before a launch can use it.
 */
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
#include "game/menus/VkMatchSetupPanel.h"
#include "game/menus/VkSetupPanels.h"
#include "game/menus/data/VkClashdomeData.h"
#include "game/menus/widgets/VkArrowNavigableButton.h"
#include "game/menus/widgets/VkNavigableButton.h"
#include "platform/ui/Canvas.h"

class VkBotPanel;
// Declared ahead because the set-up panel, defined first, holds a Ref to this type and returns a
// pointer to it; the full definition comes lower in this header.
class VkClashdomeCharacterSelectionPanel;
class VkMenuCamera;

class VkClashdomePanel : public VkMatchSetupPanel {
 public:
  Ref<VkClashdomeCharacterSelectionPanel> _characterSelectionPanel;
  Ref<VkArrowNavigableButton> _gameModeButton;
  // The position in the list is the mode's enum value, so reordering the enum means reordering
  // this list and the descriptions with it.
  std::vector<std::string> _gameModeKeys;          // by E_ClashdomeMode
  std::vector<std::string> _gameModeDescriptions;  // by E_ClashdomeMode
  Ref<VkArrowNavigableButton> _matchTypeButton;
  Ref<VkArrowNavigableButton> _victoriesButton;
  std::string _victoriesDescriptionKey;
  Ref<VkArrowNavigableButton> _arenaLevelButton;
  std::vector<std::shared_ptr<VkClashdomeData>> _clashdomeData;
  Ref<VkNavigableButton> _validateButton;

  // The base fields are described first. Each string is the name the visitor sees, separate from
  // the member's own name, so a member can be renamed freely while its string stays.
  template <typename F> static void Describe(F& f) {
    VkMatchSetupPanel::Describe(f);
    f.Field("CharacterSelectionPanel", &VkClashdomePanel::_characterSelectionPanel);
    f.Field("GameModeButton", &VkClashdomePanel::_gameModeButton);
    f.Field("GameModeKeys", &VkClashdomePanel::_gameModeKeys);
    f.Field("GameModeDescriptions", &VkClashdomePanel::_gameModeDescriptions);
    f.Field("MatchTypeButton", &VkClashdomePanel::_matchTypeButton);
    f.Field("VictoriesButton", &VkClashdomePanel::_victoriesButton);
    f.Field("VictoriesDescriptionKey", &VkClashdomePanel::_victoriesDescriptionKey);
    f.Field("ArenaLevelButton", &VkClashdomePanel::_arenaLevelButton);
    f.Field("ClashdomeData", &VkClashdomePanel::_clashdomeData);
    f.Field("ValidateButton", &VkClashdomePanel::_validateButton);
  }

  E_ClashdomeMode CurrentMode() const { return _currentMode; }
  int CurrentPlayerLevel() const { return _currentPlayerLevel; }
  VkArrowNavigableButton* CurrentButton() const { return _currentButton.Get(); }
  VkClashdomeCharacterSelectionPanel* CharacterSelectionPanel() const;

  void StartMenu();
  void ShowPanel() override;
  void HandleValidate();
  void HandleGoingBack() { GoBackToMainMenu(); }

  // Both directions make the same call and pass no step, so StepGameMode cannot tell which arrow
  // was pressed.
  void PreviousGameMode() { StepGameMode(); }
  void NextGameMode() { StepGameMode(); }
  // Unlike the mode, the level and the victories pass a signed step, -1 or 1, so one method serves
  // both arrows.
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
  void ShowGameMode();
  void ShowPlayerLevel();
  void ShowMatchType();
  std::string VictoriesDescriptionKey() const;
  std::string GameModeDescriptionKey() const;
  std::string PlayerLevelDescriptionKey() const;
  void HandleRowSelected(VkArrowNavigableButton* pRow);
  const VkClashdomeData* CurrentData() const;

  // The mode, level and current row are left out of Describe: a new panel starts on a vote, at
  // level 0, with no row selected.
  E_ClashdomeMode _currentMode = E_ClashdomeMode::Vote;
  int _currentPlayerLevel = 0;
  Ref<VkArrowNavigableButton> _currentButton;
};

class VkClashdomeCharacterSelectionPanel : public VkCharacterSelectionPanelBase {
 public:
  std::shared_ptr<Template> _multiLogic;
  std::shared_ptr<Template> _votePrefab;
  Ref<VkBotPanel> _botPanel;
  // The clashdome chosen on the set-up panel.
  std::shared_ptr<VkClashdomeData> Data;

  // Data is not described, so it is empty until code assigns it at run time.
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
