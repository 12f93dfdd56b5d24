/*
 * Turns the first touch into at most one gesture for the VkPlayerInput on the same object. Awake
 * converts the centimetre thresholds to pixels, then Update feeds each touch phase to Read. The
 * start position set at Began is the reference for every later distance, and _hasBeenUsed closes
 * the touch once it has acted.
 */
#include "game/characters/VkTouchInputs.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/MnScreen.h"
#include "game/characters/VkPlayerInput.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/core/Engine.h"

namespace {
// The static switch outlives the components, so a world reset turns it off again.
const WorldReset::On kReset([] { VkTouchInputs::Enable = false; });
}  // namespace

using MorvinEngine::UI::MnScreen;

void VkTouchInputs::Vibrate() { Device::Vibrate(); }

void VkTouchInputs::Awake() {
  _playerInput = GetComponent<VkPlayerInput>();
  Vec2 drag(std::max(_dragDistance.x, MIN_DRAG_DISTANCE), std::max(_dragDistance.y, MIN_DRAG_DISTANCE));
  _realDragDistance = MnScreen::CentimeterToPixel(drag);
  _realMaxDistance = MnScreen::CentimeterToPixel(std::max(_tapMaxDistance, 0.0f));
}

void VkTouchInputs::Update() {
  if (!Enable || Input::TouchCount() == 0) return;
  Read(Input::GetTouch(0));
}

void VkTouchInputs::Read(const Touch& pTouch) {
  // After its gesture a touch is ignored until a new one begins; the flag starts true, so a touch
  // already under way at creation is ignored too.
  if (_hasBeenUsed && pTouch.Phase != TouchPhase::Began) return;
  switch (pTouch.Phase) {
    case TouchPhase::Began:
      _hasBeenUsed = false;
      _startPosition = pTouch.Position;
      _stationaryTime = 0;
      break;
    case TouchPhase::Moved: SwipeTest(pTouch.Position); break;
    case TouchPhase::Stationary:
      // Unscaled time keeps the hold delay the same when the game's time scale changes.
      _stationaryTime += Time::UnscaledDeltaTime();
      if (_stationaryTime >= _tapDelay && (pTouch.Position - _startPosition).Length() < 0.00001f) {
        Tap();
        _hasBeenUsed = true;
      }
      break;
    case TouchPhase::Ended:
      // A release near the start is a tap and nothing else; farther away it may be a swipe.
      if ((pTouch.Position - _startPosition).Length() <= std::max(_realMaxDistance, 0.00001f)) Tap();
      else SwipeTest(pTouch.Position);
      _hasBeenUsed = true;
      break;
    case TouchPhase::Canceled: _hasBeenUsed = true; break;
  }
}

bool VkTouchInputs::SwipeTest(Vec2 pPosition) {
  float dx = std::abs(pPosition.x - _startPosition.x);
  float dy = std::abs(pPosition.y - _startPosition.y);
  bool horizontal = dx >= _realDragDistance.x;
  bool vertical = dy >= _realDragDistance.y;
  VkPlayerInput* input = _playerInput.Get();
  // When both thresholds are passed the longer axis wins, and a tie goes to vertical. With
  // thresholds of 60 pixels, dx 80 and dy 70 turn, while 70 and 70 jump or dive.
  if (vertical && (dy >= dx || !horizontal)) {
    if (input) input->Vertical(pPosition.y - _startPosition.y >= 0 ? 1 : -1);
  } else if (horizontal) {
    if (input) input->Horizontal(pPosition.x - _startPosition.x >= 0 ? 1 : -1);
  } else {
    return false;
  }
  _hasBeenUsed = true;
  return true;
}

void VkTouchInputs::Tap() {
  if (VkPlayerInput* input = _playerInput.Get()) input->Shoot();
}

VK_REGISTER_TYPE(VkTouchInputs);
