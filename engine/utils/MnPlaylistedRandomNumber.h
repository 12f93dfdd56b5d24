#pragma once
#include <vector>

namespace MorvinEngine::Utils {

// Integers pMin to pMax drawn without repeats inside a pass; a refill may repeat the last one.
class MnPlaylistedRandomNumber {
 public:
  MnPlaylistedRandomNumber(int pMin, int pMax);

  // 0 (logged) when the range is empty.
  int Next();
  // Draws from pSubList and takes the item out of the pass; 0 (logged) when pSubList is empty.
  int Next(const std::vector<int>& pSubList);
  bool Contains(int pValue) const;
  int Count() const { return static_cast<int>(_fullList.size()); }

 private:
  void RefillIfEmpty();

  std::vector<int> _fullList;
  std::vector<int> _playList;
};

}  // namespace MorvinEngine::Utils
