#pragma once
// The one text formatter of the game: "{0}", "{1}" insert values; "{0:00}" pads a number with zeros
// to at least that many digits, "{0:0.0}" also fixes the decimals. "{{" and "}}" are braces.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class VkFormat {
 public:
  struct Arg {
    enum class Kind { Integer, Real, Text } kind = Kind::Text;
    int64_t integer = 0;
    double real = 0;
    std::string text;
  };

  template <typename... A> static std::string Format(std::string_view pFormat, const A&... pArgs) {
    std::vector<Arg> args;
    args.reserve(sizeof...(A));
    (args.push_back(MakeArg(pArgs)), ...);
    return FormatArgs(pFormat, args);
  }

  // A placeholder whose index has no value is kept as written.
  static std::string FormatArgs(std::string_view pFormat, const std::vector<Arg>& pArgs);

 private:
  template <typename T> static Arg MakeArg(const T& pValue) {
    Arg a;
    if constexpr (std::is_same_v<T, bool>) {
      a.text = pValue ? "True" : "False";
    } else if constexpr (std::is_enum_v<T>) {
      a.kind = Arg::Kind::Integer;
      a.integer = static_cast<int64_t>(pValue);
    } else if constexpr (std::is_integral_v<T>) {
      a.kind = Arg::Kind::Integer;
      a.integer = static_cast<int64_t>(pValue);
    } else if constexpr (std::is_floating_point_v<T>) {
      a.kind = Arg::Kind::Real;
      a.real = static_cast<double>(pValue);
    } else {
      a.text = std::string(pValue);
    }
    return a;
  }
};
