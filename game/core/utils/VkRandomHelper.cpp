/*
 * Sums the weights, draws one int below the sum and walks a running total until it passes the
 * draw: weights 2, 0, 3 with draw 2 give index 2.
 */
#include "game/core/utils/VkRandomHelper.h"

#include <climits>
#include <cstdint>

#include "platform/core/Time.h"

int VkRandomHelper::Pick(std::span<const int> pWeightedElements) {
  int64_t sum = 0;
  for (int w : pWeightedElements) sum += w;
  if (sum <= 0) return -1;
  if (sum > INT_MAX) sum = INT_MAX;  // the generator draws ints
  int r = Random::Range(0, static_cast<int>(sum));
  int64_t total = 0;
  for (size_t i = 0; i < pWeightedElements.size(); ++i) {
    total += pWeightedElements[i];
    if (total > r) return static_cast<int>(i);
  }
  return -1;
}
