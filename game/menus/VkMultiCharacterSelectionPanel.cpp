/*
 * Carries a custom match from the character choice through the bot panel to the launch, leaving
 * behind the menu state that the next menu scene opens on.
 */
#include "game/menus/VkMultiCharacterSelectionPanel.h"

#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameSave.h"
#include "game/menus/VkBotPanel.h"
#include "game/menus/VkMenuManager.h"
#include "game/menus/VkSetupPanels.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkRoundOptionsProviders.h"
#include "platform/core/Reflect.h"

void VkMultiCharacterSelectionPanel::ShowPanel() {
  // VkMenuManager::LinkCharacterSelections normally sets this link already; the fallback covers a
  // panel that was never linked.
  if (!PreviousPanel())
    if (VkMenuManager* manager = VkSetupPanels::Manager())
      SetPreviousPanel(dynamic_cast<VkIPanel*>(manager->_gameModeSelectionPanel.Get()));
  VkCharacterSelectionPanelBase::ShowPanel();
}

void VkMultiCharacterSelectionPanel::ShowBotPanel() {
  VkCharacterSelectionPanelBase::ShowBotPanel();
  if (VkBotPanel* bots = _botPanel.Get())
    bots->ShowPanel(
        this, [this] { LaunchGame(); }, 1);
}

void VkMultiCharacterSelectionPanel::LaunchGame() {
  VkCharacterSelectionPanelBase::LaunchGame();
  VkMultiHelper::Launch(E_MatchType::Custom);
  if (VkGameSave* save = VkGameSave::Instance()) save->Save(true);
  VkGameManager* gm = VkGameManager::Instance();
  // With Multi stored, OpenStoredPanel opens the mode selection instead of the title after the
  // match.
  gm->SetMenuState(E_MenuState::Multi);
  // The provider must be in place before LaunchMulti starts the match.
  VkMultiHelper::RoundProvider = std::make_shared<VkCustomRoundOptionsProvider>(GameModes);
  gm->LaunchMulti(_multiLogic);
}

VK_REGISTER_TYPE(VkMultiCharacterSelectionPanel);
