/*
 * Parses JSON text in one forward pass by recursive descent, building the tree as it goes. The
 * methods of the reader share one cursor: gaps are skipped between tokens, the first character of
 * a value picks its parser, and lists and objects come back for their items one level deeper. A
 * failure is a plain false passed straight up, with the cursor left where it stopped, so a reader
 * serves for a single text. The tree grows in a local value, and the caller's output changes only
 * on success.
 */
#include "JsonReader.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace {
using Json = nlohmann::json;

bool Digit(char c) { return c >= '0' && c <= '9'; }

// Takes both letter cases; -1 marks a character that is no hex digit, which Hex4 turns into its
// own failure.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Each byte after the first carries six bits: 0x20AC becomes E2 82 AC. Surrogates are not refused
// here; Escape has joined or rejected them before the call.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The length of the well-formed UTF-8 sequence at p (shortest form, no surrogates, at most U+10FFFF), or 0.
size_t Utf8Length(const char* p, const char* end) {
  // A read past the end gives 0, which lies in no range tested below, so a sequence cut short
  // fails without a length check of its own.
  auto byte = [&](size_t i) { return p + i < end ? static_cast<unsigned char>(p[i]) : 0u; };
  auto in = [](unsigned b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; };
  unsigned b0 = byte(0);
  // C0 and C1 are left out: they could only start a two-byte form of a character that fits in one
  // byte.
  if (in(b0, 0xC2, 0xDF)) return in(byte(1), 0x80, 0xBF) ? 2 : 0;
  if (in(b0, 0xE0, 0xEF)) {
    // After E0 a second byte under A0 would be an overlong form, and after ED one above 9F would
    // encode a surrogate.
    unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80, hi = b0 == 0xED ? 0x9F : 0xBF;
    return in(byte(1), lo, hi) && in(byte(2), 0x80, 0xBF) ? 3 : 0;
  }
  if (in(b0, 0xF0, 0xF4)) {
    // After F0 a second byte under 90 would be an overlong form, and after F4 one above 8F would
    // pass U+10FFFF.
    unsigned lo = b0 == 0xF0 ? 0x90 : 0x80, hi = b0 == 0xF4 ? 0x8F : 0xBF;
    return in(byte(1), lo, hi) && in(byte(2), 0x80, 0xBF) && in(byte(3), 0x80, 0xBF) ? 4 : 0;
  }
  return 0;
}

class Reader {
 public:
  Reader(std::string_view pText, int pMaxDepth)
      : _p(pText.data()), _end(pText.data() + pText.size()), _maxDepth(pMaxDepth) {}

  // Text left after the value is a failure: "1 2" reads the 1, then stops short of the end.
  bool Whole(Json& out) { return Gap() && Value(out, 0) && Gap() && _p == _end; }

 private:
  // The view is not copied and need not end in a NUL, so each read through the cursor must be
  // checked against _end first. The text must outlive the reader.
  const char* _p;
  const char* _end;
  int _maxDepth;

