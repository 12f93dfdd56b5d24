/*
 * Checks versus mode data both built in memory and loaded through Resources from JSON. The
 * in-memory cases pin the default values and the lookup by name. The loading cases read the
 * shipped list first, then a deliberately bad one written through TempContent, where a LogCapture
 * counts the errors and warnings that the load reports.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

#include "TempContent.h"
#include "VersusFixture.h"
#include "engine/MnLocalizationData.h"

namespace {

using ModeDataTest = VersusTest;

}  // namespace

TEST_F(ModeDataTest, AModeAtItsDefaultsIsAPlayableRandomisableModeWithShotDistancesOfTen) {
  VkMultiplayerData mode;
  EXPECT_EQ(mode.MaxShotDistance(), 10);
  EXPECT_EQ(mode.MaxShotDistanceDuel(), 10);
  EXPECT_TRUE(mode.CanBeRandomized());
  EXPECT_FALSE(mode.IsRandom());
}

TEST_F(ModeDataTest, ContainsMatchesTheExactName) {
  // The lookup is case sensitive and compares whole names, so "bomb" and "Bom" both miss "Bomb".
  // An empty list or an empty name is a plain miss.
  std::vector<VkMultiplayerDataPtr> modes{Mode("Bomb"), Mode("rocket")};
  struct Case {
    std::vector<VkMultiplayerDataPtr> list;
    std::string name;
    bool found;
  } cases[] = {{modes, "Bomb", true}, {modes, "rocket", true}, {modes, "bomb", false},
               {modes, "Bom", false}, {{}, "Bomb", false},     {modes, "", false}};
  for (auto& c : cases) EXPECT_EQ(VkMultiplayerDataListExtension::Contains(c.list, c.name), c.found) << c.name;
}

TEST_F(ModeDataTest, TheShippedListHoldsTheRandomEntryAndThirteenNamedTranslatedModes) {
  auto list = Resources::LoadData<VkGameModeList>("data/modes/game_modes.json");
  ASSERT_TRUE(list);
  const auto& modes = list->GameModes();
  ASSERT_EQ(modes.size(), 14u);
  EXPECT_TRUE(modes[0]->IsRandom());
  EXPECT_FALSE(modes[0]->CanBeRandomized());
  std::set<std::string> names;
  for (const auto& m : modes) {
    names.insert(m->Name());
    EXPECT_TRUE(m->Icon()) << m->Name();
    for (const char* file : {"localization/english.json", "localization/french.json"}) {
      EXPECT_TRUE(HasKey(file, m->KeyName())) << file << " " << m->KeyName();
      EXPECT_TRUE(HasKey(file, m->KeyDescription())) << file << " " << m->KeyDescription();
    }
    // The random entry needs an icon and translations like the others, but modifiers, a positive
    // distance and the right to be randomised are asked only of the real modes.
    if (m->IsRandom()) continue;
    EXPECT_TRUE(m->CanBeRandomized()) << m->Name();
    EXPECT_FALSE(m->Modifiers().empty()) << m->Name();
    EXPECT_GT(m->MaxShotDistance(), 0) << m->Name();
  }
  // A set drops repeats, so 14 names from 14 entries means that no two modes share a name.
  EXPECT_EQ(names.size(), 14u);
  EXPECT_TRUE(names.contains("last_man_standing"));
}

TEST_F(ModeDataTest, UnusableContentTakesDefaultsWithOneReportEach) {
  vktest::TempContent content;
  content.Write("data/modes/broken.json",
                R"({"type": "VkMultiplayerData", "MaxShotDistance": -2, "MaxShotDistanceDuel": 0,
                    "Modifiers": ["Jetpack", "None", "Jetpack", "LowGravity"]})");
  content.Write("data/modes/list.json",
                R"({"type": "VkGameModeList", "GameModes": ["data/modes/broken.json", "data/modes/broken.json"]})");
  // Capturing has to begin before the load, because the counts at the end are of what loading
  // reports.
  LogCapture log;
  auto list = Resources::LoadData<VkGameModeList>("data/modes/list.json");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->GameModes().size(), 1u);
  const auto& mode = *list->GameModes()[0];
  // The JSON gives no name, so this one has to come from the file's own name.
  EXPECT_EQ(mode.Name(), "broken");
  EXPECT_EQ(mode.MaxShotDistance(), 10);
  EXPECT_EQ(mode.MaxShotDistanceDuel(), 10);
  EXPECT_EQ(mode.Modifiers(), (std::vector<E_Modifier>{E_Modifier::Jetpack, E_Modifier::LowGravity}));
  // the negative distance is a content fault; the zero one, two modifiers and the second list entry warnings
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning), 4);
}
