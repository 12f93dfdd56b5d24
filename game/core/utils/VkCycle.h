#pragma once
// One step through pCount entries that wraps around at both ends: after the last comes the first,
// before the first the last. A start outside the entries counts from the nearer end; with no
// entries the answer is 0.
constexpr int VkCycle(int pIndex, int pStep, int pCount) {
  if (pCount <= 0) return 0;
  int from = pIndex < 0 ? 0 : pIndex >= pCount ? pCount - 1 : pIndex;
  return ((from + pStep) % pCount + pCount) % pCount;
}

// The same over the values of an enumeration numbered from 0.
template <typename E> constexpr E VkCycle(E pValue, int pStep, int pCount) {
  return static_cast<E>(VkCycle(static_cast<int>(pValue), pStep, pCount));
}

// The same over the whole numbers from pMin to pMax.
constexpr int VkCycleBetween(int pValue, int pStep, int pMin, int pMax) {
  return pMin + VkCycle(pValue - pMin, pStep, pMax - pMin + 1);
}
