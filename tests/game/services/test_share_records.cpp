/*
 * Checks the records that are shared as one line of JSON and read back from a network's reply.
 * Serialize writes namespaced keys with quoted values, ReplyOf reshapes that text into a reply
 * with plain keys and typed values, and Deserialize loads it into a fresh record. The remaining
 * tests cover the percentage arithmetic and replies that must be refused.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/services/VkShareRecords.h"

using MorvinEngine::Services::MnSocialData;

namespace {

// The reply a network gives for a posted text: its title, an id and the properties under "data",
// without their namespace.
MnSocialData ReplyOf(const std::string& pPosted) {
  // The posted text must parse as JSON here, so a title that was escaped wrongly fails before any
  // comparison.
  MnSocialData posted = MnSocialData::parse(pPosted);
  MnSocialData reply = {{"id", "17"}, {"title", posted.at("og:title")}, {"data", MnSocialData::object()}};
  std::string prefix = VkShareRecord::SocialNamespace + ":";
  for (auto& [key, value] : posted.items()) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. It skips "og:title", while "vkarena:veskies" goes on as "veskies".
    if (key.rfind(prefix, 0) != 0) continue;
    std::string word = key.substr(prefix.size());
    const std::string text = value.get<std::string>();
    // Posted values are strings but the reply carries real types: "True" becomes true and "2"
    // becomes 2.
    if (text == "True" || text == "False") reply["data"][word] = text == "True";
    else reply["data"][word] = std::stoll(text);
  }
  return reply;
}

// Quotes, markup, backslashes, control characters and non-ASCII text, all of which must come back
// unchanged.
const char* kHostileTitles[] = {
    "Vesky",
    R"(He said "guilty")",
    "<script>alert('x')</script> & co",
    "Vesky \\ back\\slash\nnew line\ttab",
    "Vésky l'accusé — 有罪 🐱",
};

}  // namespace

TEST(ShareRecords, AccusedWritesItsLineAndReadsItBack) {
  EXPECT_EQ(VkAccused("Vesky", true).Serialize(), R"({ "og:title":"Vesky","vkarena:vesky":"True" })");
  EXPECT_EQ(VkAccused("Vesky", false).Serialize(), R"({ "og:title":"Vesky","vkarena:vesky":"False" })");
  for (const char* title : kHostileTitles) {
    SCOPED_TRACE(title);
    for (bool verdict : {true, false}) {
      std::string line = VkAccused(title, verdict).Serialize();
      EXPECT_EQ(line.find('\n'), std::string::npos) << "one line";
      // The title must still compare equal below, so the character has to be escaped in a way that
      // parsing undoes, not dropped.
      EXPECT_EQ(line.find('<'), std::string::npos) << "no markup left";
      VkAccused back;
      ASSERT_TRUE(back.Deserialize(ReplyOf(line)));
      EXPECT_EQ(back.Title(), title);
      EXPECT_EQ(back.Id(), "17");
      EXPECT_EQ(back.IsVesky(), verdict);
    }
  }
}

TEST(ShareRecords, WorldTallyWritesItsCountsAndReadsThemBack) {
  VkWorldAccused tally("Vesky");
  tally.SetVeskies(2);
  tally.SetInnocents(1);
  EXPECT_EQ(tally.Serialize(), R"({ "og:title":"Vesky","vkarena:veskies":"2","vkarena:innocents":"1" })");
  for (const char* title : kHostileTitles) {
    VkWorldAccused hostile(title);
    // The largest count an int holds must be accepted; the refusal test below goes past it.
    hostile.SetVeskies(std::numeric_limits<int>::max());
    hostile.SetInnocents(7);
    VkWorldAccused back;
    ASSERT_TRUE(back.Deserialize(ReplyOf(hostile.Serialize()))) << title;
    EXPECT_EQ(back.Title(), title);
    EXPECT_EQ(back.Veskies(), std::numeric_limits<int>::max());
    EXPECT_EQ(back.Innocents(), 7);
  }
}

// Each share is cut down on its own, so the two may not add up to 100: 2 and 1 give 66 and 33. An
// empty tally gives 0 for both instead of dividing by zero, and two maximum counts need a sum
// wider than int.
TEST(ShareRecords, PercentagesTruncateAndNeverOverflow) {
  struct Case {
    int veskies, innocents, pVeskies, pInnocents;
  } cases[] = {
      {0, 0, 0, 0},
      {1, 3, 25, 75},
      {2, 1, 66, 33},
      {1, 2, 33, 66},
      {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 50, 50},
      {std::numeric_limits<int>::max(), 0, 100, 0},
  };
  for (const Case& c : cases) {
    VkWorldAccused tally("t");
    tally.SetVeskies(c.veskies);
    tally.SetInnocents(c.innocents);
    EXPECT_EQ(tally.PercentageVeskies(), c.pVeskies) << c.veskies << "/" << c.innocents;
    EXPECT_EQ(tally.PercentageInnocents(), c.pInnocents) << c.veskies << "/" << c.innocents;
    // The cast comes before the addition, so the expected total is also computed in 64 bits.
    EXPECT_EQ(tally.Total(), static_cast<int64_t>(c.veskies) + c.innocents);
  }
}

// A reply without "data" or with a missing, mistyped or out-of-range value is refused and leaves
// the record's values as they were; the title and id are still taken.
TEST(ShareRecords, IncompleteRepliesAreRefusedWithoutChangingTheValues) {
  const char* accused[] = {
      R"({"id": "9", "title": "new"})",
      R"({"id": "9", "title": "new", "data": {}})",
      R"({"id": "9", "title": "new", "data": {"vesky": "yes"}})",
      R"({"id": "9", "title": "new", "data": 3})",
  };
  for (const char* reply : accused) {
    // Starts as true, so a refused reply that reset the verdict to false would show.
    VkAccused a("old", true);
    EXPECT_FALSE(a.Deserialize(MnSocialData::parse(reply))) << reply;
    EXPECT_TRUE(a.IsVesky()) << reply;
    EXPECT_EQ(a.Title(), "new") << reply;
    EXPECT_EQ(a.Id(), "9") << reply;
  }
  // In the second case veskies is valid and innocents is missing, so storing values one by one
  // would leave 3 behind. Narrowed to int, 4294967297 would pass as 1, and 1.5 would also be cut
  // to 1.
  const char* world[] = {
      R"({"title": "new"})",
      R"({"title": "new", "data": {"veskies": 3}})",
      R"({"title": "new", "data": {"veskies": 3, "innocents": "4"}})",
      R"({"title": "new", "data": {"veskies": 3, "innocents": 1.5}})",
      R"({"title": "new", "data": {"veskies": 4294967297, "innocents": 1}})",
      R"({"title": "new", "data": {"veskies": -1, "innocents": 1}})",
      R"({"title": "new", "data": {"veskies": 18446744073709551615, "innocents": 1}})",
  };
  for (const char* reply : world) {
    VkWorldAccused w("old");
    // Neither 5 nor 6 is a count in the replies, so a value taken from one cannot go unnoticed.
    w.SetVeskies(5);
    w.SetInnocents(6);
    EXPECT_FALSE(w.Deserialize(MnSocialData::parse(reply))) << reply;
    EXPECT_EQ(w.Veskies(), 5) << reply;
    EXPECT_EQ(w.Innocents(), 6) << reply;
    EXPECT_EQ(w.Title(), "new") << reply;
  }
}
