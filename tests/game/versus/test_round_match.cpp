#include <gtest/gtest.h>

#include "RoundFixture.h"

namespace {

using vktest::RoundFixture;

struct MatchCase {
  const char* name;
  bool championship;
  int nbVictories;
};
struct RoundMatchTest : RoundFixture, ::testing::WithParamInterface<MatchCase> {};

// Four bots play last man standing rounds, each in a freshly loaded arena started from the results,
// until the match is decided; then the match hands out its awards and goes back to the menu.
TEST_P(RoundMatchTest, FourBotsPlayRoundsUntilTheMatchIsDecided) {
  const MatchCase& c = GetParam();
  Slots(4);
  LaunchMatch(c.nbVictories, c.championship);
  int rounds = 0;
  const int menu = VkSettings::Instance()->MainMenu;
  while (SceneManager::GetActiveScene()->BuildIndex() != menu) {
    ASSERT_LT(rounds, 12) << "the match never ends";
    ASSERT_TRUE(PlayRound()) << "round " << rounds + 1 << " never reached its outro";
    VkMultiPlayerLogic* logic = Logic();
    ++rounds;
    EXPECT_EQ(VkMultiHelper::Rounds(), rounds);
    EXPECT_EQ(logic->NbPlayers(), 4);
    // Four deaths or three and a survivor, newest first.
    ASSERT_EQ(logic->Ranking().size(), 4u);
    if (logic->Winner() >= 0) { EXPECT_EQ(logic->Ranking().front().PlayerIndex, logic->Winner()); }
    for (size_t i = 1; i < logic->Ranking().size(); ++i)
      EXPECT_GE(logic->Ranking()[i - 1].TimeAlive, logic->Ranking()[i].TimeAlive);
    VkMultiOutroScreen* outro = logic->OutroScreen<VkMultiOutroScreen>();
    EXPECT_GE(outro->GoldToAdd(), 1);
    // Through the results: the next arena, or the menu once the match is decided.
    PassResults();
    ASSERT_TRUE(StepUntilNextScene(10));
  }
  int victories = 0, points = 0;
  for (int slot = 0; slot < 4; ++slot) {
    victories += VkMultiHelper::GetStats(slot).Victories;
    points += VkMultiHelper::GetStats(slot).Points;
  }
  if (c.championship) {
    EXPECT_EQ(rounds, c.nbVictories);
    EXPECT_GE(points, rounds * 6);  // at least 3 + 2 + 1 per round, more when fighters tie
  } else {
    EXPECT_GE(rounds, c.nbVictories);
    bool someoneWon = false;
    for (int slot = 0; slot < 4; ++slot) someoneWon |= VkMultiHelper::GetStats(slot).Victories >= c.nbVictories;
    EXPECT_TRUE(someoneWon);
    EXPECT_LE(victories, rounds);
  }
  EXPECT_TRUE(VkMultiHelper::IsMatchOver());
  EXPECT_GT(VkGameSave::Instance()->Coins(), rounds);
}

INSTANTIATE_TEST_SUITE_P(Versus, RoundMatchTest,
                         ::testing::Values(MatchCase{"ByVictories", false, 2}, MatchCase{"ByPoints", true, 2}),
                         [](const auto& pInfo) { return std::string(pInfo.param.name); });

}  // namespace
