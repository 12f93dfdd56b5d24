/*
 * Drives three kinds of label through one shared cycle: grow to a peak, hold, shrink back, pause.
 * Animate hands a routine to _animationCoroutine; that routine is MoveAsync, which knows only
 * numbers and reaches the component through the callbacks it is given, writing a scale or a font
 * size. The rest size is read from the object in Awake or Init, so that has to come before the
 * first movement.
 */
#include "engine/ui/MnAnimatedTexts.h"

#include <functional>

#include "platform/core/Math.h"
#include "platform/core/Time.h"

namespace MorvinEngine::UI {

namespace {
// Durations in seconds; from is the value at rest and to the peak.
struct Movement {
  float grow, wait, shrink, delay, from, to;
};
float LerpTo(float a, float b, float f) { return a + (b - a) * Mathf::Clamp01(f); }

bool HasWait(const Movement& m) { return m.grow > 0 || m.wait > 0 || m.shrink > 0 || m.delay > 0; }

// Grow, hold, shrink and delay, again while pLoop says so, writing the value through pSet; then
// pOnEnd. Each step takes the frame time of the source and then waits one frame or until the end
// of the frame. One routine, not nested ones, so that stopping it stops the whole movement.
Routine MoveAsync(std::function<Movement()> pRead, std::function<void(float)> pSet, bool pUnscaled, bool pEndOfFrame,
                  std::function<bool()> pLoop, std::function<void()> pOnEnd) {
  auto dt = [pUnscaled] { return pUnscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime(); };
  for (;;) {
    // Read anew each cycle, so changed durations or sizes take effect from the next cycle, not in
    // the middle of one.
    const Movement m = pRead();
    pSet(m.from);
    // r counts down the time left, so r / grow falls from 1 towards 0 and the end points are
    // swapped. With from 1, to 2, grow 1 and frames of 0.25 s the values are 1, 1.25, 1.5 and
    // 1.75. A zero duration skips the loop and with it the division.
    for (float r = m.grow; r > 0;) {
      pSet(LerpTo(m.to, m.from, r / m.grow));
      r -= dt();
      if (pEndOfFrame) co_await WaitForEndOfFrame();
      else co_await NextFrame();
    }
    // The loop ends before it writes the peak, so it is set here exactly.
    pSet(m.to);
    for (float r = m.wait; r > 0;) {
      r -= dt();
      if (pEndOfFrame) co_await WaitForEndOfFrame();
      else co_await NextFrame();
    }
    for (float r = m.shrink; r > 0;) {
      pSet(LerpTo(m.from, m.to, r / m.shrink));
      r -= dt();
      if (pEndOfFrame) co_await WaitForEndOfFrame();
      else co_await NextFrame();
    }
    pSet(m.from);
    for (float r = m.delay; r > 0;) {
      r -= dt();
      if (pEndOfFrame) co_await WaitForEndOfFrame();
      else co_await NextFrame();
    }
    // Asked only after a full cycle: clearing the loop flag lets the current one finish.
    if (!pLoop()) break;
    // A loop of no duration would never yield: it restarts once per frame.
    if (!HasWait(m)) co_await NextFrame();
  }
  if (pOnEnd) pOnEnd();
}
}  // namespace

// ---------------------------------------------------------------- shared

void MnAnimatedTextBase::UpdateText(const std::string& pText, bool pAnimate) {
  if (Label* l = _text.Get()) l->SetText(pText);
  if (pAnimate) Animate();
}

void MnScaledAnimatedTextBase::Stop() {
  GetTransform().SetLocalScale({_startSize, _startSize});
  _animationCoroutine.Stop();
}

Routine MnScaledAnimatedTextBase::ScaleAsync(bool pUnscaled, bool pEndOfFrame) {
  // The callbacks are passed by value and so live on in the routine after this call returns; they
  // hold only this, so the component must outlive the movement.
  return MoveAsync(
      [this] { return Movement{_growDuration, _waitDuration, _shrinkDuration, _delay, _startSize, _maxScale}; },
      [this](float s) {
        GetTransform().SetLocalScale({s, s});
      },
      pUnscaled, pEndOfFrame, [this] { return _loop; },
      [this] {
        if (!_deactivateOnEnd) return;
        Stop();
        GetGameObject()->SetActive(false);
      });
}

// ---------------------------------------------------------------- mesh label

void MnScaledAnimatedTextMesh::Init() {
  _text = GetComponent<Label>();
  // Read once only: a second reading during a movement would take the enlarged scale for the rest
  // size. Only x is read; the movement writes it to both axes.
  _startSize = GetTransform().LocalScale().x;
  _hasBennInit = true;
}

void MnScaledAnimatedTextMesh::Awake() {
  if (!_hasBennInit) Init();
  if (_playOnAwake) Animate();
}

void MnScaledAnimatedTextMesh::UpdateTextMaxScale(const std::string& pText) {
  if (Label* l = _text.Get()) l->SetText(pText);
  // Jumps to the peak with no routine; a running movement overwrites it at its next step.
  GetTransform().SetLocalScale({_maxScale, _maxScale});
}

void MnScaledAnimatedTextMesh::Animate() {
  // May run before Awake, which then skips Init.
  if (!_hasBennInit) Init();
  _animationCoroutine.Start(ScaleAsync(!_useDeltaTime, false), true);
}

// ---------------------------------------------------------------- plain label, scaled

void MnScaledAnimatedText::Awake() {
  _text = GetComponent<Label>();
  _startSize = GetTransform().LocalScale().x;
  if (_playOnAwake) Animate();
}

void MnScaledAnimatedText::Animate() { _animationCoroutine.Start(ScaleAsync(true, true), true); }

// ---------------------------------------------------------------- font size

void MnAnimatedText::Awake() {
  _text = GetComponent<Label>();
  _normalSize = _text ? _text->FontSize : 0;
  if (_playOnAwake) Animate();
}

void MnAnimatedText::Animate() { _animationCoroutine.Start(AnimateAsync(), true); }

Routine MnAnimatedText::AnimateAsync() {
  return MoveAsync(
      [this] {
        return Movement{_growDuration,
                        _waitDuration,
                        _shrinkDuration,
                        _delay,
                        static_cast<float>(_normalSize),
                        static_cast<float>(_maxSize)};
      },
      [this](float s) {
        if (Label* l = _text.Get()) l->FontSize = static_cast<int>(s);  // whole sizes, toward zero
      },
      true, true, [this] { return _loop; }, nullptr);
}

VK_REGISTER_TYPE_AS(MnScaledAnimatedTextMesh, "MnScaledAnimatedTextMesh");
VK_REGISTER_TYPE_AS(MnScaledAnimatedText, "MnScaledAnimatedText");
VK_REGISTER_TYPE_AS(MnAnimatedText, "MnAnimatedText");

}  // namespace MorvinEngine::UI
