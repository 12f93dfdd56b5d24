#pragma once
// Screen transitions and the library's own loading screen.
#include "engine/animation/MnAnimatedFloat.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace MorvinEngine::UI {

// Covers the screen and uncovers it again, reporting the end of each move.
class MnScreenTransitionBase : public Component {
 public:
  Event<> OnEndShow;
  Event<> OnEndHide;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

// Fades a full-screen canvas group in and out on unscaled time.
class MnCanvasGroupAlphaScreenTransition : public MnScreenTransitionBase {
 public:
  Ref<CanvasGroup> TransitionScreen;
  float FadeInDuration = 1;
  float FadeOutDuration = 1;
  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("TransitionScreen", &MnCanvasGroupAlphaScreenTransition::TransitionScreen);
    f.Field("FadeInDuration", &MnCanvasGroupAlphaScreenTransition::FadeInDuration, {0, 60});
    f.Field("FadeOutDuration", &MnCanvasGroupAlphaScreenTransition::FadeOutDuration, {0, 60});
  }
  void Awake() override;
  void Show() override;
  void Hide() override;

 private:
  Ref<Animation::MnAnimatedFloat> _fader;
};

class MnLoadingScreen : public Component {
 public:
  int LevelToLoad = 0;
  float MinLoadingTime = 3;
  bool PauseWhileLoading = false;
  static inline Event<> OnLevelStart;  // one-shot: subscribers are dropped once it is raised

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("LevelToLoad", &MnLoadingScreen::LevelToLoad, {0, 99});
    f.Field("MinLoadingTime", &MnLoadingScreen::MinLoadingTime, {0, 60});
    f.Field("PauseWhileLoading", &MnLoadingScreen::PauseWhileLoading);
  }
  void Start() override;
  void Load();

 private:
  void EndShow();
  void EndHide();
  Routine LoadingAsync();
  Ref<MnScreenTransitionBase> _screenTransition;
  bool _loading = false;
};

}  // namespace MorvinEngine::UI
