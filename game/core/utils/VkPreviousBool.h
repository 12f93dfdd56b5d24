#pragma once
#include "platform/core/Time.h"

// A random boolean that breaks long runs: after more than pMaxAllowed equal results it flips.
class VkPreviousBool {
 public:
  VkPreviousBool() = default;

  bool Flip(int pMaxAllowed) {
    bool result;
    if (_count > pMaxAllowed) {
      result = !_value;
      _count = 0;
    } else {
      result = Random::Range(0, 2) == 1;
      _count = result == _value ? _count + 1 : 1;
    }
    _value = result;
    return result;
  }

 private:
  bool _value = false;
  int _count = 0;
};
