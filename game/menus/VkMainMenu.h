#pragma once
// The hub of the menus: the clashdome, the cups, the custom match, the co-op levels, the options
// and the tutorial. A button whose panel is not in the scene is shown greyed and does nothing.
#include <memory>

#include "game/core/items/VkCostumeData.h"
#include "game/core/items/VkWeaponData.h"
#include "game/menus/VkMenuPanel.h"
#include "game/menus/widgets/VkNavigableButton.h"
#include "game/versus/VkMultiplayerData.h"
#include "platform/core/Resources.h"
#include "platform/ui/Canvas.h"

class VkMenuCamera;
class VkOptionsMenu;
class VkTitleScreen;

class VkMainMenu : public VkMenuPanel {
 public:
  Ref<VkNavigableButton> _clashdomeButton;
  Ref<VkNavigableButton> _cupButton;
  Ref<VkNavigableButton> _multiPlayerButton;
  Ref<VkNavigableButton> _coopButton;
  Ref<VkNavigableButton> _optionButton;
  Ref<VkNavigableButton> _tutorialButton;
  // Panels built elsewhere, reached through the panel protocol.
  Ref<Component> _clashdomePanel;
  Ref<Component> _cupPanel;
  Ref<Component> _gameModeSelectionPanel;
  Ref<Component> _levelSelectionPanel;
  Ref<VkOptionsMenu> _optionsMenus;
  Ref<VkTitleScreen> _titleScreen;
  Ref<VkMenuCamera> _menuCamera;
  // The versus tutorial: its logic, its scene, the mode it plays and the fighter it teaches.
  std::shared_ptr<Template> _tutorialLogic;
  int _tutorialScene = 0;
  VkMultiplayerDataPtr _tutorialData;
  std::shared_ptr<VkCostumeData> _costumeData;
  std::shared_ptr<VkWeaponData> _weaponData;
  Vec3 _cameraPosition{0, 0, 0};

  template <typename F> static void Describe(F& f) {
    VkMenuPanel::Describe(f);
    f.Field("ClashdomeButton", &VkMainMenu::_clashdomeButton);
    f.Field("CupButton", &VkMainMenu::_cupButton);
    f.Field("MultiPlayerButton", &VkMainMenu::_multiPlayerButton);
    f.Field("CoopButton", &VkMainMenu::_coopButton);
    f.Field("OptionButton", &VkMainMenu::_optionButton);
    f.Field("TutorialButton", &VkMainMenu::_tutorialButton);
    f.Field("ClashdomePanel", &VkMainMenu::_clashdomePanel);
    f.Field("CupPanel", &VkMainMenu::_cupPanel);
    f.Field("GameModeSelectionPanel", &VkMainMenu::_gameModeSelectionPanel);
    f.Field("LevelSelectionPanel", &VkMainMenu::_levelSelectionPanel);
    f.Field("OptionsMenus", &VkMainMenu::_optionsMenus);
    f.Field("TitleScreen", &VkMainMenu::_titleScreen);
    f.Field("MenuCamera", &VkMainMenu::_menuCamera);
    f.Required("TutorialLogic", &VkMainMenu::_tutorialLogic);
    f.Field("TutorialScene", &VkMainMenu::_tutorialScene, {0, 255});
    f.Required("TutorialData", &VkMainMenu::_tutorialData);
    f.Required("CostumeData", &VkMainMenu::_costumeData);
    f.Required("WeaponData", &VkMainMenu::_weaponData);
    f.Field("CameraPosition", &VkMainMenu::_cameraPosition);
  }

  void StartMenu();
  void HandleGoingBack();
  void SelectClashdome();
  void SelectCup();
  void SelectMultiPlayer();
  void SelectCoop();
  void SelectOptions();
  // Slot 0 dressed for the versus tutorial, the menu to reopen on the main menu afterwards, the
  // tutorial's mode and round options, then its scene.
  void LaunchTutorial();

  void GainFocus() override;
  void LoseFocus() override;
  void ShowPanel() override;
  void HidePanel() override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void MoveRightTo(const Ref<Component>& pPanel);
};
