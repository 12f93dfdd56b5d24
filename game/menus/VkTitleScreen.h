#pragma once
// The first panel of a run: the game's version, the what's-new panel once per run, the session
// count for the rate-us prompt, then a tap anywhere leads on to the main menu, or into the
// versus tutorial until it has been played.
#include <memory>

#include "game/core/whatsnew/VkGameVersion.h"
#include "game/menus/VkMenuPanel.h"
#include "platform/core/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widgets.h"

class VkMainMenu;
class VkMenuCamera;

class VkTitleScreen : public VkMenuPanel {
 public:
  Ref<VkMenuCamera> _menuCamera;
  Ref<VkMainMenu> _mainMenu;
  std::shared_ptr<VkGameVersionData> _versionData;
  Ref<Label> _versionLabel;
  std::shared_ptr<Template> _gameVersionPanelPrefab;
  Ref<Button> _button;
  std::shared_ptr<Template> _rateUsPanelPrefab;

  template <typename F> static void Describe(F& f) {
    VkMenuPanel::Describe(f);
    f.Field("MenuCamera", &VkTitleScreen::_menuCamera);
    f.Field("MainMenu", &VkTitleScreen::_mainMenu);
    f.Field("VersionData", &VkTitleScreen::_versionData);
    f.Field("VersionLabel", &VkTitleScreen::_versionLabel);
    f.Field("GameVersionPanelPrefab", &VkTitleScreen::_gameVersionPanelPrefab);
    f.Field("Button", &VkTitleScreen::_button);
    f.Field("RateUsPanelPrefab", &VkTitleScreen::_rateUsPanelPrefab);
  }

  // Slots cleared, shown, the what's-new panel (once per run), the session counted and saved,
  // the rate-us prompt when its rule allows, then input.
  void StartMenu(bool pIsFirstLaunch);
  void TryShowRateUs();
  void NextMenu();

  void GainFocus() override;
  void LoseFocus() override;
  void ShowPanel() override;
  void HidePanel() override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
