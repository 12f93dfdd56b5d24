#pragma once
#include <vector>

#include "engine/MnPlaylistedRandomList.h"

namespace MorvinEngine {

// A playlisted draw over the integers pMin to pMax, both included (none when pMax < pMin).
class MnPlaylistedRandomNumber : public MnPlaylistedRandomList<int> {
 public:
  MnPlaylistedRandomNumber(int pMin, int pMax) : MnPlaylistedRandomList<int>(Range(pMin, pMax)) {}

  static std::vector<int> Range(int pMin, int pMax) {
    std::vector<int> values;
    if (pMax < pMin) return values;
    values.reserve(static_cast<size_t>(static_cast<long long>(pMax) - pMin + 1));
    for (long long i = pMin; i <= pMax; ++i) values.push_back(static_cast<int>(i));
    return values;
  }
};

}  // namespace MorvinEngine
