/*
 * Checks the random make-up of enemy waves, then the stars, saved scores and content errors of
 * level data. Draws come from bags in which each entry is used once per pass, so the tests compare
 * whole passes exactly, or check rules that hold for whatever is drawn. Feeding the generator sets
 * the bags, and has to come before patterns are asked for. The content tests write small JSON
 * files and look for the faulty field in the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "Harness.h"
#include "TempContent.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameSave.h"
#include "game/levels/VkWaveGenerator.h"

namespace {

using T = E_EnemyType;

// Builds the weight list, which is indexed by the enemy type's value. Types not named keep weight
// 0, and a type's value must be below 6 to fit.
std::vector<int> Weights(std::initializer_list<std::pair<T, int>> pWeights) {
  std::vector<int> w(6, 0);
  for (auto [type, weight] : pWeights) w[static_cast<size_t>(type)] = weight;
  return w;
}

int CountOf(const std::vector<VkEnemyData>& pPattern, T pType) {
  return static_cast<int>(
      std::count_if(pPattern.begin(), pPattern.end(), [&](auto& e) { return e.EnemyType == pType; }));
}

// The generator is new for each test, so no bag is left over from another one.
struct WaveGeneratorTest : ::testing::Test {
  Harness h;
  VkWaveGenerator generator;
};

}  // namespace

// Each pass of the size bag holds every entry once: {0, 3, 1} gives three patterns of 2 and
// one of 3 in every four, never 1.
TEST_F(WaveGeneratorTest, PatternSizesFollowTheirBagPassByPass) {
  // An entry's index is the pattern size less one, and its value is how often that size is in the
  // bag. The entries add up to 4, the length of a pass.
  generator.Feed(VkWaveData(10, Weights({{T::CqcSmall, 1}}), {0, 3, 1}));
  for (int pass = 0; pass < 20; ++pass) {
    std::multiset<size_t> sizes;
    // Order within a pass is random, so the sizes go into a multiset, which keeps only how often
    // each occurs. The four draws must stay in step with the bag: one extra draw before this loop
    // would mix two passes.
    for (int i = 0; i < 4; ++i) sizes.insert(generator.NextPattern().size());
    EXPECT_EQ(sizes, (std::multiset<size_t>{2, 2, 2, 3})) << "pass " << pass;
  }
}

// Whatever is drawn: the first enemy at 0 s on the left ground, the others on distinct slots of
// the table, at most one Special, at most two Shooters, never a Special with two Shooters.
TEST_F(WaveGeneratorTest, EveryPatternKeepsItsSlotAndTypeRules) {
  struct Case {
    const char* what;
    std::vector<int> weights;
    std::vector<int> sizes;
  };
  // Each size list but the third allows a single size, such as 5 for the first row, and leans on
  // the limited types. The generator is thus pushed to its limits in nearly all patterns.
  const Case cases[] = {
      {"specials and walkers", Weights({{T::Special, 3}, {T::CqcSmall, 1}}), {0, 0, 0, 0, 1}},
      {"shooters and walkers", Weights({{T::Shooter, 4}, {T::CqcLong, 1}}), {0, 0, 0, 0, 0, 1}},
      {"shooters and specials", Weights({{T::Shooter, 3}, {T::Special, 3}, {T::Vertical, 1}}), {0, 0, 1, 1}},
      {"every kind, twelve at most",
       Weights({{T::CqcSmall, 1}, {T::CqcLong, 1}, {T::Shooter, 1}, {T::Vertical, 1}, {T::Special, 1}}),
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    generator.Feed(VkWaveData(10, c.weights, c.sizes));
    for (int i = 0; i < 300; ++i) {
      std::vector<VkEnemyData> p = generator.NextPattern();
      // Stops the test here if the pattern is empty, because its first element is read next.
      ASSERT_FALSE(p.empty()) << c.what;
      EXPECT_EQ(p[0].Delay, 0) << c.what;
      EXPECT_EQ(p[0].StartPosition, E_StartPosition::Left) << c.what;
      EXPECT_FALSE(p[0].IsFlying) << c.what;
      // The first enemy's slot is entered beforehand, so another enemy at 0 s on the left ground
      // counts as a duplicate too. The insert below reports false for a slot already present.
      std::set<std::tuple<float, int, bool>> slots{{0.0f, 0, false}};
      for (size_t k = 1; k < p.size(); ++k)
        EXPECT_TRUE(slots.insert({p[k].Delay, static_cast<int>(p[k].StartPosition), p[k].IsFlying}).second)
            << c.what << ": a slot twice";
      int specials = CountOf(p, T::Special), shooters = CountOf(p, T::Shooter);
      EXPECT_LE(specials, 1) << c.what;
      EXPECT_LE(shooters, 2) << c.what;
      EXPECT_FALSE(specials == 1 && shooters == 2) << c.what;
      for (auto& e : p)
        EXPECT_NE(c.weights[static_cast<size_t>(e.EnemyType)], 0) << c.what << ": a type without weight";
    }
  }
}

// Once a pattern has excluded every weighted type it ends there, without a stray type.
TEST_F(WaveGeneratorTest, APatternStopsWhenEveryWeightedTypeIsExcluded) {
  LogCapture log;
  // Three enemies are asked for, but one Special rules out further ones and no other type has
  // weight, so the pattern ends at 1. In the second feed four are asked for and the limit of two
  // Shooters ends it at 2.
  generator.Feed(VkWaveData(10, Weights({{T::Special, 1}}), {0, 0, 1}));
  for (int i = 0; i < 5; ++i) {
    std::vector<VkEnemyData> p = generator.NextPattern();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].EnemyType, T::Special);
  }
  generator.Feed(VkWaveData(10, Weights({{T::Shooter, 1}}), {0, 0, 0, 1}));
  EXPECT_EQ(generator.NextPattern().size(), 2u);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// A new wave step forgets the bags of the last one; the slots run out only past 12 enemies.
TEST_F(WaveGeneratorTest, FeedingReplacesBothBags) {
  generator.Feed(VkWaveData(10, Weights({{T::CqcLong, 1}}), {1}));
  EXPECT_EQ(generator.NextPattern()[0].EnemyType, T::CqcLong);
  // The last index is 13, so 14 enemies are asked for, more than there are slots. The pattern must
  // still be complete, and the type weight of 2 means that its bag is refilled several times on
  // the way. A leftover CqcLong would lower the count.
  generator.Feed(VkWaveData(10, Weights({{T::Vertical, 2}}), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
  std::vector<VkEnemyData> p = generator.NextPattern();
  ASSERT_EQ(p.size(), 14u);
  EXPECT_EQ(CountOf(p, T::Vertical), 14);
}

// Here the index is the count itself, with no one added: {1, 0, 2} gives 0 once, 2 twice and never
// 1 in a pass of three. Before any feed the count is 0.
TEST(EnemyCountGenerator, DrawsEachCountByItsOdds) {
  Harness h;
  VkEnemyCountGenerator counts;
  EXPECT_EQ(counts.GetCount(), 0);
  counts.Feed(VkSpecialEnemyFood({1, 0, 2}));
  for (int pass = 0; pass < 10; ++pass) {
    std::multiset<int> drawn;
    for (int i = 0; i < 3; ++i) drawn.insert(counts.GetCount());
    EXPECT_EQ(drawn, (std::multiset<int>{0, 2, 2}));
  }
}

TEST(EnemyData, ShiftAndSortByDelay) {
  std::vector<VkEnemyData> list = {{2, false, E_StartPosition::Left, T::CqcSmall},
                                   VkEnemyData::Shift({0.5f, true, E_StartPosition::Right, T::Shooter}, 1),
                                   {0, false, E_StartPosition::Left, T::Vertical}};
  // The comparer sorts by rising delay. The shifted enemy has 0.5 + 1 = 1.5 s and lands between 0
  // and 2, with its other fields kept.
  std::sort(list.begin(), list.end(), VkEnemyDataComparer());
  EXPECT_EQ(list[0].EnemyType, T::Vertical);
  EXPECT_EQ(list[1].Delay, 1.5f);
  EXPECT_TRUE(list[1].IsFlying);
  EXPECT_EQ(list[2].Delay, 2);
}

// ---------------------------------------------------------------- level data and scores

TEST(LevelData, StarsFromTheScore) {
  VkEndlessLevelData level;
  // Without star values no score earns a star.
  EXPECT_EQ(level.GetStarsNumber(50), 0);
  level._starValues = {10, 20, 30};
  // A threshold counts as reached when the score equals it: 9 gives none and 10 gives one. Scores
  // beyond the last threshold stay at the full number.
  const std::pair<int, int> cases[] = {{0, 0}, {9, 0}, {10, 1}, {20, 2}, {29, 2}, {30, 3}, {1000, 3}};
  for (auto [score, stars] : cases) EXPECT_EQ(level.GetStarsNumber(score), stars) << score;
  EXPECT_EQ(level.StarCount(), 3);
}

TEST(LevelData, ScoresAndStarsAreKeptUnderTheNameKeyAndOnlyRaised) {
  Harness h;
  auto* save = GameObject::Create("Progress")->AddComponent<VkGameSave>();
  VkGameManager* gm = VkGameManager::Instance();
  // The total starts at 4 and grows only by what a level gains: 2 stars make 6, a later 1 changes
  // nothing, and going from 2 to 3 adds one, which makes 7.
  gm->SetNbStars(4);
  VkEndlessLevelData level;
  level._nameKey = "L1";
  VkArenaLevelScoreData record(level);
  EXPECT_EQ(record.Stars(), 0);
  EXPECT_EQ(record.HighScore(), 0);
  // True means a new record; an equal score is not one. The save keys are HS or SS followed by the
  // level's name key.
  EXPECT_TRUE(record.RecordHighScore(12));
  EXPECT_FALSE(record.RecordHighScore(12));
  EXPECT_FALSE(record.RecordHighScore(3));
  EXPECT_EQ(save->GetInt("HSL1", -1), 12);
  record.SetStars(2);
  EXPECT_EQ(save->GetInt("SSL1", -1), 2);
  EXPECT_EQ(gm->NbStars(), 6);
  record.SetStars(1);
  EXPECT_EQ(record.Stars(), 2);
  EXPECT_EQ(gm->NbStars(), 6);
  record.SetStars(3);
  EXPECT_EQ(record.Stars(), 3);
  EXPECT_EQ(gm->NbStars(), 7);
}

// Bad level content is a fault of its file and field, and loads without a crash.
TEST(LevelData, BadContentIsReportedWithItsField) {
  Harness h;
  vktest::TempContent content;
  // A valid template that the enemy type rows refer to, so that only the fault they describe is
  // left to report.
  content.Write("enemy.json", R"({"name": "E"})");
  struct Case {
    const char* what;
    const char* file;
    const char* text;
    const char* field;
  };
  // Each row breaks one rule and names the field that the log must mention. For lists the index
  // may be part of it, as in Enemies[7] for the null in eighth place.
  const Case cases[] = {
      {"no waves", "waves.json", R"({"type": "VkArenaWavesData", "Waves": []})", "Waves"},
      {"negative weight", "waves.json",
       R"({"type": "VkArenaWavesData", "Waves": [{"Difficulty": 3, "EnemiesWeights": [1, -2], "NbEnemiesOdds": [1]}]})",
       "EnemiesWeights"},
      {"no size", "waves.json",
       R"({"type": "VkArenaWavesData", "Waves": [{"Difficulty": 3, "EnemiesWeights": [1], "NbEnemiesOdds": [0]}]})",
       "NbEnemiesOdds"},
      {"cats in waves", "waves.json",
       R"({"type": "VkArenaWavesData", "Waves": [{"Difficulty": 3, "EnemiesWeights": [1, 0, 0, 0, 2], "NbEnemiesOdds": [1]}]})",
       "EnemiesWeights"},
      {"a missing template", "types.json",
       R"({"type": "VkEnemyTypes", "Enemies": ["enemy.json", "enemy.json", "enemy.json", "enemy.json",
          "enemy.json", "enemy.json", "enemy.json", null]})",
       "Enemies[7]"},
      {"too few templates", "types.json", R"({"type": "VkEnemyTypes", "Enemies": ["enemy.json"]})", "Enemies"},
      {"stars out of order", "level.json", R"({"type": "VkEndlessLevelData", "NameKey": "L", "StarValues": [5, 3]})",
       "StarValues"},
      {"no name", "level.json", R"({"type": "VkEndlessLevelData", "StarValues": [5]})", "NameKey"},
  };
  for (const Case& c : cases) {
    // Rows reuse file names, so loaded assets are dropped first; otherwise an earlier row's asset
    // could be returned without reading the new text.
    Resources::Clear();
    content.Write(c.file, c.text);
    // A new capture for each row, so that a message from an earlier one cannot satisfy the check.
    LogCapture log;
    LoadContext ctx;
    Resources::LoadDataAsset(c.file, &ctx);
    EXPECT_GE(ctx.errors, 1) << c.what;
    EXPECT_TRUE(log.Contains(std::string(c.file)) && log.Contains(c.field)) << c.what;
  }
}
