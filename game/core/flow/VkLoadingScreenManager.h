#pragma once
// The one persistent loading screen: fades in, loads a scene by build index, stays up for a
// minimum real time, raises OnLevelLoaded and, when asked, fades out. Also covers the creation of
// the vote panel. Everything runs on unscaled or real time, so a paused game still loads.
#include <memory>
#include <string>

#include "engine/design/MnSingleton.h"
#include "game/core/flow/VkIDeactivable.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

// Spins the loading icon about the view axis.
class VkLoadingIcon : public Component {
 public:
  float Speed = 30;  // degrees per second of unscaled time

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Speed", &VkLoadingIcon::Speed, {-3600, 3600});
  }

  void Update() override;
  // Turns the spinner off and puts the icon back upright.
  void Stop();
};

class VkLoadingScreenManager : public MorvinEngine::Design::MnSingletonPrefab<VkLoadingScreenManager> {
 public:
  float _fadeInDuration = 1;
  float _fadeOutDuration = 1;
  float _loadingDurationMin = 1;  // counted from the start of the load
  Ref<Image> _loadingScreen;
  Ref<Image> _loadingIcon;

  // After a load, its stay and one more frame; before the fade-out.
  Event<> OnLevelLoaded;
  // Just before the vote panel is made.
  Event<> OnVotePrefabInstantiated;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("FadeInDuration", &VkLoadingScreenManager::_fadeInDuration, {0, 60});
    f.Field("FadeOutDuration", &VkLoadingScreenManager::_fadeOutDuration, {0, 60});
    f.Field("LoadingDurationMin", &VkLoadingScreenManager::_loadingDurationMin, {0, 60});
    f.Field("LoadingScreen", &VkLoadingScreenManager::_loadingScreen);
    f.Field("LoadingIcon", &VkLoadingScreenManager::_loadingIcon);
  }

  void Awake() override;

  float FadeOutDuration() const { return _fadeOutDuration; }

  // Returns at once; the screen stays up for the longer of pStayDuration and the minimum.
  // Without pFadeOutAfterLoad the screen stays up after the event.
  void LoadLevel(int pLevel, float pStayDuration, bool pFadeOutAfterLoad, LoadSceneMode pLoadSceneMode);
  void LoadLevel(int pLevel, bool pFadeOutAfterLoad, LoadSceneMode pLoadSceneMode) {
    LoadLevel(pLevel, 0, pFadeOutAfterLoad, pLoadSceneMode);
  }

  // Fades in, switches the deactivable off, makes the panel from the template and, once the
  // minimum time has passed, calls the panel's Init and fades out over it. Returns at once.
  template <typename TPanel>
  void InstantiateVotePrefab(std::shared_ptr<Template> pPrefab, VkIDeactivable* pDeactivable) {
    if (_canvas) _canvas->SetEnabled(true);
    StartRoutine(InstantiateVotePrefabAsync<TPanel>(std::move(pPrefab), DeactivableRef(pDeactivable)));
  }

  Canvas* GetCanvas() const { return _canvas.Get(); }
  VkLoadingIcon* RotatingIcon() const { return _rotatingIcon.Get(); }

 private:
  // A deactivable that may be destroyed while the screen fades in.
  struct Deactivable {
    Ref<Object> anchor;
    VkIDeactivable* target = nullptr;
    VkIDeactivable* Get() const;
  };
  static Deactivable DeactivableRef(VkIDeactivable* pDeactivable);

  Routine FadeAsync(float pFrom, float pTo, float pDuration);
  Routine LoadLevelAsync(int pLevel, float pStayDuration, bool pFadeOutAfterLoad, LoadSceneMode pLoadSceneMode);
  Routine WaitRemainingAsync(double pStart, float pDuration);
  void ShowIcon(bool pValue);
  void HideCanvas();

  template <typename TPanel>
  Routine InstantiateVotePrefabAsync(std::shared_ptr<Template> pPrefab, Deactivable pDeactivable) {
    co_await FadeAsync(0, 1, _fadeInDuration);
    double start = Time::RealTime();
    if (VkIDeactivable* d = pDeactivable.Get()) d->Deactivate();
    Log::Info("Loading screen: opening the vote panel");
    OnVotePrefabInstantiated();
    Ref<TPanel> panel;
    if (!pPrefab) Log::Error("Loading screen: no vote panel template");
    else if (GameObject* made = Instantiate(*pPrefab)) panel = Ref<TPanel>(made->GetComponent<TPanel>());
    co_await WaitRemainingAsync(start, _loadingDurationMin);
    if (TPanel* p = panel.Get()) p->Init();
    co_await FadeAsync(1, 0, _fadeOutDuration);
    HideCanvas();
  }

  Ref<Canvas> _canvas;
  Ref<VkLoadingIcon> _rotatingIcon;
};

// Points the library loading screen on its own object at the menu scene.
class VkMenuStarter : public Component {
 public:
  int _menuScene = 0;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("MenuScene", &VkMenuStarter::_menuScene, {0, 99});
  }

  void Start() override;
};
