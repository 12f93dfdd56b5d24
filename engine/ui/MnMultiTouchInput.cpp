/*
 * Feeds each finger's touch through its own set of gesture handlers once per Update. A finger seen
 * for the first time gets copies of the registered handlers and a touch state; the state is
 * updated, passed to the handlers in order and stored again. A handler that recognizes its gesture
 * calls back into MnMultiTouchInput, whose virtual methods react. Handlers take no gesture from a
 * state that is not valid, and fingers long gone are removed.
 */
#include "engine/ui/MnMultiTouchInput.h"

#include <cmath>

#include "platform/core/Time.h"

namespace MorvinEngine::UI {

namespace {
double Now() { return Time::UnscaledTime(); }
}  // namespace

void MnTapHandler::UpdateInput(const Touch& pTouch, MnTouchState& rpTouchState) {
  if (!rpTouchState.IsValid()) {
    _timePressed = 0;
    return;
  }
  switch (pTouch.Phase) {
    case TouchPhase::Began: _timePressed = Now(); break;
    case TouchPhase::Stationary:
      // With a delay of 0.5 and a press at 10.0, a still finger taps from 10.5 on; one lifted
      // earlier taps in the Ended case instead.
      if (Now() - _timePressed >= _delay) {
        rpTouchState.Use(pTouch);
        _multiTouchInput->Tap(rpTouchState);
      }
      break;
    case TouchPhase::Ended:
      rpTouchState.Use(pTouch);
      _multiTouchInput->Tap(rpTouchState);
      break;
    default: break;
  }
}

void MnDoubleTapHandler::UpdateInput(const Touch& pTouch, MnTouchState& rpTouchState) {
  if (!rpTouchState.IsValid()) {
    _tapCount = 0;
    _lastTimeTap = 0;
    return;
  }
  // Counts touches going down, not lifts. With a limit of 0.3, presses at 1.0 and 1.2 make a
  // double tap; at 1.0, 2.0 and 2.2 the second comes too late and counts as a new first, and the
  // third completes it.
  if (pTouch.Phase != TouchPhase::Began) return;
  double t = Now();
  ++_tapCount;
  if (_tapCount < 2) {
    _lastTimeTap = t;
  } else if (t - _lastTimeTap <= _doubleTapTime) {
    _tapCount = 0;
    _lastTimeTap = 0;
    rpTouchState.Use(pTouch);
    _multiTouchInput->DoubleTap(rpTouchState);
  } else {
    _tapCount = 1;
    _lastTimeTap = t;
  }
}

MnDelayedTapHandler::MnDelayedTapHandler(MnMultiTouchInput* pInput, float pDelay)
    : _multiTouchInput(pInput), _delay(pDelay), _tapCoroutine(pInput) {}

void MnDelayedTapHandler::UpdateInput(const Touch& pTouch, MnTouchState& rpTouchState) {
  if (!rpTouchState.IsValid()) {
    _tapCoroutine.Stop();
    return;
  }
  if (pTouch.Phase == TouchPhase::Ended) _tapCoroutine.Start(WaitAndTap(_multiTouchInput, rpTouchState, _delay), true);
}

// Takes the state by value because the routine runs on over later frames, when the caller's
// reference may be gone. With a delay of 0.1 and frames of 0.04 it waits three frames.
Routine MnDelayedTapHandler::WaitAndTap(MnMultiTouchInput* pInput, MnTouchState pState, float pDelay) {
  for (float t = 0; t < pDelay; t += Time::DeltaTime()) co_await NextFrame();
  pInput->Tap(pState);
}

void MnSwipeInputHandler::UpdateInput(const Touch& pTouch, MnTouchState& rpTouchState) {
  if (!rpTouchState.IsValid()) return;
  if (pTouch.Phase == TouchPhase::Began) {
    _startPosition = pTouch.Position;
    return;
  }
  if (pTouch.Phase != TouchPhase::Moved && pTouch.Phase != TouchPhase::Ended) return;
  float dx = std::fabs(pTouch.Position.x - _startPosition.x);
  float dy = std::fabs(pTouch.Position.y - _startPosition.y);
  bool horizontal = dx >= _drag.x;
  bool vertical = dy >= _drag.y;
  // Both thresholds can be reached at once; the longer distance then decides, so 100 across and 90
  // up is horizontal.
  if (horizontal && vertical) {
    if (dx > dy) vertical = false;
    else horizontal = false;  // the vertical axis wins a tie
  }
  if (vertical) OnVertictalSwipe(pTouch, rpTouchState);
  else if (horizontal) OnHorizontalSwipe(pTouch, rpTouchState);
}

void MnSwipeInputHandler::OnVertictalSwipe(const Touch& pTouch, MnTouchState& rpTouchState) {
  rpTouchState.Use(pTouch);
  if (pTouch.Position.y - _startPosition.y > 0) _multiTouchInput->SwipeUp(rpTouchState);
  else _multiTouchInput->SwipeDown(rpTouchState);
}

void MnSwipeInputHandler::OnHorizontalSwipe(const Touch& pTouch, MnTouchState& rpTouchState) {
  rpTouchState.Use(pTouch);
  if (pTouch.Position.x - _startPosition.x > 0) _multiTouchInput->SwipeRight(rpTouchState);
  else _multiTouchInput->SwipeLeft(rpTouchState);
}

void MnMultiTouchInput::Update() {
  double now = Now();
  for (const Touch& touch : Input::Touches()) {
    int key = touch.FingerId;
    auto it = _inputs.find(key);
    if (it == _inputs.end()) {
      std::vector<std::unique_ptr<MnIInputHandler>> copies;
      copies.reserve(_inputHandlers.size());
      for (auto& h : _inputHandlers) copies.push_back(h->Copy());
      it = _inputs.emplace(key, std::move(copies)).first;
      _touchStates[key] = MnTouchState::Create();
    }
    // Handlers share this local copy, so what one does to the state reaches the next; it is stored
    // back after the last one.
    MnTouchState state = _touchStates[key];
    state.UpdateState(touch);
    for (auto& h : it->second) h->UpdateInput(touch, state);
    _touchStates[key] = state;
    _lastSeen[key] = now;
  }
  // Fingers that left long ago are forgotten, so new finger ids do not pile up.
  for (auto it = _lastSeen.begin(); it != _lastSeen.end();) {
    if (now - it->second > ForgetAfter && !Input::FindTouch(it->first)) {
      _inputs.erase(it->first);
      _touchStates.erase(it->first);
      it = _lastSeen.erase(it);
    } else {
      ++it;
    }
  }
}

// The registered handlers stay, so a finger still down gets fresh copies at the next Update.
void MnMultiTouchInput::Clear() {
  _inputs.clear();
  _touchStates.clear();
  _lastSeen.clear();
}

void MnMultiTouchInput::Unvalidate() {
  for (auto& [id, state] : _touchStates) state.Invalidate();
}

}  // namespace MorvinEngine::UI
