#pragma once
// The menu scene's manager: sets the time back to normal, counts the costumes once per run and
// opens the panel of the stored menu state when the scene starts (the title screen for None).
// On the first launch it waits for the first-launch sequence, whose end is EndFTUE.
#include <memory>

#include "engine/design/MnSingleton.h"
#include "game/core/items/VkSkinData.h"
#include "game/menus/VkIPanel.h"
#include "platform/anim/Animator.h"

class VkMainMenu;
class VkMenuCamera;
class VkTitleScreen;
class VkTopMenu;

class VkMenuManager : public MorvinEngine::Design::MnSingletonComponent<VkMenuManager> {
 public:
  Ref<VkTitleScreen> _titleScreen;
  Ref<VkMainMenu> _mainMenu;
  // Panels built elsewhere, reached through the panel protocol.
  Ref<Component> _clashdomePanel;
  Ref<Component> _cupPanel;
  Ref<Component> _gameModeSelectionPanel;
  Ref<Component> _levelSelectionPanel;
  Ref<Component> _clashdomeCharacterSelectionPanel;
  Ref<Component> _cupCharacterSelectionPanel;
  Ref<Component> _multiCharacterSelectionPanel;
  Ref<Component> _coopCharacterSelectionPanel;
  std::shared_ptr<VkSkinData> _skinDataForMenus;
  Ref<Animator> _ftueAnimator;
  Ref<VkTopMenu> _topMenu;
  Ref<VkMenuCamera> _menuCamera;

  template <typename F> static void Describe(F& f) {
    MnSingletonComponent<VkMenuManager>::Describe(f);
    f.Field("TitleScreen", &VkMenuManager::_titleScreen);
    f.Field("MainMenu", &VkMenuManager::_mainMenu);
    f.Field("ClashdomePanel", &VkMenuManager::_clashdomePanel);
    f.Field("CupPanel", &VkMenuManager::_cupPanel);
    f.Field("GameModeSelectionPanel", &VkMenuManager::_gameModeSelectionPanel);
    f.Field("LevelSelectionPanel", &VkMenuManager::_levelSelectionPanel);
    f.Field("ClashdomeCharacterSelectionPanel", &VkMenuManager::_clashdomeCharacterSelectionPanel);
    f.Field("CupCharacterSelectionPanel", &VkMenuManager::_cupCharacterSelectionPanel);
    f.Field("MultiCharacterSelectionPanel", &VkMenuManager::_multiCharacterSelectionPanel);
    f.Field("CoopCharacterSelectionPanel", &VkMenuManager::_coopCharacterSelectionPanel);
    f.Field("SkinDataForMenus", &VkMenuManager::_skinDataForMenus);
    f.Field("FtueAnimator", &VkMenuManager::_ftueAnimator);
    f.Field("TopMenu", &VkMenuManager::_topMenu);
    f.Field("MenuCamera", &VkMenuManager::_menuCamera);
  }

  VkTopMenu* TopMenu() const;
  VkMenuCamera* MenuCamera() const;

  // The first-launch sequence is over: the flag cleared and written, then the title as a first launch.
  void EndFTUE();

  void Awake() override;
  void Start() override;

 private:
  bool PlaysFirstLaunch() const;
  Routine OpenAsync();
  void OpenStoredPanel();
  void LinkCharacterSelections();
  void CountUnlocks();
};
