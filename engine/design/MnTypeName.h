#pragma once
#include <string>
#include <typeinfo>

namespace MorvinEngine {
// The namespace-qualified name of a type with dots, as "MorvinEngine.MnTaskManager".
std::string FullTypeName(const std::type_info& type);
template <typename T> std::string FullTypeName() { return FullTypeName(typeid(T)); }
}  // namespace MorvinEngine
