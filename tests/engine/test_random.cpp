/*
 * Checks lists that hand out their items in random order, once per pass, and refill when the pass
 * runs out. Draws and Add change only the current pass, which ElementsLeft counts, while Count
 * gives the size of the full list. A refill of MnPlaylistedRandomList sets the last pick aside so
 * that it does not come twice in a row; the Utils number list refills with everything. Checks that
 * depend on the order loop over fixed seeds, which makes them repeatable and still covers many
 * orders.
 */
#include <algorithm>
#include <map>
#include <memory>

#include "Harness.h"
#include "engine/MnPlaylistedRandomEnum.h"
#include "engine/MnPlaylistedRandomList.h"
#include "engine/MnPlaylistedRandomNumber.h"
#include "engine/utils/MnPlaylistedRandomNumber.h"

using namespace MorvinEngine;

namespace {
enum class E_Lane { A, B, C, D };
}  // namespace
VK_ENUM_NAMES(E_Lane, {"A", E_Lane::A}, {"B", E_Lane::B}, {"C", E_Lane::C}, {"D", E_Lane::D})

namespace {
using Strings = std::vector<std::string>;
using List = MnPlaylistedRandomList<std::string>;

// Works on a copy, so the caller's vector keeps the order of the draws.
std::vector<int> Sorted(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  return v;
}
}  // namespace

TEST(PlaylistedRandom, PassesCoverEveryItemAndNeverRepeatAcrossARefill) {
  for (int size : {2, 3, 5}) {
    for (uint64_t seed = 1; seed <= 200; ++seed) {
      Random::Seed(seed);
      MnPlaylistedRandomNumber list(1, size);
      // -1 lies outside the range, so the first draw passes. The value carries over from pass to
      // pass, so the comparison also covers the first draw after a refill.
      int previous = -1;
      for (int pass = 0; pass < 4; ++pass) {
        std::vector<int> drawn;
        for (int i = 0; i < size; ++i) {
          int v = list.Next();
          ASSERT_NE(v, previous) << "seed " << seed << " size " << size;
          previous = v;
          drawn.push_back(v);
        }
        if (pass == 0) { EXPECT_EQ(Sorted(drawn), MnPlaylistedRandomNumber::Range(1, size)); }
      }
    }
  }
}

TEST(PlaylistedRandom, RefillSetsTheLastPickAsideThenPutsItLast) {
  for (uint64_t seed = 1; seed <= 50; ++seed) {
    Random::Seed(seed);
    List list(Strings{"a", "b"});
    std::string first = list.Next(), second = list.Next();
    EXPECT_EQ(list.Next(), first) << seed;  // second was set aside
    EXPECT_EQ(list.Next(), second) << seed;
  }
  // With a single item there is nothing else to draw, so the rule against repeats gives way.
  List one(Strings{"a"});
  for (int i = 0; i < 5; ++i) EXPECT_EQ(one.Next(), "a");
}

TEST(PlaylistedRandom, SpawnForcesADraw) {
  for (uint64_t seed = 1; seed <= 50; ++seed) {
    Random::Seed(seed);
    List list(Strings{"a", "b", "c"});
    EXPECT_EQ(list.Spawn("b"), "b");
    EXPECT_FALSE(list.Contains("b"));
    std::string x = list.Next(), y = list.Next();
    // The two draws may come in either order, so min and max sort them before the comparison.
    EXPECT_EQ(Strings({std::min(x, y), std::max(x, y)}), Strings({"a", "c"}));
    EXPECT_NE(list.Next(), y);  // the refill sets y aside
    // The refill holds three items again and one has been drawn. The set-aside y is back by now
    // and counts as one of the two.
    EXPECT_EQ(list.ElementsLeft(), 2);
  }
}

TEST(PlaylistedRandom, ListOperations) {
  List list(Strings{"a", "b", "c"});
  list.Add("d");
  list.AddIfDontContain("a");
  list.AddIfDontContain("e");
  // Three items plus "d" and "e" make five, as "a" was already there. Count stays at 3 because the
  // additions do not touch the full list.
  EXPECT_EQ(list.ElementsLeft(), 5);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetFromPlaylist(3), "d");
  // Unlike a draw, Remove takes the item out of the full list as well as the pass.
  list.Remove("b");
  EXPECT_EQ(list.FullListCopy(), (Strings{"a", "c"}));
  EXPECT_FALSE(list.Contains("b"));
  list.ResetPlaylist();  // the additions belong to the pass only
  EXPECT_EQ(list.ElementsLeft(), 2);
  EXPECT_TRUE(list.SameItem("a", "a"));
  EXPECT_FALSE(list.Contains("d"));
}

TEST(PlaylistedRandom, ResetPlaylistLetsTheLastPickComeFirst) {
  std::map<std::string, int> firstAfter;
  for (uint64_t seed = 1; seed <= 100; ++seed) {
    Random::Seed(seed);
    List list(Strings{"a", "b"});
    std::string last = list.Next();
    list.ResetPlaylist();
    firstAfter[list.Next() == last ? "same" : "other"]++;
  }
  // Both outcomes must turn up within 100 seeds. If the reset set the last pick aside, "same"
  // would stay at 0.
  EXPECT_GT(firstAfter["same"], 0);
  EXPECT_GT(firstAfter["other"], 0);
}