  // Skips white space and comments; false for a comment left open, a lone slash or a NUL in a comment.
  bool Gap() {
    for (;;) {
      while (_p < _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t')) ++_p;
      if (_p == _end || *_p != '/') return true;
      if (_end - _p < 2) return false;
      if (_p[1] == '/') {
        // Stops on the line break without taking it; the next turn of the outer loop skips it as
        // white space. The end of the text also ends the comment.
        for (_p += 2; _p < _end && *_p != '\n' && *_p != '\r'; ++_p)
          if (*_p == '\0') return false;
      } else if (_p[1] == '*') {
        for (_p += 2;; ++_p) {
          if (_end - _p < 2 || *_p == '\0') return false;
          if (_p[0] == '*' && _p[1] == '/') break;
        }
        _p += 2;
      } else {
        return false;
      }
    }
  }

  // depth counts the lists and objects already open around this value.
  bool Value(Json& out, int depth) {
    if (_p == _end) return false;
    switch (*_p) {
      case '{':
        return Object(out, depth + 1);
      case '[':
        return List(out, depth + 1);
      case '"': {
        std::string s;
        if (!String(s)) return false;
        out = std::move(s);
        return true;
      }
      case 't':
        return Word("true", out, true);
      case 'f':
        return Word("false", out, false);
      case 'n':
        return Word("null", out, nullptr);
      default:
        return Number(out);
    }
  }

  template <typename T> bool Word(std::string_view word, Json& out, T value) {
    // What follows the word is not looked at: "truex" passes here and fails in the caller, which
    // finds neither a comma, a bracket nor the end.
    if (static_cast<size_t>(_end - _p) < word.size() || std::string_view(_p, word.size()) != word) return false;
    _p += word.size();
    out = value;
    return true;
  }

  // Past white space, then past the closing bracket (1), or past a comma when pComma (0); -1 for neither.
  int Next(char pClose, bool pComma) {
    // The first call for a container passes no comma, which allows an empty one. After a comma the
    // closing bracket is not looked for, so in "[1,]" the bracket is handed on as a value and
    // fails.
    if (!Gap() || _p == _end) return -1;
    if (*_p == pClose) {
      ++_p;
      return 1;
    }
    if (!pComma) return 0;
    if (*_p++ != ',') return -1;
    return Gap() ? 0 : -1;
  }

  bool Object(Json& out, int depth) {
    // The outermost container has depth 1: with a limit of 1, "[1]" is read and "[[1]]" is
    // refused. This also bounds the recursion.
    if (depth > _maxDepth) return false;
    ++_p;
    out = Json::object();
    auto& members = out.get_ref<Json::object_t&>();
    std::string key;
    for (int next = Next('}', false); next != 1; next = Next('}', true)) {
      // String appends to what it is given, so the reused buffer must be emptied for each name.
      key.clear();
      if (next < 0 || _p == _end || *_p != '"' || !String(key) || !Gap() || _p == _end || *_p != ':') return false;
      ++_p;
      if (!Gap()) return false;
      Json& slot = members[key];
      slot = Json();  // a name given twice keeps its last value
      if (!Value(slot, depth)) return false;
    }
    return true;
  }

  bool List(Json& out, int depth) {
    if (depth > _maxDepth) return false;
    ++_p;
    out = Json::array();
    auto& items = out.get_ref<Json::array_t&>();
    for (int next = Next(']', false); next != 1; next = Next(']', true)) {
      if (next < 0) return false;
      // The item is parsed in place. The list does not grow again until Value returns, so the
      // reference to its last element holds.
      items.emplace_back();
      if (!Value(items.back(), depth)) return false;
    }
    return true;
  }

  // Entered on the opening quote and left just past the closing one. Plain stretches are appended
  // whole, from run to the next escape or quote.
  bool String(std::string& out) {
    const char* run = ++_p;
    while (_p < _end) {
      // Unsigned, so that bytes from 0x80 up do not turn negative and pass for control characters
      // below.
      auto c = static_cast<unsigned char>(*_p);
      if (c == '"') {
        out.append(run, _p);
        ++_p;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        out.append(run, _p);
        if (!Escape(out)) return false;
        run = _p;
      } else if (c >= 0x80) {
        size_t n = Utf8Length(_p, _end);
        if (n == 0) return false;
        _p += n;
      } else {
        ++_p;
      }
    }
    return false;
  }

  // Reads exactly four digits, or gives -1: "00e9" gives 14 * 16 + 9 = 233.
  int Hex4() {
    if (_end - _p < 4) return -1;
    int v = 0;
    for (int i = 0; i < 4; ++i) {
      int h = HexValue(*_p++);
      if (h < 0) return -1;
      v = v * 16 + h;
    }
    return v;
  }

  // Entered on the backslash and left past the whole escape, where String starts its next run.
  bool Escape(std::string& out) {
    if (++_p == _end) return false;
    switch (*_p++) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case '/': out += '/'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': break;
      default: return false;
    }
    int cp = Hex4();
    // A low surrogate may only come second in a pair, so one met here is refused.
    if (cp < 0 || (cp >= 0xDC00 && cp <= 0xDFFF)) return false;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (_end - _p < 2 || _p[0] != '\\' || _p[1] != 'u') return false;
      _p += 2;
      int low = Hex4();
      if (low < 0xDC00 || low > 0xDFFF) return false;
      // Each half gives ten bits: D83D and DE00 make 0x10000 + 0xF400 + 0x200 = 0x1F600. A failed
      // Hex4 is -1 and falls to the range check above.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(out, static_cast<uint32_t>(cp));
    return true;
  }

  bool Number(Json& out) {
    const char* start = _p;
    bool negative = *_p == '-';
    if (negative) ++_p;
    if (_p == _end || !Digit(*_p)) return false;
    // Nothing may follow a leading zero but a fraction or exponent: "012" stops after the 0, and
    // the caller fails on the 1.
    if (*_p++ != '0')
      while (_p < _end && Digit(*_p)) ++_p;
    bool integral = true;
    if (_p < _end && *_p == '.') {
      integral = false;
      if (++_p == _end || !Digit(*_p)) return false;
      while (_p < _end && Digit(*_p)) ++_p;
    }
    if (_p < _end && (*_p == 'e' || *_p == 'E')) {
      integral = false;
      if (++_p < _end && (*_p == '+' || *_p == '-')) ++_p;
      if (_p == _end || !Digit(*_p)) return false;
      while (_p < _end && Digit(*_p)) ++_p;
    }
    // Integers too large for 64 bits are read as floating point, as the full parser does.
    if (integral && negative) {
      // Negative integers are stored signed and the others unsigned, so the kind of number in the
      // tree depends on the sign.
      int64_t v = 0;
      if (auto r = std::from_chars(start, _p, v); r.ec == std::errc() && r.ptr == _p) {
        out = v;
        return true;
      }
    } else if (integral) {
      uint64_t v = 0;
      if (auto r = std::from_chars(start, _p, v); r.ec == std::errc() && r.ptr == _p) {
        out = v;
        return true;
      }
    }
    double d = 0;
    auto r = std::from_chars(start, _p, d);
    // A value beyond the range of a double, such as 1e400, fails rather than becoming infinity.
    if (r.ec != std::errc() || r.ptr != _p) return false;
    out = d;
    return true;
  }
};
}  // namespace

bool JsonReader::Read(std::string_view pText, nlohmann::json& opOut, int pMaxDepth) {
  Json value;
  if (!Reader(pText, pMaxDepth).Whole(value)) return false;
  opOut = std::move(value);
  return true;
}
