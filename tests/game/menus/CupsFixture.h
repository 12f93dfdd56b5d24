#pragma once
// The menu scene's cups and clashdome reached through the game's start-up chain, and the versus
// rounds they launch, moved on as a player would; fighters die on the test's order so that the
// standing is known.
#include <functional>
#include <string>
#include <vector>

#include "../versus/RoundFixture.h"
#include "MenuScene.h"
#include "game/characters/VkPlayer.h"
#include "game/menus/VkBotPanel.h"
#include "game/menus/VkClashdomePanel.h"
#include "game/menus/VkCupPanel.h"
#include "game/menus/screens/VkCupScreen.h"
#include "game/menus/screens/VkFinalResults.h"
#include "game/menus/screens/VkGoldScreen.h"
#include "game/menus/screens/VkIntroScreen.h"
#include "game/menus/screens/VkOutroMenus.h"
#include "game/menus/screens/VkOutroScreen.h"
#include "game/menus/screens/VkPauseMenuPanel.h"
#include "game/menus/screens/VkResultPanels.h"
#include "game/menus/screens/VkVotePanel.h"
#include "game/versus/VkModifiers.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkMultiPlayerLogic.h"
#include "game/versus/VkRoundOptionsProviders.h"

using vktest::FindLive;

class CupsTest : public MenuSceneTest {
 protected:
  VkCupPanel* Cups() const { return dynamic_cast<VkCupPanel*>(Manager()->_cupPanel.Get()); }
  VkCupCharacterSelectionPanel* CupSelection() const {
    return dynamic_cast<VkCupCharacterSelectionPanel*>(Manager()->_cupCharacterSelectionPanel.Get());
  }
  VkClashdomePanel* Clashdome() const { return dynamic_cast<VkClashdomePanel*>(Manager()->_clashdomePanel.Get()); }
  VkClashdomeCharacterSelectionPanel* ClashdomeSelection() const {
    return dynamic_cast<VkClashdomeCharacterSelectionPanel*>(Manager()->_clashdomeCharacterSelectionPanel.Get());
  }
  static bool HasInput(Component* pPanel) {
    auto* r = pPanel ? pPanel->GetComponent<GraphicRaycaster>() : nullptr;
    return r && r->Enabled() && pPanel->GetGameObject()->ActiveInHierarchy();
  }
  static bool InArena() { return FindLive<VkMultiPlayerLogic>() != nullptr; }
  static VkVotePanel* Vote() { return FindLive<VkVotePanel>(); }

  // Validate on a character selection, then continue on its bot panel once it takes input.
  void ThroughBotPanel(VkCharacterSelectionPanelBase* pSelection, VkBotPanelBase* pBots) {
    ASSERT_TRUE(StepUntil([&] { return HasInput(pSelection); }, 5));
    Tap(pSelection->_validateButton.Get()->GetGameObject());
    ASSERT_TRUE(StepUntil([&] { return HasInput(pBots); }, 5)) << "the bot panel takes input";
    Tap(pBots->_continueButton.Get()->GetGameObject());
  }

  // Waits for a round's intro and taps its start; then until its fighters have their guns.
  bool StartRound() {
    VkMultiIntroScreen* intro = nullptr;
    bool shown = StepUntil(
        [&] {
          intro = FindLive<VkMultiIntroScreen>();
          Button* start = intro ? intro->_startButton.Get() : nullptr;
          return start && start->IsInteractable();
        },
        15);
    if (!shown) return false;
    intro->_startButton->Press();
    return StepUntil(
        [] {
          VkMultiPlayerLogic* logic = FindLive<VkMultiPlayerLogic>();
          return logic && logic->CanUpdate();
        },
        10);
  }
  // The fighters of these slots die one after the other, a second apart; the one left wins.
  void KillInOrder(const std::vector<int>& pSlots) {
    for (int slot : pSlots) {
      VkPlayer* p = VkGameManager::Instance()->Players()[static_cast<size_t>(slot)].Get();
      ASSERT_NE(p, nullptr) << slot;
      // As a hazard does: an invincible fighter is hurt with its invincibility lifted.
      bool invincible = p->IsInvincible();
      p->SetIsInvincible(false);
      if (p->CurrentLife() > 0) p->Touch(nullptr, p->CurrentLife(), true, E_DeathType::God, std::string());
      p->SetIsInvincible(invincible);
      h.StepSeconds(1);
    }
  }
  // From a round's end to the round results' continue; the final results when the match is decided.
  VkMultiResultPanel* PassRound() {
    if (!StepUntil(
            [] {
              VkMultiPlayerLogic* logic = FindLive<VkMultiPlayerLogic>();
              VkMultiOutroScreen* outro = logic ? logic->OutroScreen<VkMultiOutroScreen>() : nullptr;
              return outro && outro->GetGameObject()->ActiveSelf();
            },
            20))
      return nullptr;
    VkMultiOutroScreen* outro = FindLive<VkMultiPlayerLogic>()->OutroScreen<VkMultiOutroScreen>();
    h.StepSeconds(0.5);
    outro->HandleSkip();
    VkRoundResultPanel* panel = VkMultiHelper::RoundOptions().IsChampionship
                                    ? static_cast<VkRoundResultPanel*>(outro->_pointsResultPanel.Get())
                                    : static_cast<VkRoundResultPanel*>(outro->_intermediateResultPanel.Get());
    h.StepSeconds(0.5);
    panel->Skip();
    panel->Continue();
    VkMultiResultPanel* results = panel->_resultPanel.Get();
    if (results->GetGameObject()->ActiveSelf()) return results;
    if (VkGoldScreen* gold = results->GoldScreen()) gold->Continue();
    return nullptr;
  }
  static bool ModifierOn(E_Modifier pModifier) {
    const VkIModifier* m = VkModifierFactory::CreateModifier(pModifier);
    return m && m->OptionOf(VkMultiHelper::RoundOptions()) == E_Option::On;
  }
};
