/*
 * Ties the inherited cannon cycle to the wave steps. ChangeDifficulty raises _isGoingBack and
 * sends the cannons to the middle; the next PreNextPattern lowers it and starts the firing cycle
 * with the current move time, both on _shootCoroutine. The flag starts raised, so the first
 * pattern starts the cycle too.
 */
#include "game/levels/VkDodgeballGameMode.h"

#include <algorithm>

#include "game/versus/VkMultiHelper.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

void VkDodgeballGameMode::CheckContent(LoadContext& pContext) {
  if (_yPositions.size() < 3) {
    pContext.field = "YPositions";
    pContext.Error("needs three heights at least: the cannons go back to the middle one and on to either side");
  }
  if (_legsHeights.size() != _yPositions.size()) {
    pContext.field = "LegsHeights";
    pContext.Error("needs one stilt height per height");
  }
  if (_shootFrequencies.empty()) {
    pContext.field = "ShootFrequencies";
    pContext.Error("needs the move time of the first wave step at least");
  }
  pContext.field.clear();
}

void VkDodgeballGameMode::Init(VkEndlessGameLogic*, DataAsset*, int) {
  if (!_explosionFxPool.Get()) _explosionFxPool = VkMultiHelper::RocketExplosionPool;
  _currentShootFreq = _shootFrequencies.empty() ? _currentShootFreq : _shootFrequencies[0];
  PlaceAtEnds();
  if (!IsPlayable()) Log::Error(GetGameObject()->name + ": fewer than three cannon heights; the cannons stay idle");
}

void VkDodgeballGameMode::PreNextPattern(VkEndlessGameLogic*, std::vector<VkEnemyData>&) {
  // Later patterns of the same step find the flag down and leave the running cycle alone.
  if (!_isGoingBack || !IsPlayable()) return;
  _isGoingBack = false;
  _shootCoroutine.Start(CycleAsync(_currentShootFreq), true);
}

void VkDodgeballGameMode::ChangeDifficulty(int pNewDifficulty) {
  _isGoingBack = true;
  if (IsPlayable()) _shootCoroutine.Start(GoBackAsync(), true);
  // Steps past the end keep the last time: with {1.5, 1.2}, step 5 takes 1.2.
  if (!_shootFrequencies.empty())
    _currentShootFreq = _shootFrequencies[static_cast<size_t>(
        std::clamp(pNewDifficulty, 0, static_cast<int>(_shootFrequencies.size()) - 1))];
}

Routine VkDodgeballGameMode::GoBackAsync() {
  HideWarnings();
  _currentPosition = 1;
  BeginMove(1);
  for (float t = _goBackDuration; t > 0; t -= static_cast<float>(Time::DeltaTime())) {
    // The share left falls from 1 towards 0. A duration of 0 skips the loop, so nothing is divided
    // by it.
    ApplyMove(t / _goBackDuration);
    co_await NextFrame();
  }
  EndMove();
  // The next round starts one step away, against the way the cannons were going.
  _sign = -_sign;
  // A sign of 1 turns to -1 and gives position 0, the next change gives 2; hence the three heights
  // CheckContent asks for.
  _currentPosition = 1 + _sign;
}

void VkDodgeballGameMode::StopGameMode() { _shootCoroutine.Stop(); }

VK_REGISTER_TYPE(VkDodgeballGameMode);
