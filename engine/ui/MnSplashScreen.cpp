/*
 * Runs the splash panels in order by chaining handlers on each panel's transition. Once the cover
 * is complete, the scheduler swaps the panels beneath it and the splash screen arranges the
 * uncovering; the end of that uncovering moves the scheduler to the next entry. The last entry is
 * not shown as a splash: its loading screen is started instead.
 */
#include "engine/ui/MnSplashScreen.h"

#include "engine/design/MnCoroutineScheduler.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

namespace MorvinEngine::UI {

void MnSplashScreen::Awake() {
  _screenTransition = Ref<MnScreenTransitionBase>(GetComponent<MnScreenTransitionBase>());
}

void MnSplashScreen::Show() {
  auto* t = _screenTransition.Get();
  if (!t) return;
  t->OnEndShow.Add(this, &MnSplashScreen::EndShow);
  // The callback holds its own reference, so it can test whether the transition still exists when
  // it finally runs.
  Ref<MnScreenTransitionBase> transition = _screenTransition;
  StartRoutine(Design::MnCoroutineScheduler::Launch([this] { Wait(); }, 1, ShowDuration, 0,
                                                    [transition] {
                                                      if (transition) transition->Show();
                                                    }));
}

void MnSplashScreen::EndShow() {
  auto* t = _screenTransition.Get();
  if (!t) return;
  t->OnEndShow.Remove(this, &MnSplashScreen::EndShow);
  Ref<MnScreenTransitionBase> transition = _screenTransition;
  StartRoutine(Design::MnCoroutineScheduler::Launch([this] { Wait(); }, 1, WaitDuration, 0,
                                                    [transition] {
                                                      if (transition) transition->Hide();
                                                    }));
}

MnSplashScreen* MnSplashScreenScheduler::Entry(int i) const {
  // An index outside the list gives null, which lets callers ask for entry 0 of an empty list or
  // for the entry after the current one.
  return i >= 0 && i < static_cast<int>(SplashScreens.size()) ? SplashScreens[i].Get() : nullptr;
}

void MnSplashScreenScheduler::Start() {
  _currentIndex = 0;
  if (SplashScreens.size() < 2) {
    // A single entry is only the loading screen: hand over at once.
    if (auto* last = Entry(0))
      if (auto* l = last->GetComponent<MnLoadingScreen>()) l->Load();
    return;
  }
  ShowSplashScreen();
}

void MnSplashScreenScheduler::ShowSplashScreen() {
  MnSplashScreen* e = Entry(_currentIndex);
  // An entry without a transition would never report an end, so the row stops here with an error.
  if (!e || !e->Transition()) {
    Log::Error("Splash screen " + std::to_string(_currentIndex) + " has no screen transition");
    return;
  }
  e->Transition()->OnEndShow.Add(this, &MnSplashScreenScheduler::EndShow);
  e->Show();
}

void MnSplashScreenScheduler::EndShow() {
  MnSplashScreen* e = Entry(_currentIndex);
  if (!e) return;
  // The panels are swapped while the cover hides them, so the viewer sees the next one only when
  // the cover lifts.
  if (e->MainPanel) e->MainPanel->SetActive(false);
  e->Transition()->OnEndShow.Remove(this, &MnSplashScreenScheduler::EndShow);
  e->Transition()->OnEndHide.Add(this, &MnSplashScreenScheduler::Next);
  if (auto* n = Entry(_currentIndex + 1); n && n->MainPanel) n->MainPanel->SetActive(true);
}

void MnSplashScreenScheduler::Next() {
  MnSplashScreen* e = Entry(_currentIndex);
  // The handler must come off before the index moves on, because Entry would then return a
  // different screen.
  if (e) e->Transition()->OnEndHide.Remove(this, &MnSplashScreenScheduler::Next);
  ++_currentIndex;
  // With three entries, index 1 is below 2 and is shown as a splash; index 2 is not, so it goes to
  // the loading screen.
  if (_currentIndex < static_cast<int>(SplashScreens.size()) - 1) {
    ShowSplashScreen();
    return;
  }
  MnSplashScreen* last = Entry(_currentIndex);
  auto* loading = last ? last->GetComponent<MnLoadingScreen>() : nullptr;
  if (loading) loading->Load();
  else Log::Error("The last splash screen has no loading screen");
}

VK_REGISTER_TYPE_AS(MnSplashScreen, "MnSplashScreen");
VK_REGISTER_TYPE_AS(MnSplashScreenScheduler, "MnSplashScreenScheduler");

}  // namespace MorvinEngine::UI
