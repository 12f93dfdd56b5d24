#pragma once
#include "platform/input/Input.h"

namespace MorvinEngine::UI {

// One finger's touch record: whether the touch may still make a gesture, and the touch last used.
class MnTouchState {
 public:
  static MnTouchState Create() { return MnTouchState(); }
  bool IsValid() const { return _isValid; }
  const Touch& LastTouch() const { return _lastTouch; }
  // A valid state is used up by a gesture and keeps the touch that made it.
  void Use(const Touch& pTouch) {
    if (!_isValid) return;
    _isValid = false;
    _lastTouch = pTouch;
  }
  MnTouchState& UpdateState(const Touch& pTouch) {
    if (pTouch.Phase == TouchPhase::Began) _isValid = true;
    return *this;
  }
  void Invalidate() { _isValid = false; }

 private:
  bool _isValid = false;
  Touch _lastTouch{};
};

}  // namespace MorvinEngine::UI