TEST(PlaylistedRandom, SubListDrawsFromTheSubList) {
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    Random::Seed(seed);
    List list(Strings{"a", "b", "c"});
    std::string v = list.Next(Strings{"c", "z"});
    EXPECT_TRUE(v == "c" || v == "z");
    // "z" is not in the play list, so drawing it takes nothing out and leaves 3, while "c" is
    // removed and leaves 2.
    EXPECT_EQ(list.ElementsLeft(), v == "c" ? 2 : 3);
  }
}

TEST(PlaylistedRandom, NextButDrawsOnlyAllowedItems) {
  for (uint64_t seed = 1; seed <= 100; ++seed) {
    Random::Seed(seed);
    MnPlaylistedRandomNumber list(0, 4);
    // Twelve draws from three allowed items run past the end of a pass, so the exclusion has to
    // hold across refills too.
    for (int i = 0; i < 12; ++i) {
      int v = list.NextBut({1, 3});
      ASSERT_TRUE(v == 0 || v == 2 || v == 4) << seed;
    }
  }
}

TEST(PlaylistedRandom, NextButWhenOnlyTheSetAsideItemIsAllowedRepeatsIt) {
  // [x, y], play list [x], y last: the refill sets y aside and x is excluded.
  LogCapture log;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    Random::Seed(seed);
    List list(Strings{"x", "y"});
    list.Spawn("y");
    EXPECT_EQ(list.NextBut({"x"}), "y");
    EXPECT_EQ(list.ElementsLeft(), 1);
    EXPECT_TRUE(list.Contains("x"));
  }
  // Repeating the only allowed item counts as a normal result, so nothing is logged.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(PlaylistedRandom, FailedPreconditionsEndWithTheDefaultValue) {
  LogCapture log;
  List empty;
  EXPECT_EQ(empty.Next(), "");
  EXPECT_EQ(empty.Reset(), "");
  EXPECT_EQ(empty.NextBut({"a"}), "");
  EXPECT_EQ(empty.Next(Strings{"a"}), "");
  List list(Strings{"a", "b"});
  EXPECT_EQ(list.Next(Strings{}), "");
  // The refused draw from an empty sub-list leaves the pass as it was.
  EXPECT_EQ(list.ElementsLeft(), 2);
  EXPECT_EQ(list.NextBut({"a", "b"}), "");  // every item excluded: ends, no endless refill
  EXPECT_EQ(list.NextBut({"a", "b"}), "");
  EXPECT_EQ(list.GetFromPlaylist(7), "");
  // A minimum above the maximum gives an empty range, and Next then returns int's default of 0.
  MnPlaylistedRandomNumber none(2, 1);
  EXPECT_EQ(none.Count(), 0);
  EXPECT_EQ(none.Next(), 0);
  // Nine calls above end with a default value; the check asks for at least eight warnings and
  // leaves the exact number open.
  EXPECT_GE(log.Count(LogLevel::Warning), 8);
}

TEST(PlaylistedRandom, NoDrawYetMeansNothingIsSetAside) {
  // A refill before any draw must not slip T's default value into the pass.
  MnPlaylistedRandomList<std::shared_ptr<int>> modes(std::vector{std::make_shared<int>(1), std::make_shared<int>(2)});
  // Reset refills and also draws, so it stands in for the first Next. A default shared_ptr is
  // null, which would show up here.
  for (int i = 0; i < 6; ++i) EXPECT_NE(i == 0 ? modes.Reset() : modes.Next(), nullptr);
  MnPlaylistedRandomNumber numbers(1, 3);
  numbers.Reset();
  EXPECT_FALSE(numbers.Contains(0));
  // Reset has drawn one of the three numbers.
  EXPECT_EQ(numbers.ElementsLeft(), 2);
}

TEST(PlaylistedRandom, EnumAndNumberFill) {
  MnPlaylistedRandomEnum<E_Lane> lanes;
  EXPECT_EQ(lanes.FullListCopy(), (std::vector{E_Lane::A, E_Lane::B, E_Lane::C, E_Lane::D}));
  EXPECT_EQ(MnPlaylistedRandomNumber(0, 3).FullListCopy(), (std::vector{0, 1, 2, 3}));
  // Counting up to and past INT32_MAX in an int would overflow, so the fill has to stop at the top
  // value itself.
  EXPECT_EQ(MnPlaylistedRandomNumber(INT32_MAX - 1, INT32_MAX).Count(), 2);  // no overflow at the top
}

TEST(PlaylistedRandom, UtilsNumberRefillsWithoutSettingAside) {
  bool repeated = false;
  for (uint64_t seed = 1; seed <= 100; ++seed) {
    Random::Seed(seed);
    Utils::MnPlaylistedRandomNumber n(0, 2);
    EXPECT_EQ(n.Count(), 3);
    // A braced list is evaluated from left to right, so pass holds the draws in their order.
    std::vector<int> pass = {n.Next(), n.Next(), n.Next()};
    EXPECT_EQ(Sorted(pass), (std::vector{0, 1, 2}));
    EXPECT_FALSE(n.Contains(pass[0]));
    // The fourth draw causes a refill. With nothing set aside it may equal the last draw of the
    // pass, and at least one of the 100 seeds has to show that.
    repeated |= n.Next() == pass[2];
    int v = n.Next({2});
    EXPECT_EQ(v, 2);
  }
  EXPECT_TRUE(repeated);
  LogCapture log;
  Utils::MnPlaylistedRandomNumber empty(3, 1);
  EXPECT_EQ(empty.Next(), 0);
  EXPECT_EQ(empty.Next(std::vector<int>{}), 0);
  // One warning for each of the two failed draws; building the list from an empty range logs none.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}
