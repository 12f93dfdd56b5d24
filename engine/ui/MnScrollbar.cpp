/*
 * Passes a scrollbar's show and hide events to an effect on the same object, which fades the
 * canvas group between two alpha bounds. A new request stops the running fade and starts from the
 * alpha reached so far, so reversing halfway causes no jump.
 */
#include "engine/ui/MnScrollbar.h"

#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

namespace MorvinEngine::UI {

void MnScrollbar::Awake() { _canvasGroup = Ref<CanvasGroup>(GetComponent<CanvasGroup>()); }

void MnScrollbarEffect::Awake() {
  _scrollbar = Ref<MnScrollbar>(GetComponent<MnScrollbar>());
  if (auto* s = _scrollbar.Get()) {
    // The ids are kept because a lambda cannot be found again by comparison when it has to be
    // removed.
    _showId = s->OnShow.Add([this](CanvasGroup* g) { OnShow(g); });
    _hideId = s->OnHide.Add([this](CanvasGroup* g) { OnHide(g); });
  }
}

void MnScrollbarEffect::OnDestroy() {
  if (auto* s = _scrollbar.Get()) {
    s->OnShow.Remove(_showId);
    s->OnHide.Remove(_hideId);
  }
}

void MnAlphaScrollbarEffect::Awake() {
  MnScrollbarEffect::Awake();
  if (auto* g = GetComponent<CanvasGroup>()) g->Alpha = AlphaMin;
}

float MnAlphaScrollbarEffect::ShownShare(const CanvasGroup* g) const {
  // Equal bounds leave nothing to fade across: count the bar as fully shown.
  if (AlphaMax == AlphaMin) return 1;
  return (g->Alpha - AlphaMin) / (AlphaMax - AlphaMin);
}

void MnAlphaScrollbarEffect::OnShow(CanvasGroup* g) {
  StopAllRoutines();
  if (g && GetGameObject()->ActiveInHierarchy()) StartRoutine(FadeAsync(Ref<CanvasGroup>(g), true));
}

void MnAlphaScrollbarEffect::OnHide(CanvasGroup* g) {
  StopAllRoutines();
  if (g && GetGameObject()->ActiveInHierarchy()) StartRoutine(FadeAsync(Ref<CanvasGroup>(g), false));
}

Routine MnAlphaScrollbarEffect::FadeAsync(Ref<CanvasGroup> pGroup, bool pIn) {
  float f = ShownShare(pGroup.Get());
  // Only the remaining part of the fade is timed. With bounds 0 and 1, Delay 2 and alpha 0.25,
  // fading in takes 2 * 0.75 = 1.5 seconds, and the first k is 1 - 1.5 / 2 = 0.25. A Delay of 0
  // skips the loop and its division.
  float t = Delay * (pIn ? 1 - f : f);
  while (t > 0) {
    if (!pGroup) co_return;
    float k = pIn ? 1 - t / Delay : t / Delay;
    pGroup->Alpha = Mathf::Lerp(AlphaMin, AlphaMax, k);
    t -= Time::UnscaledDeltaTime();
    co_await NextFrame();
  }
  // The last step rarely lands exactly on the bound, so it is set outright.
  if (pGroup) pGroup->Alpha = pIn ? AlphaMax : AlphaMin;
}

VK_REGISTER_TYPE_AS(MnScrollbar, "MnScrollbar");
VK_REGISTER_TYPE_AS(MnAlphaScrollbarEffect, "MnAlphaScrollbarEffect");

}  // namespace MorvinEngine::UI
