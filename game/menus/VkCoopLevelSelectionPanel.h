#pragma once
// The co-op level list: the story in order (the intro cinematic, the levels, the end cinematic),
// one entry at a time with its picture, stars and high score, and the co-op character selection
// that launches a level with the player's fighter.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/MnAnimatedTexts.h"
#include "game/levels/VkEndlessLevelData.h"
#include "game/menus/VkCharacterSelectionPanelBase.h"
#include "game/menus/VkIPanel.h"
#include "game/menus/VkSetupPanels.h"
#include "game/menus/widgets/VkNavigableButton.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widgets.h"

class VkMainMenu;
class VkMenuCamera;
class VkCoopCharacterSelectionPanel;

// One entry of the list.
struct VkLevelInfoData {
  std::shared_ptr<::Sprite> _icon;
  std::shared_ptr<VkEndlessLevelData> _levelData;
  // Off: the entry is shown greyed and cannot be launched (a cinematic not built yet).
  bool _isAvailable = true;
  // The game logic a level entry launches in place of the character selection's own (a
  // tutorial); none for the story levels.
  std::shared_ptr<Template> _logicPrefab;

  const std::shared_ptr<::Sprite>& Icon() const { return _icon; }
  const std::shared_ptr<VkEndlessLevelData>& LevelData() const { return _levelData; }

  template <typename F> static void Describe(F& f) {
    f.Field("Icon", &VkLevelInfoData::_icon);
    f.Field("LevelData", &VkLevelInfoData::_levelData);
    f.Field("IsAvailable", &VkLevelInfoData::_isAvailable);
    f.Field("LogicPrefab", &VkLevelInfoData::_logicPrefab);
  }
};

class VkCoopLevelSelectionPanel : public Component, public VkIPanel {
 public:
  static constexpr int INDEX_INTRO = 0;
  static constexpr int FIRST_LEVEL_INDEX = 1;
  static constexpr int NONE_LEVEL_NB = 2;
  static constexpr int MAX_STARS_SHOWN = 3;

  Ref<Button> _leftArrow;
  Ref<Button> _rightArrow;
  Ref<VkMainMenu> _mainMenu;
  Ref<VkCoopCharacterSelectionPanel> _characterSelectionPanel;
  Ref<VkMenuCamera> _menuCamera;
  std::vector<VkLevelInfoData> _levels;
  Ref<Label> _levelNameLabel;
  Ref<Image> _levelImage;
  Ref<Label> _highScoreLabel;
  std::string _highScoreKey;
  Ref<MorvinEngine::UI::MnScaledAnimatedTextMesh> _descriptionLabel;
  Ref<Camera> _specialCamera;
  Vec3 _cameraPosition{0, 0, 0};
  std::string _starText;
  std::string _noStarText;
  std::string _videoText;
  Ref<Label> _totalStarsLabel;
  Vec2 _levelIconSize{512, 288};  // pixels of the picture the special camera draws
  Ref<RawImage> _levelPicture;    // shows that picture
  std::shared_ptr<::Sprite> _lockedLevelIcon;
  Ref<GraphicRaycaster> _graphicRaycaster;
  Ref<VkNavigableButton> _continueButton;
  int SelectedLevel = 0;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("LeftArrow", &VkCoopLevelSelectionPanel::_leftArrow);
    f.Field("RightArrow", &VkCoopLevelSelectionPanel::_rightArrow);
    f.Field("MainMenu", &VkCoopLevelSelectionPanel::_mainMenu);
    f.Field("CharacterSelectionPanel", &VkCoopLevelSelectionPanel::_characterSelectionPanel);
    f.Field("MenuCamera", &VkCoopLevelSelectionPanel::_menuCamera);
    f.Field("Levels", &VkCoopLevelSelectionPanel::_levels);
    f.Field("LevelNameLabel", &VkCoopLevelSelectionPanel::_levelNameLabel);
    f.Field("LevelImage", &VkCoopLevelSelectionPanel::_levelImage);
    f.Field("HighScoreLabel", &VkCoopLevelSelectionPanel::_highScoreLabel);
    f.Field("HighScoreKey", &VkCoopLevelSelectionPanel::_highScoreKey);
    f.Field("DescriptionLabel", &VkCoopLevelSelectionPanel::_descriptionLabel);
    f.Field("SpecialCamera", &VkCoopLevelSelectionPanel::_specialCamera);
    f.Field("CameraPosition", &VkCoopLevelSelectionPanel::_cameraPosition);
    f.Field("StarText", &VkCoopLevelSelectionPanel::_starText);
    f.Field("NoStarText", &VkCoopLevelSelectionPanel::_noStarText);
    f.Field("VideoText", &VkCoopLevelSelectionPanel::_videoText);
    f.Field("TotalStarsLabel", &VkCoopLevelSelectionPanel::_totalStarsLabel);
    f.Field("LevelIconSize", &VkCoopLevelSelectionPanel::_levelIconSize);
    f.Field("LevelPicture", &VkCoopLevelSelectionPanel::_levelPicture);
    f.Field("LockedLevelIcon", &VkCoopLevelSelectionPanel::_lockedLevelIcon);
    f.Field("GraphicRaycaster", &VkCoopLevelSelectionPanel::_graphicRaycaster);
    f.Field("ContinueButton", &VkCoopLevelSelectionPanel::_continueButton);
  }

  // Sent once per run, by the first list set up.
  static bool HasSetScores() { return _hasSetScores; }
  static void ResetHasSetScores() { _hasSetScores = false; }

  bool IsLocked() const { return _isLocked; }
  int LastIndex() const { return static_cast<int>(_levels.size()) - 1; }
  const std::vector<VkLevelInfoData>& Levels() const { return _levels; }
  // The entry shown can be launched.
  bool CanContinue() const;

  void StartMenu();
  void GainFocus() override;
  void LoseFocus() override;
  void ShowPanel() override;
  void HidePanel() override;
  void PreviousLevel();
  void NextLevel();
  void Continue();
  void Back();
  // The translated name of entry pIndex; empty out of the list.
  std::string GetLevelName(int pIndex) const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static bool _hasSetScores;

  void SetUp();
  void ShowLevel(bool pAnimate);
  void LaunchStory(int pIndex);
  const VkEndlessLevelData* LevelAt(int pIndex) const;
  void SetLevelImage(bool pShown);

  bool _isLocked = true;
  std::shared_ptr<RenderTexture> _levelIconRT;
  VkSetupPanels::Description _description;
};

// The co-op character selection: validating dresses slot 0 and launches the chosen level.
class VkCoopCharacterSelectionPanel : public VkCharacterSelectionPanelBase {
 public:
  std::shared_ptr<Template> _coopLogicPrefab;
  int LevelIndex = 0;
  std::shared_ptr<VkEndlessLevelData> LevelData;
  std::shared_ptr<Template> LogicPrefab;  // the entry's own logic, when it has one

  template <typename F> static void Describe(F& f) {
    VkCharacterSelectionPanelBase::Describe(f);
    f.Field("CoopLogicPrefab", &VkCoopCharacterSelectionPanel::_coopLogicPrefab);
  }

  void ShowPanel() override;
  void ShowBotPanel() override;
};
