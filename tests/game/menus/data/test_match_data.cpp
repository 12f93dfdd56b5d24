#include <gtest/gtest.h>

#include "../../versus/VersusFixture.h"
#include "TempContent.h"
#include "game/menus/data/VkClashdomeData.h"
#include "game/menus/data/VkCupData.h"

using MatchDataTest = VersusTest;

TEST_F(MatchDataTest, AClashdomeOutOfRangeIsMendedWithOneWarningEach) {
  vktest::TempContent content;
  content.Write("data/modes/a.json", R"({"type": "VkMultiplayerData"})");
  content.Write("data/clashdomes/c.json", R"({"type": "VkClashdomeData", "FirstGameModeToLaunch": 1,
      "GameModes": ["data/modes/a.json"], "NbModifiersOdds": [2, -1, 1]})");
  LogCapture log;
  auto c = Resources::LoadData<VkClashdomeData>("data/clashdomes/c.json");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->FirstGameModeToLaunch, -1);
  EXPECT_EQ(c->NbModifiersOdds, (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(MatchDataTest, ACupRoundPastTheEndReadsTheLastRecord) {
  VkCupData cup;
  EXPECT_EQ(cup.GetData(0).GameMode, nullptr);
  auto a = Mode("a"), b = Mode("b");
  cup.MutableRounds() = {{a, {}}, {b, {E_Modifier::Jetpack}}};
  EXPECT_EQ(cup.NbRounds(), 2);
  EXPECT_EQ(cup.GetData(0).GameMode, a);
  EXPECT_EQ(cup.GetData(1).Modifiers, (std::vector<E_Modifier>{E_Modifier::Jetpack}));
  EXPECT_EQ(cup.GetData(5).GameMode, b);
  EXPECT_EQ(cup.GetData(-1).GameMode, a);
}
