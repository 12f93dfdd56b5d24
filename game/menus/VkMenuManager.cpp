/*
 * Decides what the menu scene shows when it loads. Awake links the character selections to their
 * previous panels and counts the costumes; the routine run from Start then passes the costumes on,
 * waits a frame and chooses between the first launch and the stored menu state. While the
 * first-launch animation plays the routine ends early, and EndFTUE opens the title instead. The
 * save's first-launch flag and the game manager's menu state steer every one of these choices.
 */
#include "game/menus/VkMenuManager.h"

#include <string>

#include "engine/game/MnTime.h"
#include "game/core/audio/VkMusicManager.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameSave.h"
#include "game/menus/VkCharacterSelectionPanelBase.h"
#include "game/menus/VkClashdomePanel.h"
#include "game/menus/VkCoopLevelSelectionPanel.h"
#include "game/menus/VkCupPanel.h"
#include "game/menus/VkGameModeSelectionPanel.h"
#include "game/menus/VkMainMenu.h"
#include "game/menus/VkMenuPanel.h"
#include "game/menus/VkMenuCamera.h"
#include "game/menus/VkTitleScreen.h"
#include "game/menus/VkTopMenu.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

using MorvinEngine::Game::MnTime;

namespace {
bool FirstLaunch() {
  VkGameSave* save = VkGameSave::Instance();
  return save && save->FirstLaunch();
}
}  // namespace

VkTopMenu* MenuTopBar() {
  VkMenuManager* m = VkMenuManager::Instance();
  return m ? m->TopMenu() : nullptr;
}

VkTopMenu* VkMenuManager::TopMenu() const { return _topMenu.Get(); }
VkMenuCamera* VkMenuManager::MenuCamera() const { return _menuCamera.Get(); }

// When the first-launch animation is due, it is enabled and the method returns before the main
// theme starts.
void VkMenuManager::Awake() {
  MnSingletonComponent<VkMenuManager>::Awake();
  MnTime::SetTimeScale(1);
  LinkCharacterSelections();
  CountUnlocks();
  if (PlaysFirstLaunch()) {
    Log::Info("Menu: the first-launch animation plays");
    _ftueAnimator->SetEnabled(true);
    return;
  }
  if (VkMusicManager* m = VkMusicManager::Instance()) m->PlayMainTheme();
}

// The first-launch animation plays on the very first start, when the menu opens on the title; a
// match of the developer scene played before any menu comes back to the panel it stands for.
bool VkMenuManager::PlaysFirstLaunch() const {
  // Asked in Awake and again a frame later in OpenAsync, so the flag and the menu state must not
  // change in between, or the animation would play over an open panel.
  return FirstLaunch() && _ftueAnimator && VkGameManager::Instance()->MenuState() == E_MenuState::None;
}

// Each character selection goes back to the panel that leads to it.
void VkMenuManager::LinkCharacterSelections() {
  const std::pair<Ref<Component>*, Ref<Component>*> links[] = {
      {&_clashdomeCharacterSelectionPanel, &_clashdomePanel},
      {&_cupCharacterSelectionPanel, &_cupPanel},
      {&_multiCharacterSelectionPanel, &_gameModeSelectionPanel},
      {&_coopCharacterSelectionPanel, &_levelSelectionPanel},
  };
  // A selection that is unset or of another type is skipped. An unset previous panel is passed on
  // as null, which VkMultiCharacterSelectionPanel::ShowPanel fills in itself.
  for (const auto& [selection, previous] : links)
    if (auto* panel = dynamic_cast<VkCharacterSelectionPanelBase*>(selection->Get()))
      panel->SetPreviousPanel(MenuPanelOf(*previous));
}

void VkMenuManager::CountUnlocks() {
  VkGameManager* manager = VkGameManager::Instance();
  // Zero or more means a count is already stored, so coming back to the menu keeps it. Without
  // skin data nothing is stored, and a later menu can still count.
  if (manager->NbUnlocksLeft() >= 0 || !_skinDataForMenus) return;
  int all = 0, locked = 0;
  for (const auto& character : _skinDataForMenus->Characters()) {
    if (!character) continue;
    for (const auto& costume : character->Costumes()) {
      if (!costume) continue;
      ++all;
      locked += !costume->IsUnlocked();
    }
  }
  // The total leaves one costume out, but the locked count does not: 40 costumes with 12 locked
  // store 39 and 12.
  manager->TotalUnlocks = all - 1;
  manager->SetNbUnlocksLeft(locked);
}

