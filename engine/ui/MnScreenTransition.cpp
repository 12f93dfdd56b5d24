/*
 * Covers the screen, loads a scene behind the cover and uncovers it again. Load starts the cover,
 * its end event starts the loading routine, and the end of the uncovering raises OnLevelStart and
 * destroys the loading screen. Each step is started by the end event of the one before it, and
 * with no transition component the same steps are called directly.
 */
#include "engine/ui/MnScreenTransition.h"

#include "engine/game/MnTime.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Engine.h"

namespace {
// OnLevelStart is static and outlives the scene objects, so a world reset has to drop its handlers
// explicitly.
const WorldReset::On kReset([] { MorvinEngine::UI::MnLoadingScreen::OnLevelStart.Clear(); });
}  // namespace

namespace MorvinEngine::UI {

void MnCanvasGroupAlphaScreenTransition::Awake() {
  auto* fader = GetComponent<Animation::MnAnimatedFloat>();
  if (!fader) fader = GetGameObject()->AddComponent<Animation::MnAnimatedFloat>();
  _fader = Ref<Animation::MnAnimatedFloat>(fader);
  // The pointer leads to the field itself, so a TransitionScreen assigned after Awake is still the
  // one that gets faded.
  Ref<CanvasGroup>* screen = &TransitionScreen;
  fader->SetGetValue([screen] { return *screen ? (*screen)->Alpha : 0.0f; });
  fader->SetSetValue([screen](float a) {
    if (*screen) (*screen)->Alpha = a;
  });
}

void MnCanvasGroupAlphaScreenTransition::Show() {
  if (!_fader) return;
  _fader->Animate(1.0f, FadeInDuration, true, [this] {
    if (!OnEndShow.Empty()) OnEndShow();
  });
}

void MnCanvasGroupAlphaScreenTransition::Hide() {
  if (!_fader) return;
  _fader->Animate(0.0f, FadeOutDuration, true, [this] {
    if (!OnEndHide.Empty()) OnEndHide();
  });
}

void MnLoadingScreen::Start() {
  // The Single load replaces the current scene, and this object must survive that to finish the
  // routine and uncover the screen. Only an object without a parent is marked here.
  if (!GetGameObject()->Parent()) DontDestroyOnLoad(GetGameObject());
  _screenTransition = Ref<MnScreenTransitionBase>(GetComponent<MnScreenTransitionBase>());
  if (_screenTransition) _screenTransition->OnEndShow.Add(this, &MnLoadingScreen::EndShow);
}

void MnLoadingScreen::Load() {
  // One load per loading screen: a second call while one runs is ignored.
  if (_loading) return;
  _loading = true;
  if (!_screenTransition) {
    _screenTransition = Ref<MnScreenTransitionBase>(GetComponent<MnScreenTransitionBase>());
    if (_screenTransition) _screenTransition->OnEndShow.Add(this, &MnLoadingScreen::EndShow);
  }
  if (_screenTransition) _screenTransition->Show();
  else EndShow();
  if (PauseWhileLoading) Game::MnTime::SetIsPaused(true);
}

void MnLoadingScreen::EndShow() {
  StartRoutine(LoadingAsync());
  if (_screenTransition) _screenTransition->OnEndShow.Remove(this, &MnLoadingScreen::EndShow);
}

Routine MnLoadingScreen::LoadingAsync() {
  auto op = SceneManager::LoadSceneAsync(LevelToLoad, LoadSceneMode::Single);
  // Activation is held back while the loop below runs, so the new scene does not take over in the
  // middle of the wait. The wait is measured in unscaled time, which a paused game does not stop.
  op->AllowSceneActivation = false;
  double start = Time::UnscaledTime();
  while (!op->IsDone() && Time::UnscaledTime() - start < MinLoadingTime) co_await NextFrame();
  op->AllowSceneActivation = true;
  co_await op;
  Resources::UnloadUnusedAssets();
  if (_screenTransition) {
    // The handler is added before Hide, so even a transition that ends at once is noticed.
    _screenTransition->OnEndHide.Add(this, &MnLoadingScreen::EndHide);
    _screenTransition->Hide();
  } else {
    EndHide();
  }
}

void MnLoadingScreen::EndHide() {
  if (_screenTransition) _screenTransition->OnEndHide.Remove(this, &MnLoadingScreen::EndHide);
  if (PauseWhileLoading) Game::MnTime::SetIsPaused(false);
  if (!OnLevelStart.Empty()) {
    OnLevelStart();
    OnLevelStart.Clear();
  }
  Destroy(GetGameObject());
}

VK_REGISTER_TYPE_AS(MnCanvasGroupAlphaScreenTransition, "MnCanvasGroupAlphaScreenTransition");
VK_REGISTER_TYPE_AS(MnLoadingScreen, "MnLoadingScreen");

}  // namespace MorvinEngine::UI
