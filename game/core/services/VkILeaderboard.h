/*
 * Defines what a leaderboard service must offer and the result it answers with. Scores are
 * requested through GetResult and arrive later as an event, so a caller subscribes to OnGetResult
 * before asking.
 */
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/core/settings/VkEnums.h"
#include "platform/core/Event.h"

struct VkLeaderboardEntry {
  int32_t Rank = 0;
  std::string Profile;
  int64_t Score = 0;

  VkLeaderboardEntry(int32_t pRank, std::string pProfile, int64_t pScore)
      : Rank(pRank), Profile(std::move(pProfile)), Score(pScore) {}
};

struct VkLeaderboardResult {
  std::vector<VkLeaderboardEntry> Entries;
  // Tells a failed request from a board without scores, as both have no entries.
  bool HadNerworkError = false;

  // Explicit, so a bare vector is not silently turned into a result.
  explicit VkLeaderboardResult(std::vector<VkLeaderboardEntry> pEntries) : Entries(std::move(pEntries)) {}
  VkLeaderboardResult(std::vector<VkLeaderboardEntry> pEntries, bool pHadNetworkError)
      : Entries(std::move(pEntries)), HadNerworkError(pHadNetworkError) {}

  static const VkLeaderboardResult Empty;
  static const VkLeaderboardResult NetWorkError;
};

// Defined outside the struct because its type is incomplete inside its own body; inline lets every
// including source share one object.
inline const VkLeaderboardResult VkLeaderboardResult::Empty{std::vector<VkLeaderboardEntry>{}};
inline const VkLeaderboardResult VkLeaderboardResult::NetWorkError{std::vector<VkLeaderboardEntry>{}, true};

class VkILeaderboard {
 public:
  virtual ~VkILeaderboard() = default;

  Event<> OnInitialized;
  // Passed by reference: a listener that keeps the result should copy it.
  Event<const VkLeaderboardResult&> OnGetResult;
  Event<> OnAvailibilityChecked;

  virtual E_LeaderboardUI UIType() = 0;
  virtual void Init() = 0;
  // Asks for pRange entries of a board; the answer comes through OnGetResult.
  virtual void GetResult(int pLeaderboardIndex, E_LeaderboardType pType, int pRange) = 0;
  virtual void UpdateScore(int pLeaderboardIndex, int pScore) = 0;
  // Opens the services' leaderboards screen.
  virtual void Show() = 0;
};
