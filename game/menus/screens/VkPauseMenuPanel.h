#pragma once
// The running level's pause panel: the Ready/Go countdown that starts play, the pause button, the
// panel with resume and quit, and the same countdown on resume. Countdowns run on real time.
#include <functional>
#include <optional>
#include <string>

#include "engine/design/MnCoroutine.h"
#include "engine/ui/MnAnimatedTexts.h"
#include "engine/ui/MnScreenManager.h"
#include "game/menus/screens/VkIInGameScreens.h"
#include "game/menus/widgets/VkNavigableButton.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"

class VkPauseMenuPanel : public Component, public VkIPauseScreen {
 public:
  Ref<VkNavigableButton> _resumeButton;
  Ref<VkNavigableButton> _quitButton;
  Ref<GameObject> _pausePanel;
  float _readyDuration = 1;
  float _goDuration = 1;
  Ref<MorvinEngine::UI::MnScaledAnimatedTextBase> _animatedText;
  Ref<AudioSource> _ready;
  Ref<AudioSource> _go;
  Ref<Animator> _panelAnimator;
  Ref<AudioSource> _panelAppearSfx;
  Ref<AudioSource> _panelDisappearSfx;
  Ref<GraphicRaycaster> _graphicRaycaster;
  Ref<Button> _pauseButton;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("ResumeButton", &VkPauseMenuPanel::_resumeButton);
    f.Field("QuitButton", &VkPauseMenuPanel::_quitButton);
    f.Field("PausePanel", &VkPauseMenuPanel::_pausePanel);
    f.Field("ReadyDuration", &VkPauseMenuPanel::_readyDuration, {0, 60});
    f.Field("GoDuration", &VkPauseMenuPanel::_goDuration, {0, 60});
    f.Field("AnimatedText", &VkPauseMenuPanel::_animatedText);
    f.Field("Ready", &VkPauseMenuPanel::_ready);
    f.Field("Go", &VkPauseMenuPanel::_go);
    f.Field("PanelAnimator", &VkPauseMenuPanel::_panelAnimator);
    f.Field("PanelAppearSfx", &VkPauseMenuPanel::_panelAppearSfx);
    f.Field("PanelDisappearSfx", &VkPauseMenuPanel::_panelDisappearSfx);
    f.Field("GraphicRaycaster", &VkPauseMenuPanel::_graphicRaycaster);
    f.Field("PauseButton", &VkPauseMenuPanel::_pauseButton);
  }

  // Starts play: inputs and game time on, then Ready, then Go, at which pCallback runs once and
  // the level camera's recorder starts. The texts come translated.
  void Launch(std::function<void()> pCallback, const std::string& pReady, const std::string& pGo) override;
  // The round or level is over: the panel goes and touch input stays off.
  void EndLevel() override;
  void TryPause();
  void Resume();

  bool IsPaused() const override { return _isPaused; }
  VkNavigableButton* QuitButton() const override { return _quitButton.Get(); }
  Button* PauseButton() const { return _pauseButton.Get(); }

  void Start() override;
  void OnDestroy() override;

 private:
  void SetUp();
  Routine LaunchAsync() { return CountdownAsync(false); }
  Routine ResumeCounter() { return CountdownAsync(true); }
  // Ready, then Go; a resume first takes the panel down and at Go gives play back.
  Routine CountdownAsync(bool pResume);
  void ShowText(const std::string& pText, const Ref<AudioSource>& pSound);
  void GiveBackPlay();
  void StopResume();
  void Pause();
  void HandleScreenSuspended();
  void HandleQuit();
  void SetHitTesting(bool pValue);

  MorvinEngine::Design::MnCoroutine _resumeCoroutine{this};
  Ref<MorvinEngine::UI::MnScreenManager> _screenManager;
  std::string _readyText;
  std::string _goText;
  std::function<void()> _launchCallback;
  bool _isPaused = false;
  bool _canPause = false;
  bool _isSetUp = false;
};
