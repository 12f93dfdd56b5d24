#pragma once
// Reads the first touch of the screen: a tap shoots, a swipe up jumps, down dives, left or right
// turns (or dashes toward the facing side). One gesture per touch.
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

class VkPlayerInput;

class VkTouchInputs : public Component {
 public:
  // Touch is read at all (one switch for every reader; the pause panel sets it).
  static inline bool Enable = false;
  // Below this a swipe threshold would turn every jitter of the finger into a swipe.
  static constexpr float MIN_DRAG_DISTANCE = 0.3f;  // centimetres

  Vec2 _dragDistance{0.6f, 0.6f};  // swipe threshold per axis, centimetres
  float _tapDelay = 0.15f;         // a finger held still this long is a tap
  float _tapMaxDistance = 0.3f;    // a release closer than this to the start is a tap, centimetres

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("DragDistance", &VkTouchInputs::_dragDistance);
    f.Field("TapDelay", &VkTouchInputs::_tapDelay, {0, 5});
    f.Field("TapMaxDistance", &VkTouchInputs::_tapMaxDistance, {0, 10});
  }

  static void Vibrate();

  // Converts the thresholds to pixels with the screen's DPI.
  void Awake() override;
  void Update() override;

  Vec2 RealDragDistance() const { return _realDragDistance; }
  float RealMaxDistance() const { return _realMaxDistance; }

 private:
  void Read(const Touch& pTouch);
  // Swipes when a threshold is passed; true when the touch made its gesture.
  bool SwipeTest(Vec2 pPosition);
  void Tap();

  Ref<VkPlayerInput> _playerInput;
  bool _hasBeenUsed = true;
  Vec2 _startPosition;
  float _stationaryTime = 0;
  Vec2 _realDragDistance;
  float _realMaxDistance = 0;
};
