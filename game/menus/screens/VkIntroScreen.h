#pragma once
// The round intro: names the versus mode or the story level with its description and offers a
// start button; pressing it hides the screen and calls the game logic back through OnHide.
#include <functional>
#include <vector>

#include "game/core/flow/VkLoadingScreenManager.h"
#include "game/menus/screens/VkIInGameScreens.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

class VkIntroScreenBase : public Component, public VkIIntroScreen {
 public:
  static inline const int TRIGGER_SHOW = Animator::StringToHash("Show");

  Ref<Label> _gameModeLabel;
  Ref<Label> _gameModeDesription;
  Ref<Animator> _panelAnimator;
  float _panelShowDelay = 0;
  Ref<AudioSource> _sfx;
  Ref<Button> _startButton;
  Ref<GraphicRaycaster> _graphicRaycaster;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("GameModeLabel", &VkIntroScreenBase::_gameModeLabel);
    f.Field("GameModeDesription", &VkIntroScreenBase::_gameModeDesription);
    f.Field("PanelAnimator", &VkIntroScreenBase::_panelAnimator);
    f.Field("PanelShowDelay", &VkIntroScreenBase::_panelShowDelay, {0, 60});
    f.Field("Sfx", &VkIntroScreenBase::_sfx);
    f.Field("StartButton", &VkIntroScreenBase::_startButton);
    f.Field("GraphicRaycaster", &VkIntroScreenBase::_graphicRaycaster);
  }

  // Handlers run in the order they were combined.
  const std::function<void()>& OnHide() const { return _onHide; }
  void SetOnHide(std::function<void()> pValue) { _onHide = std::move(pValue); }
  // Adds a handler after those already held.
  void AddOnHide(std::function<void()> pHandler) override;

  // Not in game, inputs off, texts filled, screen active; the panel appears once the level is loaded.
  void Show() override;
  // The start button.
  void LaunchGame();

  void Awake() override;
  void OnDestroy() override;

 protected:
  virtual void DisplayInfo() = 0;

 private:
  void HandleLevelLoaded();
  void StopListening();
  Routine ShowAsync();
  void SetHitTesting(bool pValue);

  std::function<void()> _onHide;
  Ref<VkLoadingScreenManager> _loadingScreen;
};

class VkMultiIntroScreen : public VkIntroScreenBase {
 public:
  Ref<RectTransform> _parent;
  Ref<RectTransform> _fitRect;
  float _diff = 0;
  std::vector<Ref<GameObject>> _gameObjectsToActivate;

  template <typename F> static void Describe(F& f) {
    VkIntroScreenBase::Describe(f);
    f.Field("Parent", &VkMultiIntroScreen::_parent);
    f.Field("FitRect", &VkMultiIntroScreen::_fitRect);
    f.Field("Diff", &VkMultiIntroScreen::_diff);
    f.Field("GameObjectsToActivate", &VkMultiIntroScreen::_gameObjectsToActivate);
  }

  void Start() override;
  bool HasDisplayedInfo() const { return _hasDisplayedInfo; }

 protected:
  void DisplayInfo() override;

 private:
  Routine FitAsync();
  bool _hasDisplayedInfo = false;
};

class VkCoopIntroScreen : public VkIntroScreenBase {
 public:
  template <typename F> static void Describe(F& f) { VkIntroScreenBase::Describe(f); }

 protected:
  void DisplayInfo() override;
};
