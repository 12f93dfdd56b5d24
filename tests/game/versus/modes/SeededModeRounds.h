#pragma once
// One seeded round of a mode per test, bots only, through the real round controller: two, three
// and four fighters, with and without ghosts; each must end with a winner or a draw within the
// fixture's bound. VK_SOAK_ROUNDS sets how many seeds each case plays (1 by default).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>

#include "../RoundFixture.h"

namespace vktest {

inline int SeedsPerCase() {
  const char* env = std::getenv("VK_SOAK_ROUNDS");
  int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 1;
}

// (fighters, ghost, seed)
using SeededCase = std::tuple<int, bool, int>;

struct SeededModeRound : RoundFixture, ::testing::WithParamInterface<SeededCase> {
  void PlaySeededRound(const std::string& pModeAsset) {
    auto [fighters, ghost, seed] = GetParam();
    auto mode = Resources::Load<VkMultiplayerData>(pModeAsset);
    ASSERT_TRUE(mode && mode->GameModePrefab()) << pModeAsset;
    Random::Seed(static_cast<uint64_t>(seed) * 7919 + static_cast<uint64_t>(fighters) * 31 + ghost);
    Slots(fighters);
    LaunchMatch(
        1, false, [&](VkMultiPlayerOptions& pSettings) { pSettings.Ghost = ghost ? E_Option::On : E_Option::Off; },
        mode);
    double start = Time::UnscaledTime();
    ASSERT_TRUE(PlayRound()) << "the round stalled";
    VkMultiPlayerLogic* logic = Logic();
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->Ranking().size(), static_cast<size_t>(fighters));
    EXPECT_GE(logic->Winner(), -1);
    EXPECT_LT(logic->Winner(), fighters);
    RecordProperty("GameSeconds", std::to_string(Time::UnscaledTime() - start));
  }

  static std::string Name(const ::testing::TestParamInfo<SeededCase>& pInfo) {
    auto [fighters, ghost, seed] = pInfo.param;
    return std::to_string(fighters) + "Fighters" + (ghost ? "Ghosts" : "") + "Seed" + std::to_string(seed);
  }
};

}  // namespace vktest

#define VK_SEEDED_MODE_ROUNDS(Suite, Asset)                                                   \
  struct Suite : ::vktest::SeededModeRound {};                                                \
  TEST_P(Suite, EndsWithAWinnerOrADraw) { PlaySeededRound(Asset); }                           \
  INSTANTIATE_TEST_SUITE_P(Versus, Suite,                                                     \
                           ::testing::Combine(::testing::Values(2, 3, 4), ::testing::Bool(),  \
                                              ::testing::Range(0, ::vktest::SeedsPerCase())), \
                           ::vktest::SeededModeRound::Name)
