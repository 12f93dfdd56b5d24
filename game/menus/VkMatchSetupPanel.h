#pragma once
// What the custom match and the clashdome set-ups share: their place in the menu, their input and
// description, the row of victories or rounds, and the way back to the main menu.
#include <string>
#include <vector>

#include "engine/ui/MnAnimatedTexts.h"
#include "game/core/labels/VkInputLocalizedString.h"
#include "game/menus/VkIPanel.h"
#include "game/menus/VkSetupPanels.h"
#include "game/menus/widgets/VkArrowNavigableButton.h"
#include "platform/ui/Canvas.h"

class VkMenuCamera;

class VkMatchSetupPanel : public Component, public VkIPanel {
 public:
  Ref<Component> _mainMenu;  // a panel
  Ref<VkMenuCamera> _menuCamera;
  Vec3 _cameraPosition{0, 0, 0};
  Ref<MorvinEngine::UI::MnScaledAnimatedTextMesh> _descriptionLabel;
  std::string _winnerTakesAllTitleKey;
  std::string _championshipTitleKey;
  std::string _winnerTakesAllKey;
  std::string _championshipKey;
  std::string _winnerTakesAllDescriptionKey;
  std::string _championshipDescriptionKey;
  Ref<VkValueLocalizedString> _victoryLabel;
  std::vector<int> _nbVictoriesValues;
  std::vector<int> _nbRoundsValues;
  std::vector<std::string> _victoriesKeys;
  std::string _victoriesChampionshipDescriptionKey;
  Ref<GraphicRaycaster> _graphicRaycaster;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("MainMenu", &VkMatchSetupPanel::_mainMenu);
    f.Field("MenuCamera", &VkMatchSetupPanel::_menuCamera);
    f.Field("CameraPosition", &VkMatchSetupPanel::_cameraPosition);
    f.Field("DescriptionLabel", &VkMatchSetupPanel::_descriptionLabel);
    f.Field("WinnerTakesAllTitleKey", &VkMatchSetupPanel::_winnerTakesAllTitleKey);
    f.Field("ChampionshipTitleKey", &VkMatchSetupPanel::_championshipTitleKey);
    f.Field("WinnerTakesAllKey", &VkMatchSetupPanel::_winnerTakesAllKey);
    f.Field("ChampionshipKey", &VkMatchSetupPanel::_championshipKey);
    f.Field("WinnerTakesAllDescriptionKey", &VkMatchSetupPanel::_winnerTakesAllDescriptionKey);
    f.Field("ChampionshipDescriptionKey", &VkMatchSetupPanel::_championshipDescriptionKey);
    f.Field("VictoryLabel", &VkMatchSetupPanel::_victoryLabel);
    f.Field("NbVictoriesValues", &VkMatchSetupPanel::_nbVictoriesValues, {1, 99});
    f.Field("NbRoundsValues", &VkMatchSetupPanel::_nbRoundsValues, {1, 99});
    f.Field("VictoriesKeys", &VkMatchSetupPanel::_victoriesKeys);
    f.Field("VictoriesChampionshipDescriptionKey", &VkMatchSetupPanel::_victoriesChampionshipDescriptionKey);
    f.Field("GraphicRaycaster", &VkMatchSetupPanel::_graphicRaycaster);
  }

  int NbVictoriesIndex() const { return _nbVictoriesIndex; }
  // Its own main menu, else the menu manager's.
  VkIPanel* MainMenu() const;

  // Input on, the description may pop, and the top bar's back goes to the main menu.
  void GainFocus() override;
  void LoseFocus() override;
  void HidePanel() override;
  void GoBackToMainMenu();

 protected:
  // The number of victory entries usable in both match types.
  int NbVictoriesEntries() const;
  // Entry _nbVictoriesIndex (kept in range) of the values in force, rounds in a championship and
  // victories otherwise, becomes the match's: its key on pRow, its value on the title label under
  // the match type's title key (pOneTitleKey, when set, for a single victory).
  void ApplyVictories(VkArrowNavigableButton* pRow, const std::string& pOneTitleKey = "");
  void ShowDescription(const std::string& pKey) { _description.Show(_descriptionLabel, pKey); }
  // A value change: its description is refreshed without popping in.
  void ShowDescriptionQuietly(const std::string& pKey) { _description.ShowQuietly(_descriptionLabel, pKey); }
  std::string MatchTypeDescriptionKey() const;

  int _nbVictoriesIndex = 1;
  VkSetupPanels::Description _description;
};
