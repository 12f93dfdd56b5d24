#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/core/JsonReader.h"

namespace {
using Json = nlohmann::json;

// Same values of the same types all the way down (the library's == takes 1 and 1u and 1.0 as equal).
::testing::AssertionResult SameTree(const Json& a, const Json& b, const std::string& at = "") {
  if (a.type() != b.type())
    return ::testing::AssertionFailure() << "at '" << at << "': " << a.type_name() << " " << a.dump() << " vs "
                                         << b.type_name() << " " << b.dump();
  if (a.is_object()) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << "at '" << at << "': sizes differ";
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
      if (ia.key() != ib.key()) return ::testing::AssertionFailure() << "at '" << at << "': " << ia.key() << " vs " << ib.key();
      if (auto r = SameTree(*ia, *ib, at + "/" + ia.key()); !r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << "at '" << at << "': sizes differ";
    for (size_t i = 0; i < a.size(); ++i)
      if (auto r = SameTree(a[i], b[i], at + "/" + std::to_string(i)); !r) return r;
    return ::testing::AssertionSuccess();
  }
  if (a.dump() != b.dump())
    return ::testing::AssertionFailure() << "at '" << at << "': " << a.dump() << " vs " << b.dump();
  return ::testing::AssertionSuccess();
}

std::string Nest(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }
}  // namespace

// What the quick reader takes it reads as the full parser does; what the full parser refuses it leaves
// to it, and so do the few valid texts it does not handle itself.
TEST(JsonReader, TakesWhatTheFullParserTakesWithTheSameTree) {
  enum Expect { kSame, kRefusedByBoth, kLeftToTheParser };
  struct Case {
    std::string text;
    Expect expect;
  };
  const Case cases[] = {
      {R"({"a": [1, -2, 3.5, true, false, null, "x"], "b": {}, "c": []})", kSame},
      {" \t\r\n\"only a text\" \n", kSame},
      {"// a comment\n{\"a\": /* inside */ 1 // to the end\r, \"b\": 2}/* last */", kSame},
      {R"({"a": 1, "b": 2, "a": {"c": 3}})", kSame},  // a name given twice keeps the last
      {R"(["\"\\\/\b\f\n\r\t", "\u00e9\u20AC\ud83d\ude00", "\u0000", "é€😀"])", kSame},
      {R"([0, -0, 18446744073709551615, -9223372036854775808, 18446744073709551616, -9223372036854775809])", kSame},
      {R"([0.5, -0.0, 1e3, 1E-3, 2.5e+10, 0.1, 3.4028234663852886e38, 1.7976931348623157e308])", kSame},
      {"{\"a\": 1}", kSame},
      {Nest(5), kSame},  // at the limit given below
      {"", kRefusedByBoth},
      {"{\"a\": 1", kRefusedByBoth},
      {"{\"a\": 1,}", kRefusedByBoth},
      {"[1, 2,]", kRefusedByBoth},
      {"{\"a\" 1}", kRefusedByBoth},
      {"{a: 1}", kRefusedByBoth},
      {"[01]", kRefusedByBoth},
      {"[1.]", kRefusedByBoth},
      {"[.5]", kRefusedByBoth},
      {"[1e]", kRefusedByBoth},
      {"[-]", kRefusedByBoth},
      {"[+1]", kRefusedByBoth},
      {"[1e400]", kRefusedByBoth},
      {"[tru]", kRefusedByBoth},
      {"[truex]", kRefusedByBoth},
      {"[nul, 1]", kRefusedByBoth},
      {"{} {}", kRefusedByBoth},
      {"{} x", kRefusedByBoth},
      {"[\"tab\tinside\"]", kRefusedByBoth},
      {"[\"open", kRefusedByBoth},
      {R"(["\x"])", kRefusedByBoth},
      {R"(["\u12"])", kRefusedByBoth},
      {R"(["\ud83d"])", kRefusedByBoth},
      {R"(["\ud83dx"])", kRefusedByBoth},
      {R"(["\ude00"])", kRefusedByBoth},
      {R"(["\ud83d\u0041"])", kRefusedByBoth},
      {"[\"\xC3\"]", kRefusedByBoth},
      {"[\"\xC0\xAF\"]", kRefusedByBoth},
      {"[\"\xED\xA0\x80\"]", kRefusedByBoth},
      {"[\"\xF4\x90\x80\x80\"]", kRefusedByBoth},
      {"[\"\xE0\x80\xAF\"]", kRefusedByBoth},
      {"[\"\xFF\"]", kRefusedByBoth},
      {"{} /* open", kRefusedByBoth},
      {"{} /", kRefusedByBoth},
      {"/x {}", kRefusedByBoth},
      {"/*/ {}", kRefusedByBoth},
      {"\xEF\xBB\xBF{\"a\": 1}", kLeftToTheParser},  // a byte-order mark
      {"[1e-400]", kLeftToTheParser},                // too small for a double: read as 0 or a subnormal
      {Nest(6), kLeftToTheParser},                   // deeper than the limit given below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Json full;
    bool fullTakes = true;
    try {
      full = Json::parse(c.text, nullptr, true, true);
    } catch (const std::exception&) { fullTakes = false; }
    Json quick = "untouched";
    bool quickTakes = JsonReader::Read(c.text, quick, 5);
    EXPECT_EQ(fullTakes, c.expect != kRefusedByBoth);
    EXPECT_EQ(quickTakes, c.expect == kSame);
    if (quickTakes && fullTakes) {
      EXPECT_TRUE(SameTree(quick, full));
    }
    if (!quickTakes) {
      EXPECT_EQ(quick, "untouched");
    }
  }
}

// The game's own content reads the same both ways, and none of it needs the full parser.
TEST(JsonReader, EveryContentFileReadsAsTheFullParserReadsIt) {
  int files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(VK_CONTENT_DIR)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    SCOPED_TRACE(e.path().string());
    Json quick;
    ASSERT_TRUE(JsonReader::Read(text.str(), quick, 256));
    EXPECT_TRUE(SameTree(quick, Json::parse(text.str(), nullptr, true, true)));
    ++files;
  }
  EXPECT_GT(files, 100);
}
