#pragma once
// The menu scene reached through the game's own start-up chain, on the virtual clock, tapped
// like a player would.
#include <string>

#include "../core/BootFixture.h"
#include "engine/ui/MnLocalization.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameSave.h"
#include "game/menus/VkGameModeSelectionPanel.h"
#include "game/menus/VkMainMenu.h"
#include "game/menus/VkMenuCamera.h"
#include "game/menus/VkMenuManager.h"
#include "game/menus/VkOptionsMenu.h"
#include "game/menus/VkTitleScreen.h"
#include "game/menus/VkTopMenu.h"
#include "game/services/VkConsentPanel.h"
#include "game/services/VkRateUsPanel.h"
#include "game/versus/VkMultiHelper.h"

class MenuSceneTest : public BootTest {
 protected:
  void TearDown() override {
    VkRateUsPanel::Now = nullptr;
    BootTest::TearDown();
  }
  // Options answered in a language, progress past the first launch and the tutorial with these
  // extra values.
  void WriteLaterStart(int pLanguage = 0, int pSessions = 0) {
    WriteAnsweredOptions(pLanguage);
    Tables t;
    t.bools.Set("FL", false);
    t.bools.Set("TUT", true);
    t.strings.Set("DID", Device::UniqueIdentifier());
    t.ints.Set("SSIO", pSessions);
    // The what's-new panel has nothing to page through.
    t.strings.Set("GVN", "1.2.0");
    WriteSave("progress", t);
  }
  // Boots and waits until the menu has opened a panel and the loading screen has gone.
  void BootToMenu(E_MenuState pState = E_MenuState::None) {
    Boot();
    VkGameManager::Instance()->SetMenuState(pState);
    ASSERT_TRUE(StepUntil([] { return SceneIs("Menu"); })) << "the menu loads";
    h.StepSeconds(2);
  }
  // Another start of the game on the same data directory.
  void Restart() {
    Engine::ResetWorld();
    VkServiceManager::Instance()->Reset();
    MorvinEngine::UI::MnLocalization::Instance()->Reset();
    VkIntro::IsReadyToLaunch = false;
  }

  // Agrees to the consent panel, then goes on through the privacy panel.
  void AnswerConsentAndPrivacy() {
    for (int i = 0; i < 2; ++i) {
      VkConsentPanelBase* panel = nullptr;
      ASSERT_TRUE(StepUntil([&] { return (panel = Find<VkConsentPanelBase>()) && panel->TakesTouches(); }));
      if (auto* consent = dynamic_cast<VkConsentPanel*>(panel)) Tap(consent->_agreeCheckBox->GetGameObject());
      Tap(panel->_continueButton->GetGameObject());
    }
  }

  VkMenuManager* Manager() const { return VkMenuManager::Instance(); }
  VkTopMenu* Top() const { return Manager()->TopMenu(); }
  VkMenuCamera* Camera() const { return Manager()->MenuCamera(); }
  VkTitleScreen* Title() const { return Manager()->_titleScreen.Get(); }
  VkMainMenu* Main() const { return Manager()->_mainMenu.Get(); }
  VkOptionsMenu* Options() const { return Main()->_optionsMenus.Get(); }
  Vec3 CameraAt() const { return Camera()->CameraTransform()->LocalPosition(); }

  // A tap, then frames until the camera rests again.
  void TapAndSettle(GameObject* pTarget) {
    Tap(pTarget);
    StepUntil([&] { return !Camera()->IsMoving(); }, 5);
    h.Step();
  }
  void TapAndSettle(Component* pTarget) { TapAndSettle(pTarget->GetGameObject()); }
  void Back() { TapAndSettle(Top()->_backButton.Get()); }
  // The set-up's mode arrow until the named mode is chosen.
  void ChooseMode(VkGameModeSelectionPanel* pModes, const std::string& pName) {
    VkMultiPlayerOptions& settings = VkMultiHelper::MatchSettings();
    for (size_t i = 0; i <= pModes->GameModes().size() && !(settings.GameMode && settings.GameMode->Name() == pName);
         ++i)
      TapAndSettle(pModes->Row(E_MultiOptionType::GameMode)->_rightArrow.Get());
    ASSERT_TRUE(settings.GameMode && settings.GameMode->Name() == pName) << pName;
  }

  static std::string Translate(const std::string& pKey) {
    return MorvinEngine::UI::MnLocalization::Instance()->Translate(pKey);
  }
};
