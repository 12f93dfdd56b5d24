#pragma once
// What every character selection shares: a grid of costumes (its last item a random pick), four
// colours and the booth. Validating fills the game manager's slots: slot 0 with the chosen costume
// and the weapon of the chosen colour; the bot seats then with other costumes in the other colours.
#include <memory>
#include <vector>

#include "game/core/items/VkSkinData.h"
#include "game/core/items/VkWeaponData.h"
#include "game/menus/VkCharacterSelectionItems.h"
#include "game/menus/VkIPanel.h"
#include "game/menus/widgets/VkNavigableButton.h"
#include "platform/ui/Canvas.h"

class VkMenuCamera;

class VkCharacterSelectionPanelBase : public Component, public VkIPanel {
 public:
  Ref<VkPlayerSelectionUI> _playerSelectionUI;
  std::vector<std::shared_ptr<VkWeaponData>> _guns;  // by colour index
  std::vector<Color> _backgroundColors;              // by colour index
  Ref<VkMenuCamera> _menuCamera;
  float _closeDelay = 1;
  std::vector<std::shared_ptr<VkSkinData>> _allSkinData;  // by colour index
  std::vector<Ref<VkCharacterItem>> _allItems;
  Ref<RectTransform> _cursorParent;
  std::vector<Ref<VkColorButton>> _colorButtons;  // by colour index
  Ref<VkNavigableButton> _validateButton;
  std::vector<Ref<GraphicRaycaster>> _graphicRaycasters;
  Ref<Component> _previousPanel;
  Event<> OnClose;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("PlayerSelectionUI", &VkCharacterSelectionPanelBase::_playerSelectionUI);
    f.Field("Guns", &VkCharacterSelectionPanelBase::_guns);
    f.Field("BackgroundColors", &VkCharacterSelectionPanelBase::_backgroundColors);
    f.Field("MenuCamera", &VkCharacterSelectionPanelBase::_menuCamera);
    f.Field("CloseDelay", &VkCharacterSelectionPanelBase::_closeDelay, {0, 60});
    f.Field("AllSkinData", &VkCharacterSelectionPanelBase::_allSkinData);
    f.Field("AllItems", &VkCharacterSelectionPanelBase::_allItems);
    f.Field("CursorParent", &VkCharacterSelectionPanelBase::_cursorParent);
    f.Field("ColorButtons", &VkCharacterSelectionPanelBase::_colorButtons);
    f.Field("ValidateButton", &VkCharacterSelectionPanelBase::_validateButton);
    f.Field("GraphicRaycasters", &VkCharacterSelectionPanelBase::_graphicRaycasters);
    f.Field("PreviousPanel", &VkCharacterSelectionPanelBase::_previousPanel);
  }

  // Where back leads (the menu manager sets it).
  VkIPanel* PreviousPanel() const { return dynamic_cast<VkIPanel*>(_previousPanel.Get()); }
  void SetPreviousPanel(VkIPanel* pPanel) { _previousPanel = Ref<Component>(dynamic_cast<Component*>(pPanel)); }

  VkCharacterItem* CharacterItem() const { return _characterItem.Get(); }
  VkColorButton* ColorButton() const { return _colorButton.Get(); }
  // The chosen colour index; 0 before one is chosen.
  int ColorIndex() const;
  // The item indices the next bot costumes are drawn from.
  const std::vector<int>& AvailableCharacters() const { return _availableCharacters; }
  bool IsRandomItem(const VkCharacterItem* pItem) const;

  // Builds the grid from the costume lists: one item per costume, in order.
  void Init(const VkSkinData* pSkinData);

  void GainFocus() override;
  void LoseFocus() override;
  void ShowPanel() override;
  void HidePanel() override;

  // Back: keeps the choice in the progress (not written) and returns to the previous panel.
  void Close();
  Routine CloseAsync();
  // Validate: slot 0 dressed, every other slot empty until the bot panel fills them.
  virtual void ShowBotPanel();
  // Dresses that many empty slots, in slot order, in their colour's skins and weapons.
  void PickBotCostumeData(int pNbBots);
  // A bot panel closed without launching.
  void RegainFocus();
  virtual void LaunchGame();

  void Awake() override;

 protected:
  void SetInput(bool pValue);
  const VkSkinData* SkinOfColor(int pColorIndex) const;
  std::shared_ptr<VkWeaponData> GunOfColor(int pColorIndex) const;

 private:
  void HandleColorSelected(VkColorButton* pButton);
  void HandleCharacterSelected(VkCharacterItem* pItem);
  // An item of the pool, taken out of it. A pool run dry (a small grid) is refilled with every
  // costume but the player's, then with every costume; -1 when the grid has none.
  int DrawCostumeItem();
  std::shared_ptr<VkCostumeData> CostumeOf(int pItemIndex, int pColorIndex) const;
  void DressSlot(int pSlot, int pItemIndex);
  // The last colour and character, in the progress (not written).
  void StoreChoice();
  void MoveBack();

  std::vector<int> _allCharacters;
  std::vector<int> _availableCharacters;
  Ref<VkCharacterItem> _characterItem;
  Ref<VkColorButton> _colorButton;
  int _playerItemIndex = -1;
  int _randomItemIndex = -1;
  bool _wired = false;
};
