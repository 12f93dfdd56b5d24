#pragma once
// The clashdome vote: three presets of the round provider, one selected at a time by a touch;
// the select button or the end of a countdown of rising ticks takes the selected one, the two
// others explode and the round is launched.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "engine/ui/MnAnimatedTexts.h"
#include "game/menus/widgets/VkNavigableButton.h"
#include "game/versus/VkMultiplayerData.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

class VkBattleRoundOptionsProvider;

class VkVotePresetItem : public Component, public IPointerEnterHandler, public IPointerExitHandler {
 public:
  Ref<Label> _gameModeLabel;
  Ref<Image> _gameModeIcon;
  Ref<ParticleSystem> _explosionVfx;
  Ref<GameObject> _frontGO;
  Ref<GameObject> _bulletImpactGO;
  std::function<void(VkVotePresetItem*)> OnSelect;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("GameModeLabel", &VkVotePresetItem::_gameModeLabel);
    f.Field("GameModeIcon", &VkVotePresetItem::_gameModeIcon);
    f.Field("ExplosionVfx", &VkVotePresetItem::_explosionVfx);
    f.Field("FrontGO", &VkVotePresetItem::_frontGO);
    f.Field("BulletImpactGO", &VkVotePresetItem::_bulletImpactGO);
  }

  const VkMultiplayerDataPtr& GameMode() const { return _gameMode; }
  bool IsSelected() const { return _isSelected; }
  bool HasExploded() const { return _hasExploded; }

  void SetData(VkMultiplayerDataPtr pGameMode);
  void Select(bool pPlaySound);
  void Unselect() { _isSelected = false; }
  void SetCursor(RectTransform* pCursor);
  void Choose();
  // Bursts unless it is the selected one.
  void Explode();

  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData&) override {}

 private:
  VkMultiplayerDataPtr _gameMode;
  bool _isSelected = false;
  bool _hasExploded = false;
};

class VkVotePanel : public Component {
 public:
  static inline const int TRIGGER_SHOW = Animator::StringToHash("Show");

  std::shared_ptr<Template> _multiLogic;
  std::vector<Ref<VkVotePresetItem>> _votePresetItems;
  int _startVoteIndex = 1;
  Ref<Animator> _panelAnimator;
  Ref<AudioSource> _panelSfx;
  float _preDelay = 0.6f;          // real seconds from the vote to the explosion
  float _launchMultiDelay = 1.2f;  // real seconds from the explosion to the launch
  Ref<AudioSource> _timeSfx;
  float _countDownDelay = 1;
  Ref<MorvinEngine::UI::MnScaledAnimatedTextMesh> _timeLeftLabel;
  float _startingPitch = 1;
  float _pitchToAdd = 0.05f;
  int _timeTicksCount = 10;
  Ref<AudioSource> _explosionSfx;
  Ref<AudioSource> _gunSfx;
  Ref<RectTransform> _cursor;
  Ref<Label> _voteTitleLabel;
  std::string _voteTitleKey;
  Ref<Image> _backgroundImage;
  std::vector<std::shared_ptr<::Sprite>> _backgroundSprites;  // by player colour index
  Ref<VkNavigableButton> _selectButton;
  Ref<GraphicRaycaster> _graphicRaycaster;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("MultiLogic", &VkVotePanel::_multiLogic);
    f.Field("VotePresetItems", &VkVotePanel::_votePresetItems);
    f.Field("StartVoteIndex", &VkVotePanel::_startVoteIndex, {0, 99});
    f.Field("PanelAnimator", &VkVotePanel::_panelAnimator);
    f.Field("PanelSfx", &VkVotePanel::_panelSfx);
    f.Field("PreDelay", &VkVotePanel::_preDelay, {0, 60});
    f.Field("LaunchMultiDelay", &VkVotePanel::_launchMultiDelay, {0, 60});
    f.Field("TimeSfx", &VkVotePanel::_timeSfx);
    f.Field("CountDownDelay", &VkVotePanel::_countDownDelay, {0, 60});
    f.Field("TimeLeftLabel", &VkVotePanel::_timeLeftLabel);
    f.Field("StartingPitch", &VkVotePanel::_startingPitch, {0.1, 4});
    f.Field("PitchToAdd", &VkVotePanel::_pitchToAdd, {0, 4});
    f.Field("TimeTicksCount", &VkVotePanel::_timeTicksCount, {0, 100});
    f.Field("ExplosionSfx", &VkVotePanel::_explosionSfx);
    f.Field("GunSfx", &VkVotePanel::_gunSfx);
    f.Field("Cursor", &VkVotePanel::_cursor);
    f.Field("VoteTitleLabel", &VkVotePanel::_voteTitleLabel);
    f.Field("VoteTitleKey", &VkVotePanel::_voteTitleKey);
    f.Field("BackgroundImage", &VkVotePanel::_backgroundImage);
    f.Field("BackgroundSprites", &VkVotePanel::_backgroundSprites);
    f.Field("SelectButton", &VkVotePanel::_selectButton);
    f.Field("GraphicRaycaster", &VkVotePanel::_graphicRaycaster);
  }

  VkVotePresetItem* CurrentPresetItem() const { return _currentPresetItem.Get(); }
  VkVotePresetItem* Item(int pIndex) const;
  bool HasVoted() const { return _hasVoted; }
  bool IsCountingDown() const { return _updateTimerCoroutine.IsRunning(); }
  // The pitch of each tick played, in order.
  const std::vector<float>& PlayedTickPitches() const { return _tickPitches; }

  // Fills the presets from the clashdome provider; without one the panel closes and the round is
  // launched on the provider in place, whatever it is.
  void Init();
  void Vote();
  void HandleVoteSelected(VkVotePresetItem* pVoteItem);

  void Awake() override;

 private:
  Routine AppearAsync();
  Routine UpdateTimeAsync();
  Routine LaunchLevelAsync();
  void ShowTicks(int pTicks, bool pAnimate);
  void PlayTick();
  void Launch();

  MorvinEngine::Design::MnCoroutine _updateTimerCoroutine{this};
  MorvinEngine::Design::MnCoroutine _launchCoroutine{this};
  Ref<VkVotePresetItem> _currentPresetItem;
  std::vector<float> _tickPitches;
  bool _hasVoted = false;
};
