#pragma once

// Orders ints from largest to smallest.
class VkExcludedListComparer {
 public:
  int Compare(int pLeft, int pRight) const { return pRight < pLeft ? -1 : (pRight > pLeft ? 1 : 0); }
  // For the standard sorts.
  bool operator()(int pLeft, int pRight) const { return Compare(pLeft, pRight) < 0; }
};
