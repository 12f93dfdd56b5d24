#pragma once
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/GameObject.h"

// pComponent as a T, or null: the answer of dynamic_cast, remembered per concrete type, for walks that
// ask it of every component each frame (a failed dynamic_cast compares type names along the hierarchy).
template <typename T> T* ComponentAs(Component* pComponent) {
  static_assert(std::is_base_of_v<Component, T> && !std::is_const_v<T>);
  if (!pComponent) return nullptr;
  thread_local std::unordered_map<const std::type_info*, bool> known;
  auto [at, added] = known.try_emplace(&typeid(*pComponent), false);
  if (added) at->second = dynamic_cast<T*>(pComponent) != nullptr;
  return at->second ? static_cast<T*>(pComponent) : nullptr;
}

template <typename T> const T* ComponentAs(const Component* pComponent) {
  return ComponentAs<T>(const_cast<Component*>(pComponent));
}
