/*
 * Turns a type's mangled name into a readable one and writes each namespace separator as a dot.
 */
#include "engine/design/MnTypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace MorvinEngine {
namespace {
std::string Demangled(const char* mangled) {
  int status = 0;
  // The demangler allocates its result with malloc, hence the free; if it fails, the mangled name
  // is used instead.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string s = status == 0 && name ? name.get() : mangled;
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == ':' && i + 1 < s.size() && s[i + 1] == ':') {
      out += '.';
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}
}  // namespace

std::string FullTypeName(const std::type_info& type) { return Demangled(type.name()); }
std::string FullTypeName(std::type_index type) { return Demangled(type.name()); }
}  // namespace MorvinEngine
