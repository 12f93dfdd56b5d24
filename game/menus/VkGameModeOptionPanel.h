#pragma once
// The list of modes that the random mode of a custom match draws from: each row switches its
// mode in or out of the rotation; the last mode in stays in.
#include <span>
#include <string>
#include <vector>

#include "engine/ui/MnLocalizedLabels.h"
#include "game/menus/VkIPanel.h"
#include "game/menus/widgets/VkArrowNavigableButton.h"
#include "game/versus/VkMultiplayerData.h"
#include "platform/ui/Canvas.h"

class VkGameModeSelectionPanel;
class VkMenuCamera;

class VkGameModeOptionItem : public Component {
 public:
  Ref<MorvinEngine::UI::MnLocalizedMeshString<>> _gameModeName;
  Ref<VkArrowNavigableButton> _navigableButton;
  std::string _gameMode;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("GameModeName", &VkGameModeOptionItem::_gameModeName);
    f.Field("NavigableButton", &VkGameModeOptionItem::_navigableButton);
  }

  VkArrowNavigableButton* NavigableButton() const { return _navigableButton.Get(); }
  const std::string& GameMode() const { return _gameMode; }

  void SetData(const VkMultiplayerData& pGameMode);
  // Flips the mode's flag in the match settings, unless it is the last mode on.
  void Toggle();
  void Refresh();

  void Awake() override;

 private:
  void ShowState(bool pIsOn);
};

class VkGameModeOptionPanel : public Component, public VkIPanel {
 public:
  Ref<VkMenuCamera> _menuCamera;
  Ref<VkGameModeSelectionPanel> _gameModeSelectionPanel;
  std::vector<Ref<VkGameModeOptionItem>> _gameModeOptionItems;
  Ref<GraphicRaycaster> _graphicRaycaster;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("MenuCamera", &VkGameModeOptionPanel::_menuCamera);
    f.Field("GameModeSelectionPanel", &VkGameModeOptionPanel::_gameModeSelectionPanel);
    f.Field("GameModeOptionItems", &VkGameModeOptionPanel::_gameModeOptionItems);
    f.Field("GraphicRaycaster", &VkGameModeOptionPanel::_graphicRaycaster);
  }

  // One item per mode, in order. Items without a mode are hidden, modes without an item left out
  // (both logged).
  void SetData(std::span<const VkMultiplayerDataPtr> pGameModes);

  void GainFocus() override;
  void LoseFocus() override;
  void ShowPanel() override;
  void HidePanel() override;
  void Back();

  void Awake() override;
};
