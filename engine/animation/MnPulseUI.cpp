/*
 * Animates the element's scale in a coroutine: each pulse grows from the normal to the maximum
 * size, holds, shrinks back and rests, advancing once per frame. Play replaces a running
 * animation; Stop ends it and restores the normal size, so disabling the component leaves no
 * half-grown element. The normal size is the x scale read in Awake, before the first pulse can
 * change it, and is applied to both axes.
 */
#include "engine/animation/MnPulseUI.h"

#include "platform/core/Math.h"
#include "platform/core/Time.h"

namespace MorvinEngine::UI {

namespace {
float LerpTo(float a, float b, float f) { return a + (b - a) * Mathf::Clamp01(f); }
}  // namespace

void MnPulseUI::Awake() {
  _normalSize = GetTransform().LocalScale().x;
  if (_playOnAwake) Play();
}

void MnPulseUI::OnEnable() {
  if (_playOnAwake) Play();
}

void MnPulseUI::OnDisable() { Stop(); }

void MnPulseUI::Play() { Play(_loop); }

void MnPulseUI::Play(bool pLoopOverride) { _animationCoroutine.Start(PulseAsync(pLoopOverride), true); }

void MnPulseUI::Stop() {
  _animationCoroutine.Stop();
  SetScale(_normalSize);
}

void MnPulseUI::SetScale(float s) { GetTransform().SetLocalScale({s, s}); }

float MnPulseUI::Delta() const { return _unscaledDeltaTime ? Time::UnscaledDeltaTime() : Time::DeltaTime(); }

Routine MnPulseUI::PulseAsync(bool pLoop) {
  for (;;) {
    for (int count = _nbPulse; count > 0; --count) {
      SetScale(_normalSize);
      for (float remaining = _growDuration; remaining > 0;) {
        // The remaining time runs down, so the blend goes from the maximum back towards the normal
        // size: with normal 1, maximum 1.5 and a quarter of the time left, the scale is 1.375. A
        // duration of 0 skips the loop and with it the division.
        SetScale(LerpTo(_maxScale, _normalSize, remaining / _growDuration));
        remaining -= Delta();
        co_await WaitForEndOfFrame();
      }
      SetScale(_maxScale);
      for (float remaining = _waitDuration; remaining > 0;) {
        remaining -= Delta();
        co_await WaitForEndOfFrame();
      }
      for (float remaining = _shrinkDuration; remaining > 0;) {
        SetScale(LerpTo(_normalSize, _maxScale, remaining / _shrinkDuration));
        remaining -= Delta();
        co_await WaitForEndOfFrame();
      }
      SetScale(_normalSize);
      for (float remaining = _intervalDuration; remaining > 0;) {
        remaining -= Delta();
        co_await WaitForEndOfFrame();
      }
    }
    if (!pLoop) co_return;
    // With _nbPulse at 0 the pulse loop is skipped, so its durations do not count as a wait and
    // only _delay can.
    bool waited =
        _delay > 0 ||
        (_nbPulse > 0 && (_growDuration > 0 || _waitDuration > 0 || _shrinkDuration > 0 || _intervalDuration > 0));
    for (float remaining = _delay; remaining > 0;) {
      remaining -= Delta();
      co_await WaitForEndOfFrame();
    }
    // A cycle with no wait at all restarts once per frame rather than never yielding.
    if (!waited) co_await NextFrame();
    SetScale(_normalSize);
  }
}

VK_REGISTER_TYPE_AS(MnPulseUI, "MnPulseUI");

}  // namespace MorvinEngine::UI
