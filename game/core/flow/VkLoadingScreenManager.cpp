/*
 * Hides slow work behind one full-screen image. LoadLevel and the header's InstantiateVotePrefab
 * both switch the canvas on at once and hand over to a routine that fades in, works, waits out the
 * minimum time and fades out. The two share the image, the canvas and the fade and wait helpers,
 * but only LoadLevel shows the icon.
 */
#include "game/core/flow/VkLoadingScreenManager.h"

#include <algorithm>

#include "engine/ui/MnScreenTransition.h"
#include "platform/core/Reflect.h"

void VkLoadingIcon::Update() {
  // At 30 degrees per second, a frame of 0.02 s turns the icon by 0.6 degrees.
  GetTransform().SetLocalRotation(GetTransform().LocalRotation() + Speed * Time::UnscaledDeltaTime());
}

void VkLoadingIcon::Stop() {
  SetEnabled(false);
  GetTransform().SetLocalRotation(0);
}

void VkLoadingScreenManager::Awake() {
  MnSingletonPrefab<VkLoadingScreenManager>::Awake();
  _canvas = Ref<Canvas>(GetComponent<Canvas>());
  if (_canvas) _canvas->SetEnabled(false);
  if (Image* icon = _loadingIcon.Get()) _rotatingIcon = Ref<VkLoadingIcon>(icon->GetComponent<VkLoadingIcon>());
  ShowIcon(false);
}

void VkLoadingScreenManager::LoadLevel(int pLevel, float pStayDuration, bool pFadeOutAfterLoad,
                                       LoadSceneMode pLoadSceneMode) {
  if (_canvas) _canvas->SetEnabled(true);
  // A load that did not fade out leaves its icon on, so it is hidden until the new fade-in is
  // over.
  ShowIcon(false);
  StartRoutine(LoadLevelAsync(pLevel, pStayDuration, pFadeOutAfterLoad, pLoadSceneMode));
}

VkIDeactivable* VkLoadingScreenManager::Deactivable::Get() const {
  if (!target) return nullptr;
  // The raw pointer cannot tell that its object was destroyed; the anchor, a Ref to the same
  // object, can.
  return anchor ? target : nullptr;
}

VkLoadingScreenManager::Deactivable VkLoadingScreenManager::DeactivableRef(VkIDeactivable* pDeactivable) {
  Deactivable d;
  // The interface does not derive from Object, hence the cross-cast; a panel that fails it gives
  // an empty result and is not switched off.
  if (auto* o = dynamic_cast<Object*>(pDeactivable)) {
    d.anchor = Ref<Object>(o);
    d.target = pDeactivable;
  } else if (pDeactivable) {
    Log::Error("Loading screen: the panel to switch off is not a scene object");
  }
  return d;
}

Routine VkLoadingScreenManager::FadeAsync(float pFrom, float pTo, float pDuration) {
  auto setAlpha = [this](float a) {
    if (Image* image = _loadingScreen.Get()) image->Color.a = a;
  };
  // From 0 to 1 over 1 s, 0.25 s before the end k is 0.25 and the alpha 0.75. A duration of 0
  // skips the loop and its division, and the last line sets the exact end value.
  float t = pDuration;
  while (t > 0) {
    float k = t / pDuration;
    setAlpha(pTo + (pFrom - pTo) * k);
    t -= Time::UnscaledDeltaTime();
    co_await NextFrame();
  }
  setAlpha(pTo);
}

Routine VkLoadingScreenManager::WaitRemainingAsync(double pStart, float pDuration) {
  // A load that took 0.4 s of a 1 s minimum leaves 0.6 s to wait; one that took 3 s leaves -2 and
  // no wait.
  float remaining = pDuration - static_cast<float>(Time::RealTime() - pStart);
  while (remaining >= 0) {
    remaining -= Time::UnscaledDeltaTime();
    co_await NextFrame();
  }
}

Routine VkLoadingScreenManager::LoadLevelAsync(int pLevel, float pStayDuration, bool pFadeOutAfterLoad,
                                               LoadSceneMode pLoadSceneMode) {
  co_await FadeAsync(0, 1, _fadeInDuration);
  ShowIcon(true);
  double start = Time::RealTime();
  Log::Info("Loading screen: loading scene " + std::to_string(pLevel) + " \"" +
            SceneManager::ScenePathByBuildIndex(pLevel) + "\"");
  co_await SceneManager::LoadSceneAsync(pLevel, pLoadSceneMode);
  co_await WaitRemainingAsync(start, std::max(pStayDuration, _loadingDurationMin));
  co_await NextFrame();
  OnLevelLoaded();
  // Leaves the canvas and the spinning icon on, which is how the boot stays covered between
  // scenes.
  if (!pFadeOutAfterLoad) co_return;
  ShowIcon(false);
  co_await FadeAsync(1, 0, _fadeOutDuration);
  HideCanvas();
}

void VkLoadingScreenManager::ShowIcon(bool pValue) {
  if (Image* icon = _loadingIcon.Get()) icon->SetEnabled(pValue);
  if (VkLoadingIcon* spinner = _rotatingIcon.Get()) {
    if (pValue) spinner->SetEnabled(true);
    else spinner->Stop();
  }
}

void VkLoadingScreenManager::HideCanvas() {
  if (_canvas) _canvas->SetEnabled(false);
}

void VkMenuStarter::Start() {
  if (auto* screen = GetComponent<MorvinEngine::UI::MnLoadingScreen>()) screen->LevelToLoad = _menuScene;
  else Log::Error("VkMenuStarter on " + Name() + ": no loading screen on its object");
}

VK_REGISTER_TYPE(VkLoadingIcon);
VK_REGISTER_TYPE(VkMenuStarter);
VK_REGISTER_TYPE(VkLoadingScreenManager);
