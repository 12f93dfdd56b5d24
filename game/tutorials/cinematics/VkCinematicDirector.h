#pragma once
// The director of a cinematic scene: starts its song, offers a two-tap skip once the scene has
// been seen, and goes back to the menu at the end. A cutscene goes on through the library's
// loading screen after a set time; two small components fire animator triggers.
#include <string>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "engine/ui/MnScreenTransition.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widgets.h"

// The two-tap skip of the cinematics: a first tap shows the hint for a while, a second tap while
// it shows skips. The owner's object runs the hint's routine.
class VkSkipHint {
 public:
  explicit VkSkipHint(Component* pOwner) : _routine(pOwner) {}
  // The hint's label, hidden until a first tap.
  void Init(Label* pLabel);
  // A tap: true when it confirms a skip (the hint then stays up); otherwise the hint shows for
  // this many scaled seconds.
  bool Tap(float pShowDuration);
  bool IsShowing() const;

 private:
  Routine ShowAsync(float pDuration);
  void Show(bool pShow);
  Ref<Label> _label;
  MorvinEngine::Design::MnCoroutine _routine;
};

class VkCinematicDirector : public Component {
 public:
  Ref<AudioSource> _music;
  Ref<Label> _skipLabel;
  float _showSkipDuration = 2;
  Ref<Button> _skipButton;
  Ref<GraphicRaycaster> _graphicRaycaster;
  Ref<Animator> _animator;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Music", &VkCinematicDirector::_music);
    f.Field("SkipLabel", &VkCinematicDirector::_skipLabel);
    f.Field("ShowSkipDuration", &VkCinematicDirector::_showSkipDuration, {0, 60});
    f.Field("SkipButton", &VkCinematicDirector::_skipButton);
    f.Field("GraphicRaycaster", &VkCinematicDirector::_graphicRaycaster);
    f.Field("Animator", &VkCinematicDirector::_animator);
  }

  // Animation events.
  void Begin();
  void End();
  // The skip button.
  void Skip();

  bool HasEnded() const { return !_canEnd; }
  bool IsSkipHintShowing() const { return _hint.IsShowing(); }

  void Awake() override;

 private:
  VkSkipHint _hint{this};
  bool _canEnd = true;
};

// Waits its time on scaled time, then has its loading screen go on to the next scene.
class VkCutScene : public Component {
 public:
  Ref<MorvinEngine::UI::MnLoadingScreen> LoadingScreen;
  float TimeToWait = 60;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("LoadingScreen", &VkCutScene::LoadingScreen);
    f.Field("TimeToWait", &VkCutScene::TimeToWait, {0, 3600});
  }

  void LoadLevel();
  void Start() override;

 private:
  Routine WaitAsync();
};

class VkCinematicAnimatorControllers : public Component {
 public:
  std::vector<Ref<Animator>> _animators;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Animators", &VkCinematicAnimatorControllers::_animators);
  }
  void SetTrigger(const std::string& pTrigger);
};

class VkAnimatorController : public Component {
 public:
  Ref<Animator> _animator;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Animator", &VkAnimatorController::_animator);
  }
  void SetTrigger(const std::string& pTrigger);
};
