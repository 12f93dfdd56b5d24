#pragma once
// The in-game leaderboard of the story levels: one level and one kind of list (friends, around
// the player, global) at a time, refreshed from the leaderboard service; reached only through
// authored links. With it, three small pieces authored content may use: a rank row, an item icon
// and a sound bank.
#include <optional>
#include <string>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "engine/ui/MnAnimatedTexts.h"
#include "game/core/services/VkILeaderboard.h"
#include "game/menus/VkIPanel.h"
#include "game/menus/widgets/VkArrowNavigableButton.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"

class VkMenuCamera;
class VkCoopLevelSelectionPanel;

class VkLeaderboardUIItem : public Component {
 public:
  Ref<Label> _rankLabel;
  Ref<Label> _profileLabel;
  Ref<Label> _scoreLabel;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("RankLabel", &VkLeaderboardUIItem::_rankLabel);
    f.Field("ProfileLabel", &VkLeaderboardUIItem::_profileLabel);
    f.Field("ScoreLabel", &VkLeaderboardUIItem::_scoreLabel);
  }

  void SetData(const VkLeaderboardEntry& pEntry);
  void SetEmpty();
};

class VkLeaderboardPanel : public Component, public VkIPanel {
 public:
  Ref<VkArrowNavigableButton> _leaderboardTypeButton;
  Ref<VkArrowNavigableButton> _leaderboardLevelButton;
  Ref<VkMenuCamera> _menuCamera;
  Ref<VkCoopLevelSelectionPanel> _levelSelectionPanel;
  Ref<Canvas> _mainCanvas;
  Ref<Canvas> _loadingCanvas;
  std::vector<Ref<VkLeaderboardUIItem>> _leaderboardScores;
  std::vector<std::string> _leaderboardTypeKeys;  // by E_LeaderboardType
  float _refreshTimeMax = 0.5f;                   // real seconds before the loading canvas shows
  Ref<GameObject> _noDataGO;
  Ref<GameObject> _networkErrorGO;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("LeaderboardTypeButton", &VkLeaderboardPanel::_leaderboardTypeButton);
    f.Field("LeaderboardLevelButton", &VkLeaderboardPanel::_leaderboardLevelButton);
    f.Field("MenuCamera", &VkLeaderboardPanel::_menuCamera);
    f.Field("LevelSelectionPanel", &VkLeaderboardPanel::_levelSelectionPanel);
    f.Field("MainCanvas", &VkLeaderboardPanel::_mainCanvas);
    f.Field("LoadingCanvas", &VkLeaderboardPanel::_loadingCanvas);
    f.Field("LeaderboardScores", &VkLeaderboardPanel::_leaderboardScores);
    f.Field("LeaderboardTypeKeys", &VkLeaderboardPanel::_leaderboardTypeKeys);
    f.Field("RefreshTimeMax", &VkLeaderboardPanel::_refreshTimeMax, {0, 60});
    f.Field("NoDataGO", &VkLeaderboardPanel::_noDataGO);
    f.Field("NetworkErrorGO", &VkLeaderboardPanel::_networkErrorGO);
  }

  int CurrentLevelIndex() const { return _currentLevelIndex; }
  E_LeaderboardType LeaderboardType() const { return _leaderboardType; }
  bool IsWaiting() const { return _isWaiting; }

  void SetData(int pNbLevels);
  void GainFocus() override;
  void LoseFocus() override;
  void ShowPanel() override;
  void HidePanel() override;
  void OnBDown(int pIndex);
  void Refresh();
  void HandleGetLeaderboardResult(const VkLeaderboardResult& pResult);
  void NextLeaderboardType();
  void PreviousLeaderboardType();
  void NextLevel();
  void PreviousLevel();

  void OnDestroy() override;

 private:
  Routine Refreshing();
  void DisplayResults(const VkLeaderboardResult& pResult);
  void DisplayError();
  void ShowSelectors();
  void ShowCanvases(bool pLoading);

  int _nbLevels = 1;
  int _currentLevelIndex = 0;
  E_LeaderboardType _leaderboardType = E_LeaderboardType::Friends;
  MorvinEngine::Design::MnCoroutine _refreshCoroutine{this};
  VkLeaderboardResult _result = VkLeaderboardResult::Empty;
  bool _isWaiting = false;
  bool _subscribed = false;
};

// A ranked player row: "{0} - Player {1}" with the rank word and the slot number.
class VkPlayerRankUI : public Component {
 public:
  Ref<Image> _background;
  Ref<Label> _rankLabel;
  Ref<Label> _scoreLabel;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Background", &VkPlayerRankUI::_background);
    f.Field("RankLabel", &VkPlayerRankUI::_rankLabel);
    f.Field("ScoreLabel", &VkPlayerRankUI::_scoreLabel);
  }

  void Show(int pPlayerIndex, int pRank, int pScore);
  void Hide() { GetGameObject()->SetActive(false); }
};

// An item icon with a front shown only when the item is owned.
class VkItemUI : public Component {
 public:
  Ref<MorvinEngine::UI::MnScaledAnimatedText> _back;
  Ref<Image> _front;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Back", &VkItemUI::_back);
    f.Field("Front", &VkItemUI::_front);
  }

  void Disable();
  void PassItem(bool pOwn);

  void Awake() override;
};

// A bank of sounds played by index, or one drawn from a group's children.
class VkMultiSoundPlayer : public Component {
 public:
  std::vector<Ref<GameObject>> RandomSounds;
  std::vector<Ref<AudioSource>> Sounds;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("RandomSounds", &VkMultiSoundPlayer::RandomSounds);
    f.Field("Sounds", &VkMultiSoundPlayer::Sounds);
  }

  void PlayIndexedSound(int pIndex);
  void PauseIndexedSound(int pIndex);
  void StopIndexedSound(int pIndex);
  void PlayRandomSound(int pIndex);
  // A looping source already playing is left alone; otherwise it plays at a pitch in [0.9, 1.1].
  static void PlaySourceSound(AudioSource* pAudioSource);

 private:
  AudioSource* SoundAt(int pIndex) const;
};
