#include "engine/game/MnTime.h"

#include "platform/core/Time.h"
#include "platform/core/Engine.h"

namespace {
const WorldReset::On kReset(&MorvinEngine::Game::MnTime::Reset);
}  // namespace

namespace MorvinEngine::Game {

void MnTime::SetIsPaused(bool pValue) {
  if (pValue) {
    if (!_isPaused) {
      _previousTimeScale = Time::TimeScale();
      Time::SetTimeScale(0);
    }
  } else {
    Time::SetTimeScale(_previousTimeScale);
  }
  _isPaused = pValue;
}

void MnTime::Reset() {
  _isPaused = false;
  _previousTimeScale = 1;
}

float MnTime::TimeScale() { return Time::TimeScale(); }

void MnTime::SetTimeScale(float pValue) {
  // A negative or undefined scale would be remembered and restored later: treat it as a stop.
  if (!(pValue > 0)) pValue = 0;
  Time::SetTimeScale(pValue);
  if (pValue == 0) SetIsPaused(true);
  else _previousTimeScale = pValue;
}

}  // namespace MorvinEngine::Game
