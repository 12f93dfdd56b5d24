#pragma once
// The replay screen at the end of a versus round or a story level: loops the last seconds of play
// (slow motion while a button is held), saves them meanwhile as an animated GIF with its progress,
// shares the GIF through the share sheet, and on skip moves on to the round results or the gold
// screen.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "game/menus/screens/VkChests.h"
#include "game/menus/screens/VkIInGameScreens.h"
#include "game/menus/widgets/VkNavigableButton.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widgets.h"

class FrameRecorder;
class VkCoopOutroMenu;
class VkEndlessLevelData;
class VkIntermediateResultPanel;
class VkMultiPlayerLogic;
class VkPointsResultPanel;

// Held from the moment the first finger reaches it until it leaves or lifts, with the interface
// sound and the animator bool IS_SELECTED.
class VkHoldButton : public VkChestHoldButton {
 public:
  static inline const int BOOL_IS_SLECTED = Animator::StringToHash("IS_SELECTED");
  static inline const int BOOL_IS_ENABLED = Animator::StringToHash("IS_ENABLED");

  bool _playUISound = true;

  template <typename F> static void Describe(F& f) {
    VkChestHoldButton::Describe(f);
    f.Field("PlayUISound", &VkHoldButton::_playUISound);
  }

  void Awake() override;

 protected:
  void Select() override;
  void Unselect() override;

 private:
  Ref<Animator> _animator;
};

class VkOutroScreenBase : public Component, public VkIOutroScreen {
 public:
  static constexpr const char* SHARE_HASHTAG = "#VkArena";
  static constexpr const char* PERCENTAGE = "%";

  Ref<GameObject> _screenPanel;
  Ref<RawImage> _replayImage;
  float _slowMotionSpeed = 0.3f;
  Ref<AudioSource> _onSfx;
  Ref<AudioSource> _loopSfx;
  Ref<GraphicRaycaster> _graphicRaycaster;
  Ref<VkNavigableButton> _skipButton;
  Ref<VkHoldButton> _slowMotionButton;
  Ref<VkNavigableButton> _shareButton;
  Ref<Canvas> _waitCanvas;  // a canvas of its own, so its cancel button answers while the screen's do not
  Ref<Label> _progressionLabel;
  Ref<Image> _progressionBar;
  Ref<Button> _cancelButton;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("ScreenPanel", &VkOutroScreenBase::_screenPanel);
    f.Field("ReplayImage", &VkOutroScreenBase::_replayImage);
    f.Field("SlowMotionSpeed", &VkOutroScreenBase::_slowMotionSpeed, {0, 10});
    f.Field("OnSfx", &VkOutroScreenBase::_onSfx);
    f.Field("LoopSfx", &VkOutroScreenBase::_loopSfx);
    f.Field("GraphicRaycaster", &VkOutroScreenBase::_graphicRaycaster);
    f.Field("SkipButton", &VkOutroScreenBase::_skipButton);
    f.Field("SlowMotionButton", &VkOutroScreenBase::_slowMotionButton);
    f.Field("ShareButton", &VkOutroScreenBase::_shareButton);
    f.Field("WaitCanvas", &VkOutroScreenBase::_waitCanvas);
    f.Field("ProgressionLabel", &VkOutroScreenBase::_progressionLabel);
    f.Field("ProgressionBar", &VkOutroScreenBase::_progressionBar);
    f.Field("CancelButton", &VkOutroScreenBase::_cancelButton);
  }

  VkOutroScreenBase();
  ~VkOutroScreenBase() override;

  // Keeps the recorder's frames for the replay and starts writing them as the replay GIF.
  void SaveReplay() override;
  // Shows the replay; the gold passed on is pGoldToAdd capped at the settings' MaxGoldToGive.
  void Show(int pGoldToAdd) override;
  void SetMultiplayerLogic(VkMultiPlayerLogic*) override {}
  void HandleSkip();
  void Share();
  void CancelShare();
  void SlowMotionOn() { _internalTimeScale = _slowMotionSpeed; }
  void SlowMotionOff() { _internalTimeScale = 1; }

  // The recorder's reports; they only store what the routines read.
  void HandleFileSaveProgressed(int pId, float pProgression);
  void HandleFileSaved(int pId, const std::string& pFilePath);
  void HandleFileSaveFailed(int pId, const std::string& pReason);

  int GoldToAdd() const { return _goldToAdd; }
  float InternalTimeScale() const { return _internalTimeScale; }
  int FrameCount() const { return _frameCount; }
  int ShownFrame() const { return _shownFrame; }
  bool CanShare() const { return _canShare.load(std::memory_order_acquire); }
  bool SaveFailed() const { return _saveFailed.load(std::memory_order_acquire); }
  bool IsWaitingToShare() const { return _shareAsync.IsRunning(); }
  bool HasMovedOn() const { return _hasMovedOn; }

  void Awake() override;
  void OnDestroy() override;

 protected:
  virtual void NextPanel();
  void SetHitTesting(bool pValue);

 private:
  Routine Replay(float pTimePerFrame);
  Routine UpdateProgressionAsync();
  Routine WaitToShare();
  void ShowFrame(int pIndex);
  void StopListening();
  void EnableLevelCamera(bool pValue);

  MorvinEngine::Design::MnCoroutine _shareAsync{this};
  MorvinEngine::Design::MnCoroutine _updateProgressionAsync{this};
  float _internalTimeScale = 1;
  int _goldToAdd = 0;
  Ref<FrameRecorder> _recorder;
  int _frameCount = 0;
  int _shownFrame = -1;
  std::atomic<bool> _canShare{false};
  std::atomic<bool> _saveFailed{false};
  std::atomic<bool> _shouldUpdateProgression{false};
  std::atomic<float> _progression{0};
  bool _isListening = false;
  bool _hasMovedOn = false;
};

class VkMultiOutroScreen : public VkOutroScreenBase {
 public:
  Ref<VkIntermediateResultPanel> _intermediateResultPanel;
  Ref<VkPointsResultPanel> _pointsResultPanel;

  template <typename F> static void Describe(F& f) {
    VkOutroScreenBase::Describe(f);
    f.Field("IntermediateResultPanel", &VkMultiOutroScreen::_intermediateResultPanel);
    f.Field("PointsResultPanel", &VkMultiOutroScreen::_pointsResultPanel);
  }

  VkMultiPlayerLogic* MultiplayerLogic() const;
  void SetMultiplayerLogic(VkMultiPlayerLogic* pValue) override;

 protected:
  // The round results: by points in a championship, by victories otherwise.
  void NextPanel() override;

 private:
  Ref<VkMultiPlayerLogic> _multiplayerLogic;
};

class VkCoopOutroScreen : public VkOutroScreenBase {
 public:
  Ref<VkCoopOutroMenu> _outroMenu;
  std::shared_ptr<VkEndlessLevelData> _levelData;
  float _fadeStoryEndDuration = 3;
  std::shared_ptr<Template> _goldScreenPrefab;

  template <typename F> static void Describe(F& f) {
    VkOutroScreenBase::Describe(f);
    f.Field("OutroMenu", &VkCoopOutroScreen::_outroMenu);
    f.Field("LevelData", &VkCoopOutroScreen::_levelData);
    f.Field("FadeStoryEndDuration", &VkCoopOutroScreen::_fadeStoryEndDuration, {0, 60});
    f.Field("GoldScreenPrefab", &VkCoopOutroScreen::_goldScreenPrefab);
  }

  // The gold screen's continue: the outro menu, or the end cinematic once every level has a star.
  void End();

 protected:
  void NextPanel() override;

 private:
  void ShowEnd();
};
