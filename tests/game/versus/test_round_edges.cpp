#include <gtest/gtest.h>

#include <set>

#include "RoundFixture.h"
#include "game/bots/VkBot.h"

namespace {

using vktest::RoundFixture;

TEST(RoundGold, TheOutroGetsTheWholeGoldPlusOne) {
  struct Case {
    float accrued;
    int given;
  };
  for (Case c : {Case{0, 1}, Case{0.99f, 1}, Case{7.9f, 8}, Case{25.5f, 26}})
    EXPECT_EQ(VkMultiPlayerLogic::GoldToGive(c.accrued), c.given) << c.accrued;
}

// From the second round the song starts at one of its entry points, the last one included; an
// arena without any plays it from the start.
TEST(RoundSong, LaterRoundsDrawEveryEntryPointAndNoneStartsTheSong) {
  Harness h;
  EXPECT_EQ(VkMultiPlayerLogic::DrawSongEntryPoint({}), 0);
  EXPECT_EQ(VkMultiPlayerLogic::DrawSongEntryPoint({12.5f}), 12.5f);
  std::set<float> drawn;
  for (int i = 0; i < 200; ++i) drawn.insert(VkMultiPlayerLogic::DrawSongEntryPoint({0, 12.5f, 30}));
  EXPECT_EQ(drawn, (std::set<float>{0, 12.5f, 30}));
}

struct RoundEdgeTest : RoundFixture {};

// A difficulty read back out of range plays the default one, with a single warning.
TEST_F(RoundEdgeTest, AnUnknownBotsDifficultyPlaysTheDefaultWithOneWarning) {
  LogCapture log;
  PlayToGo(4, {}, [](VkMultiPlayerOptions& o) { o.BotsDifficulty = static_cast<E_BotsDifficulty>(7); });
  VkMultiPlayerLogic* logic = Logic();
  ASSERT_EQ(logic->Bots().size(), 4u);
  const VkBotData* easy = logic->_botsData.at(static_cast<size_t>(E_BotsDifficulty::Easy)).get();
  for (VkBot* bot : logic->Bots()) EXPECT_EQ(&bot->BotData(), easy);
  int warnings = 0;
  for (const auto& m : log.messages)
    warnings += m.level == LogLevel::Warning && m.text.find("bot data") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(logic->BotData(E_BotsDifficulty::Hard).get(), logic->_botsData[2].get());
}

}  // namespace
