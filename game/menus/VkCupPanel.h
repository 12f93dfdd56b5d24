#pragma once
// The cups: a carousel of cups with the medal won at each bot difficulty, the rounds and
// modifiers of the cup shown, and the cup's character selection, which seats a bot on every free
// seat and launches the cup.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/MnAnimatedTexts.h"
#include "game/menus/VkCharacterSelectionPanelBase.h"
#include "game/menus/VkIPanel.h"
#include "game/menus/data/VkCupData.h"
#include "game/menus/widgets/VkNavigableButton.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widgets.h"

class VkCupCharacterSelectionPanel;
class VkMenuCamera;
class VkSimpleBotPanel;

class VkCupDescriptionPanel : public Component {
 public:
  std::vector<Ref<Image>> _gameModes;  // one per round shown
  std::vector<Ref<Image>> _modifiers;  // one per modifier of _modifiersOrder
  std::vector<E_Modifier> _modifiersOrder;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("GameModes", &VkCupDescriptionPanel::_gameModes);
    f.Field("Modifiers", &VkCupDescriptionPanel::_modifiers);
    f.Field("ModifiersOrder", &VkCupDescriptionPanel::_modifiersOrder);
  }

  // The icon of each round's mode (the images past the cup's rounds hidden), and each modifier
  // image shown only when a round of the cup holds it.
  void SetData(const VkCupData& pCupData);
};

class VkCupPanel : public Component, public VkIPanel {
 public:
  Ref<Button> _leftArrowButton;
  Ref<Button> _rightArrowButton;
  Ref<Component> _mainMenu;  // a panel
  Ref<VkCupCharacterSelectionPanel> _characterSelectionPanel;
  Ref<VkMenuCamera> _menuCamera;
  std::vector<std::shared_ptr<VkCupData>> _cupsData;
  Ref<Label> _cupNameLabel;
  Ref<Image> _cupImage;
  Ref<Image> _cupBackgroundImage;
  std::vector<Ref<Image>> _cupCrowns;                  // by bot difficulty
  std::vector<std::shared_ptr<::Sprite>> _cupSprites;  // by E_Medal
  Ref<MorvinEngine::UI::MnScaledAnimatedTextMesh> _descriptionPanel;
  Ref<Camera> _specialCamera;
  Vec3 _cameraPosition{0, 0, 0};
  std::shared_ptr<RenderTexture> _cupIconRT;
  Ref<VkCupDescriptionPanel> _descriptionUI;
  Ref<GraphicRaycaster> _graphicRaycaster;
  Ref<VkNavigableButton> _continueButton;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("LeftArrowButton", &VkCupPanel::_leftArrowButton);
    f.Field("RightArrowButton", &VkCupPanel::_rightArrowButton);
    f.Field("MainMenu", &VkCupPanel::_mainMenu);
    f.Field("CharacterSelectionPanel", &VkCupPanel::_characterSelectionPanel);
    f.Field("MenuCamera", &VkCupPanel::_menuCamera);
    f.Field("CupsData", &VkCupPanel::_cupsData);
    f.Field("CupNameLabel", &VkCupPanel::_cupNameLabel);
    f.Field("CupImage", &VkCupPanel::_cupImage);
    f.Field("CupBackgroundImage", &VkCupPanel::_cupBackgroundImage);
    f.Field("CupCrowns", &VkCupPanel::_cupCrowns);
    f.Field("CupSprites", &VkCupPanel::_cupSprites);
    f.Field("DescriptionPanel", &VkCupPanel::_descriptionPanel);
    f.Field("SpecialCamera", &VkCupPanel::_specialCamera);
    f.Field("CameraPosition", &VkCupPanel::_cameraPosition);
    f.Field("DescriptionUI", &VkCupPanel::_descriptionUI);
    f.Field("GraphicRaycaster", &VkCupPanel::_graphicRaycaster);
    f.Field("ContinueButton", &VkCupPanel::_continueButton);
  }

  int SelectedCup() const { return _selectedCup; }
  void SetSelectedCup(int pValue) { _selectedCup = pValue; }
  const std::vector<std::shared_ptr<VkCupData>>& Cups() const { return _cupsData; }
  VkCupCharacterSelectionPanel* CharacterSelectionPanel() const;

  void StartMenu();
  void GainFocus() override;
  void LoseFocus() override;
  void ShowPanel() override;
  void HidePanel() override;
  void PreviousCup();
  void NextCup();
  void Continue();
  void Back();
  void Refresh(bool pAnimate);

  void Awake() override;
  void Start() override;

 private:
  int _selectedCup = 0;
};

class VkCupCharacterSelectionPanel : public VkCharacterSelectionPanelBase {
 public:
  std::shared_ptr<Template> _multiLogic;
  Ref<VkSimpleBotPanel> _simpleBotPanel;
  int _nbPlayers = 1;  // humans; every other seat takes a bot
  std::shared_ptr<VkCupData> Data;
  int CupIndex = 0;

  template <typename F> static void Describe(F& f) {
    VkCharacterSelectionPanelBase::Describe(f);
    f.Field("MultiLogic", &VkCupCharacterSelectionPanel::_multiLogic);
    f.Field("SimpleBotPanel", &VkCupCharacterSelectionPanel::_simpleBotPanel);
    f.Field("NbPlayers", &VkCupCharacterSelectionPanel::_nbPlayers, {1, 4});
  }

  // The humans of a cup, from one to three: a cup always has a bot to beat.
  int NbPlayers() const;

  void ShowPanel() override;
  void ShowBotPanel() override;
  void LaunchGame() override;
};
