/*
 * Declares a touch gesture recognizer built from prototypes. Handlers registered with
 * AddInputHandler serve as patterns: each finger gets copies, so two fingers do not mix their
 * progress. UpdateInput receives the finger's touch and reports to the input the handler was built
 * with, where a subclass overrides the gesture methods it wants. Register handlers before touches
 * arrive, since a finger already known keeps the set it was given.
 */
#pragma once
// Taps, double taps, delayed taps and four-way swipes on every finger at once.
#include <map>
#include <memory>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "engine/ui/MnTouchState.h"
#include "platform/core/GameObject.h"

namespace MorvinEngine::UI {

class MnMultiTouchInput;

// Follows one gesture on one finger. Copy must give a handler with the same settings but no
// progress, because a new finger starts from it; Stop drops the progress.
class MnIInputHandler {
 public:
  virtual ~MnIInputHandler() = default;
  virtual std::unique_ptr<MnIInputHandler> Copy() const = 0;
  virtual void UpdateInput(const Touch& pTouch, MnTouchState& rpTouchState) = 0;
  virtual void Stop() = 0;
};

class MnTapHandler : public MnIInputHandler {
 public:
  MnTapHandler(MnMultiTouchInput* pInput, float pDelay) : _multiTouchInput(pInput), _delay(pDelay) {}
  std::unique_ptr<MnIInputHandler> Copy() const override {
    return std::make_unique<MnTapHandler>(_multiTouchInput, _delay);
  }
  void UpdateInput(const Touch& pTouch, MnTouchState& rpTouchState) override;
  void Stop() override { _timePressed = 0; }

 private:
  // Not owned; a copy keeps pointing at the same input.
  MnMultiTouchInput* _multiTouchInput;
  float _delay;
  double _timePressed = 0;
};

// Its progress must survive between two touches, so it relies on the input remembering a lifted
// finger for longer than _doubleTapTime.
class MnDoubleTapHandler : public MnIInputHandler {
 public:
  MnDoubleTapHandler(MnMultiTouchInput* pInput, float pDoubleTapTime)
      : _multiTouchInput(pInput), _doubleTapTime(pDoubleTapTime) {}
  std::unique_ptr<MnIInputHandler> Copy() const override {
    return std::make_unique<MnDoubleTapHandler>(_multiTouchInput, _doubleTapTime);
  }
  void UpdateInput(const Touch& pTouch, MnTouchState& rpTouchState) override;
  void Stop() override {
    _tapCount = 0;
    _lastTimeTap = 0;
  }

 private:
  MnMultiTouchInput* _multiTouchInput;
  float _doubleTapTime;
  int _tapCount = 0;
  double _lastTimeTap = 0;
};

class MnDelayedTapHandler : public MnIInputHandler {
 public:
  MnDelayedTapHandler(MnMultiTouchInput* pInput, float pDelay);
  std::unique_ptr<MnIInputHandler> Copy() const override {
    return std::make_unique<MnDelayedTapHandler>(_multiTouchInput, _delay);
  }
  void UpdateInput(const Touch& pTouch, MnTouchState& rpTouchState) override;
  void Stop() override { _tapCoroutine.Stop(); }

 private:
  static Routine WaitAndTap(MnMultiTouchInput* pInput, MnTouchState pState, float pDelay);
  MnMultiTouchInput* _multiTouchInput;
  float _delay;
  // Each copy builds its own, so fingers wait for their taps independently.
  Design::MnCoroutine _tapCoroutine;
};

class MnSwipeInputHandler : public MnIInputHandler {
 public:
  MnSwipeInputHandler(MnMultiTouchInput* pInput, Vec2 pDrag) : _multiTouchInput(pInput), _drag(pDrag) {}
  std::unique_ptr<MnIInputHandler> Copy() const override {
    return std::make_unique<MnSwipeInputHandler>(_multiTouchInput, _drag);
  }
  void UpdateInput(const Touch& pTouch, MnTouchState& rpTouchState) override;
  // Nothing to drop: the next Began overwrites the start position.
  void Stop() override {}

 private:
  void OnVertictalSwipe(const Touch& pTouch, MnTouchState& rpTouchState);
  void OnHorizontalSwipe(const Touch& pTouch, MnTouchState& rpTouchState);
  MnMultiTouchInput* _multiTouchInput;
  // Least distance on each axis, in the units of Touch::Position; reaching it exactly counts.
  Vec2 _drag;
  Vec2 _startPosition{};
};

class MnMultiTouchInput : public Component {
 public:
  // A finger not seen for this long (real seconds) is forgotten; longer than any double-tap gap.
  float ForgetAfter = 2.0f;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("ForgetAfter", &MnMultiTouchInput::ForgetAfter, {0, 60});
  }

  void Update() override;
  // Gesture callbacks, empty by default. They get the state by value, so changing the parameter
  // does not change the stored state.
  virtual void SwipeUp(MnTouchState pState) {}
  virtual void SwipeDown(MnTouchState pState) {}
  virtual void SwipeRight(MnTouchState pState) {}
  virtual void SwipeLeft(MnTouchState pState) {}
  virtual void Tap(MnTouchState pState) {}
  virtual void DoubleTap(MnTouchState pState) {}

  void AddInputHandler(std::unique_ptr<MnIInputHandler> pHandler) { _inputHandlers.push_back(std::move(pHandler)); }
  void Clear();
  // Every stored touch stops counting for gestures until its finger touches again.
  void Unvalidate();
  // Includes lifted fingers that are not forgotten yet.
  size_t FingerCount() const { return _inputs.size(); }

 private:
  std::map<int, std::vector<std::unique_ptr<MnIInputHandler>>> _inputs;
  std::map<int, MnTouchState> _touchStates;
  std::map<int, double> _lastSeen;
  // The prototypes: Update passes touches to their copies, not to them.
  std::vector<std::unique_ptr<MnIInputHandler>> _inputHandlers;
};

}  // namespace MorvinEngine::UI
