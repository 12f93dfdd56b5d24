#pragma once
#include <vector>

#include "engine/MnPlaylistedRandomList.h"
#include "platform/core/Reflect.h"

namespace MorvinEngine {

// A playlisted draw over every value of an enumeration. The values are those listed for it
// with VK_ENUM_NAMES, once each.
template <typename T> class MnPlaylistedRandomEnum : public MnPlaylistedRandomList<T> {
  static_assert(std::is_enum_v<T>, "MnPlaylistedRandomEnum needs an enumeration");
  static_assert(EnumNames<T>::defined, "list the enumeration's values with VK_ENUM_NAMES");

 public:
  MnPlaylistedRandomEnum() : MnPlaylistedRandomList<T>(Values()) {}

 private:
  static std::vector<T> Values() {
    std::vector<T> values;
    for (auto& [name, value] : EnumNames<T>::List()) values.push_back(value);
    return values;
  }
};

}  // namespace MorvinEngine
