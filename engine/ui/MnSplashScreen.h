/*
 * Pairs a component for one splash panel, which times its own cover, with a scheduler that walks
 * the list of them. The scheduler listens to the same transition as the panel, reached through
 * Transition().
 */
#pragma once
// A row of splash panels shown one after another behind a cover, then a loading screen.
#include <vector>

#include "engine/ui/MnScreenTransition.h"

namespace MorvinEngine::UI {

class MnSplashScreen : public Component {
 public:
  float ShowDuration = 3;
  float WaitDuration = 1;
  Ref<GameObject> MainPanel;
  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("ShowDuration", &MnSplashScreen::ShowDuration, {0, 60});
    f.Field("WaitDuration", &MnSplashScreen::WaitDuration, {0, 60});
    f.Field("MainPanel", &MnSplashScreen::MainPanel);
  }
  void Awake() override;
  void Show();
  void EndShow();
  // Does nothing by design of the calls in Show and EndShow, which need a step to pass to Launch.
  void Wait() {}
  MnScreenTransitionBase* Transition() const { return _screenTransition.Get(); }

 private:
  Ref<MnScreenTransitionBase> _screenTransition;
};

class MnSplashScreenScheduler : public Component {
 public:
  std::vector<Ref<MnSplashScreen>> SplashScreens;
  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("SplashScreens", &MnSplashScreenScheduler::SplashScreens);
  }
  void Start() override;
  void ShowSplashScreen();
  void EndShow();
  void Next();

 private:
  MnSplashScreen* Entry(int i) const;
  // Index of the entry being handled; it starts at 0 and grows by one in Next.
  int _currentIndex = 0;
};

}  // namespace MorvinEngine::UI
