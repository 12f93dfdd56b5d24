/*
 * Loads small clashdome and cup files and checks that faulty values are mended or reported while
 * the data stays usable. Most tests write their JSON into temporary content, start capturing the
 * log, then load through Resources, so the messages they check come from that load. Mode files are
 * written as well because the clashdomes and cups refer to them by path. The round lookup test
 * builds its cup in memory instead and needs no files.
 */
#include <gtest/gtest.h>

#include "../../versus/VersusFixture.h"
#include "TempContent.h"
#include "game/menus/data/VkClashdomeData.h"
#include "game/menus/data/VkCupData.h"
#include "game/versus/VkPreset.h"

using MatchDataTest = VersusTest;

TEST_F(MatchDataTest, AClashdomeOutOfRangeIsMendedAndReportedOnceEach) {
  vktest::TempContent content;
  content.Write("data/modes/a.json", R"({"type": "VkMultiplayerData"})");
  // With one game mode the only valid index is 0, so 1 is just past the end.
  content.Write("data/clashdomes/c.json", R"({"type": "VkClashdomeData", "FirstGameModeToLaunch": 1,
      "GameModes": ["data/modes/a.json"], "NbModifiersOdds": [2, -1, 1]})");
  LogCapture log;
  auto c = Resources::LoadData<VkClashdomeData>("data/clashdomes/c.json");
  ASSERT_TRUE(c);
  // The bad index becomes -1 rather than being clamped to 0.
  EXPECT_EQ(c->FirstGameModeToLaunch, -1);
  // Only the negative entry changes; its neighbours keep their values and places, which matters
  // because the position stands for a modifier count.
  EXPECT_EQ(c->NbModifiersOdds, (std::vector<int>{2, 0, 1}));
  // the negative odd is a content fault, the mode index a mended warning
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(MatchDataTest, ACupRoundPastTheEndReadsTheLastRecord) {
  VkCupData cup;
  // A cup without rounds still answers, with a null mode.
  EXPECT_EQ(cup.GetData(0).GameMode, nullptr);
  auto a = Mode("a"), b = Mode("b");
  cup.MutableRounds() = {{a, {}}, {b, {E_Modifier::Jetpack}}};
  EXPECT_EQ(cup.NbRounds(), 2);
  EXPECT_EQ(cup.GetData(0).GameMode, a);
  EXPECT_EQ(cup.GetData(1).Modifiers, (std::vector<E_Modifier>{E_Modifier::Jetpack}));
  // Indices are clamped at both ends: with two rounds, 5 reads round 1 and -1 reads round 0.
  EXPECT_EQ(cup.GetData(5).GameMode, b);
  EXPECT_EQ(cup.GetData(-1).GameMode, a);
}

// Odds that are all 0 are warned of at load and give presets without modifiers.
TEST_F(MatchDataTest, AClashdomeWhoseOddsAreAllZeroStillDrawsPresets) {
  vktest::TempContent content;
  content.Write("data/modes/a.json", R"({"type": "VkMultiplayerData", "Modifiers": ["SpeedUp", "Jetpack"]})");
  content.Write("data/clashdomes/c.json", R"({"type": "VkClashdomeData", "GameModes": ["data/modes/a.json"],
      "AvailableModifier": ["SpeedUp", "Jetpack"], "NbModifiersOdds": [0, 0, 0]})");
  LogCapture log;
  auto c = Resources::LoadData<VkClashdomeData>("data/clashdomes/c.json");
  ASSERT_TRUE(c);
  EXPECT_TRUE(log.Contains("every modifier-count odd is 0"));
  std::array<int, VkModifierFactory::NB_MODIFIERS> weights;
  // Equal, non-zero weights leave both modifiers open to the draw, so the empty result below comes
  // from the odds alone.
  weights.fill(1);
  VkPreset preset = VkPreset::CreatePreset(*c, c->GameModes[0], weights);
  EXPECT_EQ(preset.GameMode(), c->GameModes[0]);
  EXPECT_TRUE(preset.Modifiers().empty());
}

// A cup without a save key keeps its medals under its file name.
TEST_F(MatchDataTest, ACupWithoutASaveKeyIsKeyedByItsFileName) {
  vktest::TempContent content;
  content.Write("data/modes/a.json", R"({"type": "VkMultiplayerData"})");
  content.Write("data/cups/golden.json", R"({"type": "VkCupData", "Rounds": [{"GameMode": "data/modes/a.json"}]})");
  LogCapture log;
  auto cup = Resources::LoadData<VkCupData>("data/cups/golden.json");
  ASSERT_TRUE(cup);
  // The key is the file name without folder or extension, followed by 2 for Hard.
  EXPECT_EQ(cup->MedalKey(E_BotsDifficulty::Hard), "golden2");
  EXPECT_TRUE(log.Contains("no save key"));
}

// A cup round may not switch on modifiers that no draw or preset of the game ever puts together.
TEST_F(MatchDataTest, ACupRoundWithModifiersKeptApartIsAContentFault) {
  vktest::TempContent content;
  content.Write("data/modes/a.json", R"({"type": "VkMultiplayerData"})");
  content.Write("data/cups/mixed.json", R"({"type": "VkCupData", "SaveKey": "MIX", "Rounds": [
    {"GameMode": "data/modes/a.json", "Modifiers": ["Jetpack", "LowGravity", "SpeedUp"]},
    {"GameMode": "data/modes/a.json", "Modifiers": ["Jetpack", "Trampoline", "ShortRange"]},
    {"GameMode": "data/modes/a.json", "Modifiers": ["FastBullet", "SpeedUp"]}]})");
  LogCapture log;
  // The load still succeeds: clashing modifiers are reported in the log and do not reject the cup.
  ASSERT_TRUE(Resources::LoadData<VkCupData>("data/cups/mixed.json"));
  // Three modifiers together are fine when no two of them clash, so round 0 must not be named.
  EXPECT_FALSE(log.Contains("Rounds[0]"));
  EXPECT_TRUE(log.Contains("Rounds[1].Modifiers]: Trampoline and ShortRange are never on in the same round"));
  EXPECT_TRUE(log.Contains("Rounds[2].Modifiers]: FastBullet and SpeedUp are never on in the same round"));
}
