#pragma once
// Seeded rounds of bots through the real round controller, for one versus mode: two, three and
// four fighters, with and without ghosts. Every round must end with a winner or a draw within
// kRoundSeconds of game time. VK_SOAK_ROUNDS sets how many rounds (a few by default).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <typeinfo>

#include "../RoundFixture.h"
#include "game/versus/modes/VkVersusLastManStandingMode.h"

namespace vktest {

struct ModeSoak : RoundFixture {
  static constexpr double kRoundSeconds = 240;

  static int SoakRounds(int pDefault) {
    const char* text = std::getenv("VK_SOAK_ROUNDS");
    int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : pDefault;
  }

  // Plays pRounds one-round matches of the mode; the failure names the round that did not end.
  // Round k (from pFirst on) has 2 + k % 3 fighters, with ghosts when (k / 3) is odd: any six
  // rounds in a row play every count with and without ghosts.
  void Soak(const std::string& pModeAsset, int pRounds, uint64_t pSeed, int pFirst = 0) {
    int winners = 0;
    for (int i = 0; i < pRounds; ++i) {
      const int k = pFirst + i;
      const int fighters = 2 + k % 3;
      const bool ghost = (k / 3) % 2 == 1;
      const uint64_t seed = pSeed + static_cast<uint64_t>(i);
      std::string where = pModeAsset + " round " + std::to_string(i) + ": seed " + std::to_string(seed) + ", " +
                          std::to_string(fighters) + " bots" + (ghost ? ", ghosts" : "");
      if (i > 0) {
        // Each match starts from a fresh run of the game.
        TearDown();
        SetUp();
      }
      VkMultiplayerDataPtr mode = Resources::Load<VkMultiplayerData>(pModeAsset);
      ASSERT_TRUE(mode && mode->GameModePrefab()) << pModeAsset;
      Random::Seed(seed);
      Slots(fighters);
      LaunchMatch(
          1, false, [&](VkMultiPlayerOptions& o) { o.Ghost = ghost ? E_Option::On : E_Option::Off; }, mode);
      ASSERT_TRUE(StartRound()) << where << ": no intro";
      VkMultiPlayerLogic* logic = Logic();
      ASSERT_NE(logic, nullptr) << where;
      // A template whose mode cannot be made falls back to last man standing.
      ASSERT_NE(logic->GameMode(), nullptr) << where;
      const bool isFallback = typeid(*logic->GameMode()) == typeid(VkVersusLastManStandingMode);
      ASSERT_EQ(isFallback, pModeAsset == "data/modes/last_man_standing.json") << where << ": not the mode asked for";
      // The round is over once everyone is ranked and its outro shows.
      auto over = [&] {
        VkMultiPlayerLogic* l = Logic();
        return l && l->Ranking().size() == static_cast<size_t>(fighters) && OutroShown();
      };
      bool ended = StepUntil(over, kRoundSeconds);
      logic = Logic();
      ASSERT_TRUE(ended) << where << ": stalled, " << (logic ? logic->Ranking().size() : 0) << " ranked, "
                         << (logic && logic->GameMode() ? logic->GameMode()->AvailablePlayers().size() : 0) << " left";
      logic = Logic();
      ASSERT_EQ(logic->Ranking().size(), static_cast<size_t>(fighters)) << where;
      if (logic->Winner() >= 0) {
        ++winners;
        EXPECT_EQ(logic->Ranking().front().PlayerIndex, logic->Winner()) << where;
      }
    }
    RecordProperty("rounds", pRounds);
    RecordProperty("winners", winners);
  }
};

}  // namespace vktest
