/*
 * Checks how patterns are drawn at three levels: one zone's visits, a difficulty set that moves
 * between zones, and the text and timing of single pattern records. The helpers build zones of
 * blank patterns and turn a drawn pointer back into its position, so draws can be compared as
 * plain numbers. The draw tests accept more than one order and check what must hold in each:
 * counts, spacing between repeats and zone alternation.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Harness.h"
#include "game/levels/VkPatternRecords.h"

namespace {

// Each slot gets its own object, since a pattern is later recognised by its address; 0 gives a
// zone with nothing to draw.
std::shared_ptr<VkZoneData> Zone(int pPatterns) {
  auto zone = std::make_shared<VkZoneData>();
  for (int i = 0; i < pPatterns; ++i) zone->_patterns.push_back(std::make_shared<VkArenaPatternData>());
  return zone;
}

// Compares pointers, not contents, because the blank patterns differ in nothing else. A pattern
// from outside the zone gives -1.
int IndexOf(const VkZoneData& pZone, const std::shared_ptr<VkArenaPatternData>& pPattern) {
  for (size_t i = 0; i < pZone._patterns.size(); ++i)
    if (pZone._patterns[i] == pPattern) return static_cast<int>(i);
  return -1;
}

// A visit plays between its two counts; a pattern memory keeps the last picks out, and one as
// large as the zone (or larger) forgets its oldest picks instead of leaving nothing to draw.
TEST(PatternRecords, AZoneVisitPlaysItsCountWithoutTheLastPatterns) {
  Harness h;
  struct Case {
    const char* name;
    int patterns, countMin, countMax, memory;
  };
  const Case cases[] = {
      {"two to four per visit", 5, 2, 4, 0},         {"a memory of one over two patterns alternates", 2, 6, 6, 1},
      {"a memory of two over three", 3, 9, 9, 2},    {"a memory as large as the zone", 2, 6, 6, 2},
      {"a memory larger than the zone", 3, 9, 9, 7}, {"a single pattern", 1, 3, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The values go in by position: zone, lowest count, highest count, memory.
    VkZoneSetData data{Zone(c.patterns), c.countMin, c.countMax, c.memory};
    VkZoneSet set(data, 3);
    EXPECT_EQ(set.Index(), 3);
    std::set<int> counts;
    // One visit shows one count, so many are needed for a range such as 2 to 4 to show both of its
    // ends, which the checks after the loop require.
    for (int visit = 0; visit < 40; ++visit) {
      set.Reset();
      counts.insert(set.Count());
      std::vector<int> picks;
      while (!set.IsDone()) {
        auto p = set.NextPattern();
        ASSERT_NE(p, nullptr);
        picks.push_back(IndexOf(*data._zone, p));
      }
      ASSERT_EQ(static_cast<int>(picks.size()), set.Count());
      // At least one pattern must stay drawable, so the memory is capped at one less than the
      // zone. Three patterns with memory 7 give min(7, 2) = 2, while a single pattern gives 0 and
      // may repeat freely.
      int window = std::min(c.memory, c.patterns - 1);
      for (size_t i = 0; i < picks.size(); ++i)
        for (size_t back = 1; back <= static_cast<size_t>(window) && back <= i; ++back)
          EXPECT_NE(picks[i], picks[i - back]) << "pick " << i << " repeats one of the last " << window;
    }
    // The set is sorted, so its first and last entries are the smallest and largest counts seen.
    EXPECT_EQ(*counts.begin(), c.countMin);
    EXPECT_EQ(*counts.rbegin(), c.countMax);
  }
}

// Zones follow one another as their visits end, none of the last ones again; a visit of no
// pattern is over at once and the next zone gives the pattern; empty sets give none.
TEST(PatternRecords, ADifficultySetMovesOnToAnotherZoneAsEachVisitEnds) {
  Harness h;
  VkDifficultySetData data;
  data._memorySize = 1;
  data._zones = {{Zone(2), 2, 2, 1}, {Zone(3), 1, 1, 0}};
  VkDifficultySet set(data);
  std::vector<int> zones;
  for (int i = 0; i < 12; ++i) {
    auto p = set.Next();
    ASSERT_NE(p, nullptr);
    zones.push_back(set.CurrentZone());
  }
  // Zone 0 plays two patterns a visit, zone 1 one, and they alternate.
  std::string runs;
  // Either zone may come first, so two strings are valid: starting in zone 0 gives 001 repeated,
  // starting in zone 1 gives 100 repeated.
  for (int z : zones) runs += std::to_string(z);
  EXPECT_TRUE(runs == "001001001001" || runs == "100100100100") << runs;

  VkDifficultySetData empties;
  empties._zones = {{Zone(0), 0, 0, 0}, {Zone(2), 1, 1, 0}};
  empties._memorySize = 1;
  VkDifficultySet withEmpty(empties);
  for (int i = 0; i < 6; ++i) {
    auto p = withEmpty.Next();
    if (withEmpty.CurrentZone() == 1) { EXPECT_NE(p, nullptr); }
  }
  // Without zones there is no current index, hence -1, and a draw returns null.
  VkDifficultySet none{VkDifficultySetData{}};
  EXPECT_EQ(none.CurrentZone(), -1);
  EXPECT_EQ(none.Next(), nullptr);
}

TEST(PatternRecords, APatternSetNamesItsPatternFlipAndWhatSpawns) {
  Harness h;
  struct Case {
    bool pattern, cats, judges, chickens;
    E_FlipType flip;
    std::string text;
  };
  const Case cases[] = {
      {true, true, false, true, E_FlipType::Force, "P3_Force | Cats | Chickens"},
      {true, false, false, false, E_FlipType::No, "P3_No"},
      {false, false, true, false, E_FlipType::Yes, "Judges"},
      {false, false, false, false, E_FlipType::Yes, ""},
  };
  // The root must be set before the load, whose path is relative.
  Resources::SetContentRoot(VK_CONTENT_DIR);
  auto pattern = Resources::Load<VkPatternData>("data/patterns/P3.json");
  for (const Case& c : cases) {
    VkPatternSetData set;
    // If the load returns null, a blank pattern still keeps the field set.
    if (c.pattern) set._pattern = pattern ? pattern : std::make_shared<VkPatternData>();
    if (c.cats) set._catPattern._pattern = std::make_shared<VkSpecialEnemyPatternData>();
    if (c.judges) set._judgePattern._pattern = std::make_shared<VkSpecialEnemyPatternData>();
    if (c.chickens) set._chickenPattern._pattern = std::make_shared<VkChickenPatternData>();
    // The flip shows only as a suffix to the pattern's name: the cases with Yes but no pattern
    // expect no flip text.
    set._flipY = c.flip;
    EXPECT_EQ(set.ToString(), c.text);
  }
  VkChickenData chicken{1.5f, E_ChickenType::LeftTwo, E_StartPosition::Right};
  // Shifting adds to the delay, 1.5 + 2 = 3.5, and keeps the chicken type.
  VkChickenData later = VkChickenData::Shift(chicken, 2);
  EXPECT_FLOAT_EQ(later.Delay, 3.5f);
  EXPECT_EQ(later.ChickenType, E_ChickenType::LeftTwo);
  EXPECT_TRUE(VkChickenDataComparer()(chicken, later));
}

}  // namespace
