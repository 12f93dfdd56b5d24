/*
 * Routes each button of the menu to another panel or to the tutorial. Start wires the buttons,
 * greys those with no target and hides the menu; StartMenu later shows it and gives it the focus.
 * From then on a selection only asks the menu camera for a move, and the camera's routine calls
 * LoseFocus, HidePanel and the other panel's methods. The tutorial is the exception: it leaves the
 * menus, so LaunchTutorial drops the focus itself.
 */
#include "game/menus/VkMainMenu.h"

#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameSave.h"
#include "game/menus/VkMenuCamera.h"
#include "game/menus/VkOptionsMenu.h"
#include "game/menus/VkTitleScreen.h"
#include "game/menus/VkTopMenu.h"
#include "game/tutorials/VkTutorialRoundOptionsProvider.h"
#include "game/versus/VkMultiHelper.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

namespace {
constexpr float kGreyedAlpha = 0.4f;

// Pairs a button member with its handler. Start and OnDestroy walk the same table, so each handler
// added is also the one removed.
struct Wiring {
  Ref<VkNavigableButton> VkMainMenu::*button;
  void (VkMainMenu::*handler)();
};
constexpr Wiring kWiring[] = {
    {&VkMainMenu::_clashdomeButton, &VkMainMenu::SelectClashdome},
    {&VkMainMenu::_cupButton, &VkMainMenu::SelectCup},
    {&VkMainMenu::_multiPlayerButton, &VkMainMenu::SelectMultiPlayer},
    {&VkMainMenu::_coopButton, &VkMainMenu::SelectCoop},
    {&VkMainMenu::_optionButton, &VkMainMenu::SelectOptions},
    {&VkMainMenu::_tutorialButton, &VkMainMenu::LaunchTutorial},
};
}  // namespace

void VkMainMenu::Awake() { SetInput(false); }

void VkMainMenu::Start() {
  for (const Wiring& w : kWiring)
    if (VkNavigableButton* b = (this->*w.button).Get()) b->OnClick.Add(this, w.handler);
  // What cannot be reached yet is greyed.
  auto grey = [](const Ref<VkNavigableButton>& pButton, bool pReachable) {
    // Reachability is tested once, from Start, so a panel assigned later does not wake its button.
    // A button without a CanvasGroup is still disabled, only not dimmed.
    VkNavigableButton* b = pButton.Get();
    if (!b || pReachable) return;
    b->SetInteractable(false);
    if (CanvasGroup* g = b->GetComponent<CanvasGroup>()) g->Alpha = kGreyedAlpha;
  };
  grey(_clashdomeButton, MenuPanelOf(_clashdomePanel));
  grey(_cupButton, MenuPanelOf(_cupPanel));
  grey(_multiPlayerButton, MenuPanelOf(_gameModeSelectionPanel));
  grey(_coopButton, MenuPanelOf(_levelSelectionPanel));
  grey(_optionButton, _optionsMenus.Get());
  grey(_tutorialButton, _tutorialLogic != nullptr);
  // Hiding comes last in Start, so StartMenu has to run after it or the menu would be hidden
  // again.
  GetGameObject()->SetActive(false);
}

void VkMainMenu::OnDestroy() {
  for (const Wiring& w : kWiring)
    if (VkNavigableButton* b = (this->*w.button).Get()) b->OnClick.Remove(this, w.handler);
}

// The camera is put in place at once, with no move, so the showing and the focus that a move would
// bring are done here, in the same order.
void VkMainMenu::StartMenu() {
  if (VkMenuCamera* c = _menuCamera.Get())
    if (Transform* t = c->CameraTransform()) t->SetLocalPosition(_cameraPosition);
  ShowPanel();
  GainFocus();
}

void VkMainMenu::ShowPanel() {
  GetGameObject()->SetActive(true);
  if (VkTopMenu* top = MenuTopBar()) top->Show();
}

void VkMainMenu::HidePanel() { GetGameObject()->SetActive(false); }

void VkMainMenu::GainFocus() {
  SetInput(true);
  if (VkTopMenu* top = MenuTopBar()) top->SubscribeBack(this, &VkMainMenu::HandleGoingBack);
}

void VkMainMenu::LoseFocus() {
  SetInput(false);
  if (VkTopMenu* top = MenuTopBar()) top->UnsubscribeBack(this, &VkMainMenu::HandleGoingBack);
}

void VkMainMenu::HandleGoingBack() {
  if (VkMenuCamera* c = _menuCamera.Get()) c->Left(this, _titleScreen.Get());
}

// With no panel or no camera, the menu keeps its focus and input, because nothing is touched
// before the check.
void VkMainMenu::MoveRightTo(const Ref<Component>& pPanel) {
  VkIPanel* panel = MenuPanelOf(pPanel);
  VkMenuCamera* c = _menuCamera.Get();
  if (!panel || !c) {
    Log::Warning("Main menu: that panel is not in the scene");
    return;
  }
  c->Right(this, panel);
}

void VkMainMenu::SelectClashdome() { MoveRightTo(_clashdomePanel); }
void VkMainMenu::SelectCup() { MoveRightTo(_cupPanel); }
void VkMainMenu::SelectMultiPlayer() { MoveRightTo(_gameModeSelectionPanel); }
void VkMainMenu::SelectCoop() { MoveRightTo(_levelSelectionPanel); }

void VkMainMenu::SelectOptions() {
  VkMenuCamera* c = _menuCamera.Get();
  if (VkOptionsMenu* o = _optionsMenus.Get(); c && o) c->Up(this, o);
}

void VkMainMenu::LaunchTutorial() {
  // Checked before anything changes, so a refused launch leaves the menu usable and the player
  // slots as they were.
  if (!_tutorialLogic) {
    Log::Error("Main menu: no tutorial logic to launch");
    return;
  }
  // No camera move happens here, so freezing the top bar and giving up the input and back handler
  // must be done by hand.
  if (VkTopMenu* top = MenuTopBar()) top->SetInteractable(false);
  LoseFocus();
  VkGameManager* gm = VkGameManager::Instance();
  gm->SetPlayerColorIndex(0);
  // One fighter alone: slots dressed by an earlier set-up would stand in the arena undriven.
  gm->ResetPlayerData();
  if (!gm->PlayerData.empty()) {
    gm->PlayerData[0].CostumeData = _costumeData;
    gm->PlayerData[0].IsBot = false;
  }
  if (!gm->WeaponData.empty()) gm->WeaponData[0] = _weaponData;
  gm->SetMenuState(E_MenuState::Main);
  VkMultiHelper::SetGameMode(_tutorialData);
  VkMultiHelper::RoundProvider = std::make_shared<VkTutorialRoundOptionsProvider>();
  gm->LaunchTutorialMulti(_tutorialLogic, _tutorialScene);
  if (VkGameSave* save = VkGameSave::Instance()) save->Save(true);
}

VK_REGISTER_TYPE(VkMainMenu);
