#pragma once
// The custom match's character selection: validating opens the bot panel, whose validation
// launches the match.
#include <memory>
#include <vector>

#include "game/menus/VkCharacterSelectionPanelBase.h"
#include "game/versus/VkMultiplayerData.h"
#include "platform/core/Resources.h"

class VkBotPanel;

class VkMultiCharacterSelectionPanel : public VkCharacterSelectionPanelBase {
 public:
  std::shared_ptr<Template> _multiLogic;
  Ref<VkBotPanel> _botPanel;
  // Set by the mode selection; the match's rounds are drawn from them.
  std::vector<VkMultiplayerDataPtr> GameModes;

  template <typename F> static void Describe(F& f) {
    VkCharacterSelectionPanelBase::Describe(f);
    f.Field("MultiLogic", &VkMultiCharacterSelectionPanel::_multiLogic);
    f.Field("BotPanel", &VkMultiCharacterSelectionPanel::_botPanel);
  }

  // Back leads to the mode selection unless the menu manager said otherwise.
  void ShowPanel() override;
  void ShowBotPanel() override;
  // Writes the match settings and the progress, then loads the first arena.
  void LaunchGame() override;
};
