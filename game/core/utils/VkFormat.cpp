/*
 * Expands a format string in one pass from left to right. FormatArgs copies plain characters,
 * folds doubled braces into single ones and reads the index in a placeholder. A number with a
 * pattern goes to FormatNumber, other values go to Plain. A placeholder that can't be read is
 * copied through as text instead of being reported.
 */
#include "game/core/utils/VkFormat.h"

#include <cmath>
#include <cstdio>

namespace {

// Formats a number after a pattern of zeros: "00" (two digits at least), "0.00" (two decimals).
std::string FormatNumber(const VkFormat::Arg& pArg, std::string_view pPattern) {
  size_t dot = pPattern.find('.');
  std::string_view intPart = pPattern.substr(0, dot);
  int minDigits = 0;
  for (char c : intPart) minDigits += c == '0';
  int decimals = 0;
  if (dot != std::string_view::npos)
    for (char c : pPattern.substr(dot + 1)) decimals += c == '0';
  char buf[64];
  if (pArg.kind == VkFormat::Arg::Kind::Integer && decimals == 0) {
    long long v = pArg.integer;
    // Negating in unsigned arithmetic gives the right magnitude even for the smallest 64-bit
    // value, where negating v itself would overflow.
    unsigned long long mag = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    std::string digits = std::to_string(mag);
    // The width counts digits without the sign: -5 after "00" becomes "-05".
    if (static_cast<int>(digits.size()) < minDigits)
      digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
    return (v < 0 ? "-" : "") + digits;
  }
  // An integer lands here when the pattern has decimals: 3 after "0.0" becomes "3.0".
  double v = pArg.kind == VkFormat::Arg::Kind::Integer ? static_cast<double>(pArg.integer) : pArg.real;
  // Infinity and NaN have no digits to pad, so the pattern is ignored.
  if (!std::isfinite(v)) {
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
  }
  bool negative = v < 0;
  // Sized first: a large number or many decimals need more than the buffer.
  std::string s(static_cast<size_t>(std::snprintf(nullptr, 0, "%.*f", decimals, std::fabs(v))), '\0');
  // The extra byte is for the terminating null, which falls on the string's own terminator.
  std::snprintf(s.data(), s.size() + 1, "%.*f", decimals, std::fabs(v));
  size_t intDigits = s.find('.');
  if (intDigits == std::string::npos) intDigits = s.size();
  if (static_cast<int>(intDigits) < minDigits) s.insert(0, static_cast<size_t>(minDigits) - intDigits, '0');
  // "0" before the point only when the pattern asks for a digit there.
  if (minDigits == 0 && s.rfind("0.", 0) == 0) s.erase(0, 1);
  // A negative value that rounds to zero loses its sign: -0.04 after "0.0" gives "0.0", not
  // "-0.0".
  bool allZero = s.find_first_not_of("0.") == std::string::npos;
  return (negative && !allZero ? "-" : "") + s;
}

std::string Plain(const VkFormat::Arg& pArg) {
  char buf[64];
  switch (pArg.kind) {
    case VkFormat::Arg::Kind::Integer: return std::to_string(pArg.integer);
    case VkFormat::Arg::Kind::Real: std::snprintf(buf, sizeof buf, "%g", pArg.real); return buf;
    case VkFormat::Arg::Kind::Text: return pArg.text;
  }
  return {};
}

}  // namespace

std::string VkFormat::FormatArgs(std::string_view pFormat, const std::vector<Arg>& pArgs) {
  std::string out;
  out.reserve(pFormat.size() + 16);
  for (size_t i = 0; i < pFormat.size(); ++i) {
    char c = pFormat[i];
    // Doubled braces are tested before placeholders, so "{{0}}" yields "{0}" and inserts no value.
    if (c == '{' && i + 1 < pFormat.size() && pFormat[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    if (c == '}' && i + 1 < pFormat.size() && pFormat[i + 1] == '}') {
      out += '}';
      ++i;
      continue;
    }
    if (c != '{') {
      out += c;
      continue;
    }
    size_t close = pFormat.find('}', i);
    if (close == std::string_view::npos) {
      out.append(pFormat.substr(i));
      break;
    }
    std::string_view inside = pFormat.substr(i + 1, close - i - 1);
    size_t colon = inside.find(':');
    std::string_view indexText = inside.substr(0, colon);
    size_t index = 0;
    // At most five digits are accepted, which keeps the index far from overflow; an empty index is
    // refused too.
    bool valid = !indexText.empty() && indexText.size() < 6;
    for (char d : indexText) {
      if (d < '0' || d > '9') {
        valid = false;
        break;
      }
      index = index * 10 + static_cast<size_t>(d - '0');
    }
    if (!valid || index >= pArgs.size()) {
      out.append(pFormat.substr(i, close - i + 1));
    } else if (colon != std::string_view::npos && pArgs[index].kind != Arg::Kind::Text) {
      // Text values never come here: a pattern given for one is ignored.
      out += FormatNumber(pArgs[index], inside.substr(colon + 1));
    } else {
      out += Plain(pArgs[index]);
    }
    // Stops on the closing brace; the loop's own increment then steps past it.
    i = close;
  }
  return out;
}
