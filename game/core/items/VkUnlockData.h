/*
 * Pairs a cost with the kind of unlock it pays for; both are set by the constructor or through
 * Describe and are read-only otherwise.
 */
#pragma once
#include <string>

#include "game/core/settings/VkEnums.h"
#include "game/core/utils/VkFormat.h"

// An unlock price by kind.
class VkUnlockData {
 public:
  VkUnlockData() = default;
  VkUnlockData(int pCost, E_UnlockType pUnlockType) : _cost(pCost), _unlockType(pUnlockType) {}

  int Cost() const { return _cost; }
  E_UnlockType UnlockType() const { return _unlockType; }
  std::string ToString() const { return VkFormat::Format("{0} {1}", _cost, EnumName(_unlockType)); }

  template <typename F> static void Describe(F& f) {
    // The range is stated only here; the constructor stores any cost unchecked.
    f.Field("Cost", &VkUnlockData::_cost, {0, 1000000});
    f.Field("UnlockType", &VkUnlockData::_unlockType);
  }

 private:
  int _cost = 0;
  E_UnlockType _unlockType = E_UnlockType::Costume;
};