void VkMenuManager::Start() { StartRoutine(OpenAsync()); }

namespace {
// A panel the menu opens directly places the camera on its own place and takes the focus.
template <typename P> bool StartPanel(const Ref<Component>& pRef) {
  // An unset reference or another type gives false, which sends OpenStoredPanel on to the main
  // menu.
  P* panel = dynamic_cast<P*>(pRef.Get());
  if (panel) panel->StartMenu();
  return panel != nullptr;
}
}  // namespace

Routine VkMenuManager::OpenAsync() {
  // The costumes go to all four selections before the wait, so they are there whichever panel
  // opens.
  for (Ref<Component>* ref : {&_clashdomeCharacterSelectionPanel, &_cupCharacterSelectionPanel,
                              &_multiCharacterSelectionPanel, &_coopCharacterSelectionPanel})
    if (auto* selection = dynamic_cast<VkCharacterSelectionPanelBase*>(ref->Get()); selection && _skinDataForMenus)
      selection->Init(_skinDataForMenus.get());
  // Panels open a frame after Start rather than during it; VkOptionsMenu, for one, switches its
  // own object off in its Start.
  co_await NextFrame();
  if (FirstLaunch()) {
    // The animation's end opens the title; nothing of the menus shows before it.
    if (PlaysFirstLaunch()) {
      if (VkTopMenu* top = TopMenu()) top->Hide();
      co_return;
    }
    // A menu with no first-launch animation ends the first launch at once.
    if (VkGameManager::Instance()->MenuState() == E_MenuState::None) {
      EndFTUE();
      co_return;
    }
    // Here the flag is still set but a menu state is stored. The flag is cleared on the spot,
    // because EndFTUE would open the title instead of the stored panel.
    if (VkGameSave* save = VkGameSave::Instance()) {
      save->SetFirstLaunch(false);
      save->Save(true);
    }
  }
  OpenStoredPanel();
}

void VkMenuManager::OpenStoredPanel() {
  E_MenuState state = VkGameManager::Instance()->MenuState();
  switch (state) {
    case E_MenuState::None:
      if (VkTitleScreen* t = _titleScreen.Get()) t->StartMenu(false);
      return;
    case E_MenuState::Options: return;
    case E_MenuState::Main:
    case E_MenuState::Multi:
    case E_MenuState::Coop:
    case E_MenuState::Battle:
    case E_MenuState::Cup: break;
    default:
      Log::Warning("Menu: unknown menu state " + std::to_string(static_cast<int>(state)) + "; the title opens");
      if (VkTitleScreen* t = _titleScreen.Get()) t->StartMenu(false);
      return;
  }
  if (VkTopMenu* top = TopMenu()) top->Show();
  // At most one line matches the state, and its StartPanel runs only then. With Cup stored and no
  // cup panel, the result is false, a warning is logged and the main menu opens.
  bool started = (state == E_MenuState::Multi && StartPanel<VkGameModeSelectionPanel>(_gameModeSelectionPanel)) ||
                 (state == E_MenuState::Coop && StartPanel<VkCoopLevelSelectionPanel>(_levelSelectionPanel)) ||
                 (state == E_MenuState::Battle && StartPanel<VkClashdomePanel>(_clashdomePanel)) ||
                 (state == E_MenuState::Cup && StartPanel<VkCupPanel>(_cupPanel));
  if (started) return;
  if (state != E_MenuState::Main)
    Log::Warning("Menu: no panel for the menu state " + std::to_string(static_cast<int>(state)) +
                 "; the main menu opens");
  if (VkMainMenu* m = _mainMenu.Get()) m->StartMenu();
}

// Runs at the animation's end, or straight from OpenAsync when there is no animation. The flag is
// saved before the title opens, so PlaysFirstLaunch is false from then on.
void VkMenuManager::EndFTUE() {
  Log::Info("Menu: the first launch is over; the title opens");
  if (Animator* a = _ftueAnimator.Get()) a->SetEnabled(false);
  if (VkGameSave* save = VkGameSave::Instance()) {
    save->SetFirstLaunch(false);
    save->Save(true);
  }
  if (VkTitleScreen* t = _titleScreen.Get()) t->StartMenu(true);
}

VK_REGISTER_TYPE(VkMenuManager);
