#pragma once
#include <span>
#include <vector>

// Weighted random pick over the global generator.
class VkRandomHelper {
 public:
  // The index drawn with a chance of its weight over the sum, or -1 when nothing can be drawn
  // (no weights, or a sum of 0 or less: then no draw is made).
  static int Pick(std::span<const int> pWeightedElements);
  static int Pick(const std::vector<int>& pWeightedElements) { return Pick(std::span<const int>(pWeightedElements)); }
};
