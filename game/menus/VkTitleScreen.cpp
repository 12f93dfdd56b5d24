/*
 * Leads the player from launch to the first menu as a chain in which each popup's callback starts
 * the next step. StartMenu empties the costume and weapon picks and shows the panel, then the
 * what's-new panel leads on to TryShowRateUs, which counts the session and may open the rate-us
 * panel. Input goes off in Awake and comes back only in GainFocus, at the end of the chain, so
 * each path has to reach it or the button that runs NextMenu stays dead.
 */
#include "game/menus/VkTitleScreen.h"

#include "game/core/audio/VkMusicManager.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/whatsnew/VkGameVersionPanel.h"
#include "game/menus/VkMainMenu.h"
#include "game/menus/VkMenuCamera.h"
#include "game/menus/VkTopMenu.h"
#include "game/services/VkRateUsPanel.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

void VkTitleScreen::Awake() {
  if (Label* l = _versionLabel.Get(); l && _versionData) l->SetText(_versionData->NewestVersion());
  SetInput(false);
}

void VkTitleScreen::Start() {
  if (Button* b = _button.Get()) b->OnClick.Add(this, &VkTitleScreen::NextMenu);
  // StartMenu has to come after this, or the panel it has just shown would be hidden again.
  GetGameObject()->SetActive(false);
}

void VkTitleScreen::OnDestroy() {
  if (Button* b = _button.Get()) b->OnClick.Remove(this, &VkTitleScreen::NextMenu);
}

void VkTitleScreen::StartMenu(bool pIsFirstLaunch) {
  VkGameManager* manager = VkGameManager::Instance();
  for (auto& slot : manager->PlayerData) slot.CostumeData.reset();
  for (auto& weapon : manager->WeaponData) weapon.reset();
  ShowPanel();
  if (VkGameVersionPanel::HasBeenSeen) {
    TryShowRateUs();
    return;
  }
  GameObject* made = _gameVersionPanelPrefab ? Instantiate(*_gameVersionPanelPrefab) : nullptr;
  VkGameVersionPanel* panel = made ? made->GetComponentInChildren<VkGameVersionPanel>(true) : nullptr;
  // Covers both a prefab that is not set and one without the component.
  if (!panel) {
    Log::Warning("Title: no what's-new panel to show");
    TryShowRateUs();
    return;
  }
  // The callback checks a Ref instead of using this, so closing the panel after the title screen
  // is gone does nothing.
  Ref<VkTitleScreen> self(this);
  panel->Show(
      [self] {
        if (VkTitleScreen* t = self.Get()) t->TryShowRateUs();
      },
      _versionData, pIsFirstLaunch);
}

void VkTitleScreen::TryShowRateUs() {
  if (VkGameSave* save = VkGameSave::Instance()) {
    // Counted and saved before the rule is asked, so a stored 4 is already 5 by then.
    save->SetSessions(save->Sessions() + 1);
    save->Save(true);
  }
  if (!VkRateUsPanel::ShouldShowRateUs()) {
    GainFocus();
    return;
  }
  GameObject* made = _rateUsPanelPrefab ? Instantiate(*_rateUsPanelPrefab) : nullptr;
  VkRateUsPanel* panel = made ? made->GetComponentInChildren<VkRateUsPanel>(true) : nullptr;
  if (!panel) {
    Log::Warning("Title: no rate-us panel to show");
    GainFocus();
    return;
  }
  Ref<VkTitleScreen> self(this);
  panel->ShowPanel([self] {
    if (VkTitleScreen* t = self.Get()) t->GainFocus();
  });
}

// Until the versus tutorial has been played, the tap leads straight into it.
void VkTitleScreen::NextMenu() {
  VkMenuCamera* camera = _menuCamera.Get();
  VkMainMenu* main = _mainMenu.Get();
  if (!camera || !main) {
    Log::Error("Title: no menu camera or main menu to go on to");
    return;
  }
  VkGameSave* save = VkGameSave::Instance();
  if (save && !save->DidTutorial()) {
    // Stops a second tap from launching the tutorial twice.
    SetInput(false);
    main->LaunchTutorial();
    return;
  }
  if (VkMusicManager* m = VkMusicManager::Instance()) m->PlayUIButton();
  camera->Right(this, main);
}

void VkTitleScreen::ShowPanel() {
  GetGameObject()->SetActive(true);
  if (VkTopMenu* top = MenuTopBar()) top->Hide();
}

void VkTitleScreen::GainFocus() { SetInput(true); }
void VkTitleScreen::LoseFocus() { SetInput(false); }
void VkTitleScreen::HidePanel() { GetGameObject()->SetActive(false); }

VK_REGISTER_TYPE(VkTitleScreen);
