#pragma once
// The story's level list, in order: the intro cinematic, the levels, the end cinematic. A level
// shows its name, description, picture, stars and high score and leads to the co-op character
// selection; a cinematic launches at once, the end one only once every level has a star.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/MnAnimatedTexts.h"
#include "game/levels/VkEndlessLevelData.h"
#include "game/menus/VkCharacterSelectionPanelBase.h"
#include "game/menus/VkIPanel.h"
#include "game/menus/VkLeaderboardPanel.h"
#include "game/menus/widgets/VkNavigableButton.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widgets.h"

class VkMenuCamera;

struct VkLevelInfoData {
  std::shared_ptr<::Sprite> _icon;
  std::shared_ptr<VkEndlessLevelData> _levelData;
  const std::shared_ptr<::Sprite>& Icon() const { return _icon; }
  const std::shared_ptr<VkEndlessLevelData>& LevelData() const { return _levelData; }

  template <typename F> static void Describe(F& f) {
    f.Field("Icon", &VkLevelInfoData::_icon);
    f.Field("LevelData", &VkLevelInfoData::_levelData);
  }
};

class VkCoopCharacterSelectionPanel;

class VkCoopLevelSelectionPanel : public Component, public VkIPanel, public VkILevelSelection {
 public:
  static constexpr int INDEX_INTRO = 0;
  static constexpr int FIRST_LEVEL_INDEX = 1;
  static constexpr int NONE_LEVEL_NB = 2;

  Ref<Button> _leftArrow;
  Ref<Button> _rightArrow;
  Ref<Component> _mainMenu;  // a panel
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
  std::shared_ptr<RenderTexture> _levelIconRT;
  std::shared_ptr<::Sprite> _lockedLevelIcon;
  Ref<GraphicRaycaster> _graphicRaycaster;
  Ref<VkNavigableButton> _continueButton;
  // Whether the two cinematic entries launch; until their scenes exist they are shown greyed.
  bool _cinematicsPlayable = false;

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
    f.Field("LockedLevelIcon", &VkCoopLevelSelectionPanel::_lockedLevelIcon);
    f.Field("GraphicRaycaster", &VkCoopLevelSelectionPanel::_graphicRaycaster);
    f.Field("ContinueButton", &VkCoopLevelSelectionPanel::_continueButton);
    f.Field("CinematicsPlayable", &VkCoopLevelSelectionPanel::_cinematicsPlayable);
  }

  int SelectedLevel() const override { return _selectedLevel; }
  void SetSelectedLevel(int pLevel) override;
  std::string GetLevelName(int pLevel) const override;
  bool IsLocked() const { return _isLocked; }
  int LastIndex() const { return static_cast<int>(_levels.size()) - 1; }
  const std::vector<VkLevelInfoData>& Levels() const { return _levels; }
  // Sent the high scores to the leaderboards in this run.
  static bool HasSetScores() { return _hasSetScores; }
  static void ResetScoresSent() { _hasSetScores = false; }

  void Start() override;
  void OnDestroy() override;
  void StartMenu();
  void ShowPanel() override;
  void HidePanel() override;
  void GainFocus() override;
  void LoseFocus() override;
  void PreviousLevel();
  void NextLevel();
  void Continue();
  void Back();
  // The entry shown again (its stars and score read anew).
  void Show(bool pAnimate);

 private:
  void SetUp();
  const VkEndlessLevelData* LevelAt(int pIndex) const;
  void LaunchCinematic(int pIndex);

  static bool _hasSetScores;
  int _selectedLevel = 0;
  bool _isLocked = true;
};

// The story's character selection: slot 0 only, then the level.
class VkCoopCharacterSelectionPanel : public VkCharacterSelectionPanelBase {
 public:
  std::shared_ptr<Template> _coopLogicPrefab;
  int LevelIndex = 0;
  std::shared_ptr<VkEndlessLevelData> LevelData;

  template <typename F> static void Describe(F& f) {
    VkCharacterSelectionPanelBase::Describe(f);
    f.Field("CoopLogicPrefab", &VkCoopCharacterSelectionPanel::_coopLogicPrefab);
  }

  void ShowPanel() override;
  void ShowBotPanel() override;
};
