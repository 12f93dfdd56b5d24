/*
 * Separates the request to show or hide a scrollbar from the way it looks. The scrollbar only
 * raises events carrying its canvas group; an effect subscribes to them in Awake, unsubscribes in
 * OnDestroy and implements the two reactions. The alpha effect is one such implementation.
 */
#pragma once
// A scrollbar shown while its scroll view moves, with pluggable show and hide effects.
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace MorvinEngine::UI {

class MnScrollbar : public Component {
 public:
  Event<CanvasGroup*> OnShow;
  Event<CanvasGroup*> OnHide;
  void Awake() override;
  // The argument is null when Awake found no canvas group, so handlers have to check it.
  void Show() { OnShow(_canvasGroup.Get()); }
  void Hide() { OnHide(_canvasGroup.Get()); }

 private:
  Ref<CanvasGroup> _canvasGroup;
};

class MnScrollbarEffect : public Component {
 public:
  void Awake() override;
  void OnDestroy() override;
  virtual void OnShow(CanvasGroup* pCanvasGroup) = 0;
  virtual void OnHide(CanvasGroup* pCanvasGroup) = 0;

 private:
  Ref<MnScrollbar> _scrollbar;
  Event<CanvasGroup*>::Id _showId = 0, _hideId = 0;
};

class MnAlphaScrollbarEffect : public MnScrollbarEffect {
 public:
  float AlphaMin = 0;
  float AlphaMax = 1;
  float Delay = 0;  // seconds for a fade across the whole range

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("AlphaMin", &MnAlphaScrollbarEffect::AlphaMin, {0, 1});
    f.Field("AlphaMax", &MnAlphaScrollbarEffect::AlphaMax, {0, 1});
    f.Field("Delay", &MnAlphaScrollbarEffect::Delay, {0, 60});
  }

  void Awake() override;
  void OnShow(CanvasGroup* pCanvasGroup) override;
  void OnHide(CanvasGroup* pCanvasGroup) override;

 private:
  // Gives the position of the current alpha between the bounds: with 0.2 and 0.8, an alpha of 0.5
  // gives 0.5.
  float ShownShare(const CanvasGroup* g) const;
  Routine FadeAsync(Ref<CanvasGroup> pGroup, bool pIn);
};

}  // namespace MorvinEngine::UI
