#pragma once
#include <string>
#include <typeindex>
#include <typeinfo>

namespace MorvinEngine {
// The namespace-qualified name of a type with dots, as "MorvinEngine.MnTaskManager".
std::string FullTypeName(const std::type_info& type);
std::string FullTypeName(std::type_index type);
template <typename T> std::string FullTypeName() { return FullTypeName(typeid(T)); }
}  // namespace MorvinEngine
