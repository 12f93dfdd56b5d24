/*
 * Draws random integers from a shrinking copy of a full list, so that plain Next() calls repeat no
 * value until the copy runs out. The refill is lazy: after the last draw the copy stays empty, and
 * Contains answers false, until Next is called again.
 */
#include "engine/utils/MnPlaylistedRandomNumber.h"

#include <algorithm>

#include "engine/MnPlaylistedRandomNumber.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace MorvinEngine::Utils {

MnPlaylistedRandomNumber::MnPlaylistedRandomNumber(int pMin, int pMax)
    : _fullList(MorvinEngine::MnPlaylistedRandomNumber::Range(pMin, pMax)), _playList(_fullList) {}

void MnPlaylistedRandomNumber::RefillIfEmpty() {
  if (_playList.empty()) _playList.assign(_fullList.begin(), _fullList.end());
}

int MnPlaylistedRandomNumber::Next() {
  RefillIfEmpty();
  // Still empty after a refill means that the full list itself has no values.
  if (_playList.empty()) {
    Log::Warning("MnPlaylistedRandomNumber::Next: the range is empty");
    return 0;
  }
  auto i = static_cast<size_t>(Random::Range(0, static_cast<int>(_playList.size())));
  int v = _playList[i];
  _playList.erase(_playList.begin() + static_cast<std::ptrdiff_t>(i));
  return v;
}

int MnPlaylistedRandomNumber::Next(const std::vector<int>& pSubList) {
  RefillIfEmpty();
  if (pSubList.empty()) {
    Log::Warning("MnPlaylistedRandomNumber::Next: the sub-list is empty");
    return 0;
  }
  int v = pSubList[static_cast<size_t>(Random::Range(0, static_cast<int>(pSubList.size())))];
  // A value already drawn in this pass is still returned; there is just nothing left to erase for
  // it.
  if (auto it = std::find(_playList.begin(), _playList.end(), v); it != _playList.end()) _playList.erase(it);
  return v;
}

bool MnPlaylistedRandomNumber::Contains(int pValue) const {
  return std::find(_playList.begin(), _playList.end(), pValue) != _playList.end();
}

}  // namespace MorvinEngine::Utils
