#pragma once
// A leaderboard that writes down the scores sent to it, in order.
#include <utility>
#include <vector>

#include "game/core/services/VkILeaderboard.h"

namespace vktest {
class RecordingBoard : public VkILeaderboard {
 public:
  std::vector<std::pair<int, int>> scores;  // (leaderboard, score)
  E_LeaderboardUI UIType() override { return E_LeaderboardUI::None; }
  void Init() override {}
  void GetResult(int, E_LeaderboardType, int) override {}
  void UpdateScore(int pLeaderboardIndex, int pScore) override { scores.emplace_back(pLeaderboardIndex, pScore); }
  void Show() override {}
};
}  // namespace vktest
