/*
 * Checks the versus scoring arithmetic against hand-worked tables: the counters and the ratios
 * derived from them, ranks with ties, and the points of a championship round. Values go in through
 * VkMultiHelper or VkRoundScoring and are read back by slot with GetStats. The helper's records
 * are shared static state, so the fixture resets them before a test and the tables reset them
 * between cases. Play events count only while CanCollectStats is on, whereas victories and points
 * do not depend on it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "VersusFixture.h"
#include "game/characters/VkPlayer.h"
#include "game/versus/VkRoundScoring.h"

namespace {

using H = VkMultiHelper;

// Ranks, Points and Victories return one value per slot, in slot order, so a table row can be
// compared as a whole vector. The spawned players serve the counters that take a fighter instead
// of a slot number.
class StatsTest : public VersusTest {
 protected:
  void SetUp() override {
    VersusTest::SetUp();
    H::Reset();
    for (int i = 0; i < 4; ++i) {
      players[i] = Spawn<VkPlayer>("Player" + std::to_string(i));
      players[i]->SetPlayerIndex(i);
    }
  }
  std::vector<int> Ranks() {
    std::vector<int> r;
    for (int i = 0; i < 4; ++i) r.push_back(H::GetStats(i).FinalRank);
    return r;
  }
  std::vector<int> Points() {
    std::vector<int> r;
    for (int i = 0; i < 4; ++i) r.push_back(H::GetStats(i).Points);
    return r;
  }
  std::vector<int> Victories() {
    std::vector<int> r;
    for (int i = 0; i < 4; ++i) r.push_back(H::GetStats(i).Victories);
    return r;
  }
  VkPlayer* players[4] = {};
};

}  // namespace

TEST(StatsRatios, AccuracyPercentsAndPerSecondRatios) {
  struct Case {
    int onTarget, shots, empty, taken, moves;
    float time;
    // Percents are whole and rounded down: 7 hits in 9 shots give 77. Empty shots are measured
    // against the shots fired, so 12 against 4 give 300.
    int accuracy, emptyRatio;
    float shotsRatio, onTargetRatio, takenRatio, movesRatio;
  } cases[] = {
      {7, 9, 0, 0, 0, 10, 77, 0, 0.9f, 0.7f, 0, 0},
      {10, 9, 0, 0, 0, 10, 100, 0, 0.9f, 1.0f, 0, 0},  // more hits than shots is capped
      {0, 0, 3, 2, 5, 4, 0, 0, 0, 0, 0.5f, 1.25f},     // no shot: both percents 0
      {0, 4, 12, 0, 0, 8, 0, 300, 0.5f, 0, 0, 0},      // empty shots are not capped
      {2, 3, 1, 6, 9, 0, 66, 33, 0, 0, 0, 0},          // never alive: every ratio 0
  };
  for (const Case& c : cases) {
    VkMultiPlayerStats s;
    s.ShotsOnTarget = c.onTarget;
    s.TotalShots = c.shots;
    s.EmptyShots = c.empty;
    s.ShotsTaken = c.taken;
    s.SickMoves = c.moves;
    s.TimeAlive = c.time;
    // The ratios are worked out from the raw fields at this call, so all of those must be set
    // first. The per-second ones divide by TimeAlive: 5 moves in 4 s give 1.25.
    s.SetRatios();
    SCOPED_TRACE(::testing::Message() << c.onTarget << "/" << c.shots << " in " << c.time << " s");
    EXPECT_EQ(s.Accuracy, c.accuracy);
    EXPECT_EQ(s.EmptyShotsRatio, c.emptyRatio);
    EXPECT_FLOAT_EQ(s.TotalShotsRatio, c.shotsRatio);
    EXPECT_FLOAT_EQ(s.ShotsOnTargetRatio, c.onTargetRatio);
    EXPECT_FLOAT_EQ(s.ShotsTakenRatio, c.takenRatio);
    EXPECT_FLOAT_EQ(s.SickMovesRatio, c.movesRatio);
  }
}

TEST_F(StatsTest, PlayCountsOnlyWhileCollectingButScoresAlways) {
  auto countAll = [&](VkPlayer* p) {
    H::IncrementShotsOnTarget(p);
    H::IncrementShotsTaken(p);
    H::InCrementTotalShots(p);
    H::IncrementDamages(p, 2);
    H::IncrementSickMoves(p);
    H::IncrementEmptyShots(p);
    H::IncrementTimeAlive(p, 1.5f);
  };
  countAll(players[1]);  // the countdown: nothing counted
  H::CanCollectStats = true;
  // Player 1 counts twice and player 3 once, so the totals come to three times one call: 3 shots,
  // 6 damages and 4.5 s. The null player must leave them unchanged.
  countAll(players[1]);
  countAll(players[1]);
  countAll(players[3]);
  countAll(nullptr);
  H::CanCollectStats = false;
  countAll(players[3]);  // after the round's end
  H::IncrementVictories(2);
  H::IncrementPoints(2, 3);
  H::IncrementPoints(7, 3);  // no such slot

  VkMultiPlayerStats s = H::GetStats(players[1]);
  EXPECT_EQ(s.ShotsOnTarget, 2);
  EXPECT_EQ(s.ShotsTaken, 2);
  EXPECT_EQ(s.TotalShots, 2);
  EXPECT_EQ(s.Damages, 4);
  EXPECT_EQ(s.SickMoves, 2);
  EXPECT_EQ(s.EmptyShots, 2);
  EXPECT_FLOAT_EQ(s.TimeAlive, 3.0f);
  EXPECT_EQ(H::GetStats(3).TotalShots, 1);
  EXPECT_EQ(H::GetStats(0).TotalShots, 0);
  EXPECT_EQ(H::GetStats(2).Victories, 1);
  EXPECT_EQ(H::GetStats(2).Points, 3);

  const VkMultiPlayerStats& t = H::TotalStats();
  EXPECT_EQ(t.PlayerIndex, -1);
  EXPECT_EQ(t.TotalShots, 3);
  EXPECT_EQ(t.Damages, 6);
  EXPECT_FLOAT_EQ(t.TimeAlive, 4.5f);
  EXPECT_EQ(t.Victories, 1);
  EXPECT_EQ(t.Points, 0);  // points are the players' own
}

TEST_F(StatsTest, TiesShareTheBestRankOfTheirGroup) {
  struct Case {
    // A tie leaves a gap after it: the values 3, 1, 1, 0 rank 1, 2, 2, 4, because three players
    // are strictly ahead of the last.
    std::vector<int> values, ranks;
  } cases[] = {
      {{3, 1, 1, 0}, {1, 2, 2, 4}},
      {{0, 0, 0, 0}, {1, 1, 1, 1}},
      {{2, 5, 5, 5}, {4, 1, 1, 1}},
      {{0, 4, 2, 1}, {4, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    H::Reset();
    for (int i = 0; i < 4; ++i)
      for (int v = 0; v < c.values[static_cast<size_t>(i)]; ++v) H::IncrementVictories(i);
    H::SetRanksBasedOnVictories();
    EXPECT_EQ(Ranks(), c.ranks) << "by victories";
    H::Reset();
    for (int i = 0; i < 4; ++i) H::IncrementPoints(i, c.values[static_cast<size_t>(i)]);
    H::SetRanksBasedOnPoints();
    EXPECT_EQ(Ranks(), c.ranks) << "by points";
  }
}

TEST_F(StatsTest, AVictoriesRoundScoresTheWinnerAndADrawNothing) {
  EXPECT_EQ(VkRoundScoring::ScoreVictories(2), 2);
  EXPECT_EQ(Victories(), (std::vector<int>{0, 0, 1, 0}));
  EXPECT_EQ(Ranks(), (std::vector<int>{2, 2, 1, 2}));
  // A draw is passed as -1 and comes back as -1. Victories and ranks stay as the round before left
  // them, with the three slots without a win sharing rank 2.
  EXPECT_EQ(VkRoundScoring::ScoreVictories(-1), -1);
  EXPECT_EQ(Victories(), (std::vector<int>{0, 0, 1, 0}));
  EXPECT_EQ(Ranks(), (std::vector<int>{2, 2, 1, 2}));
  EXPECT_EQ(H::TotalStats().Victories, 1);
}

// A group takes in the entries within the threshold of its first one, not of their neighbour. In
// the pairs case 9.7 is 0.3 from 10.0 and joins it, while 9.4 is 0.6 away and opens the next
// group. With four players the groups score 3, 2, 1, 0 in turn, whatever their size, and everyone
// in the first also gets a victory.
TEST_F(StatsTest, ChampionshipPointsGoByGroupsMeasuredFromTheirFirstEntry) {
  struct Case {
    const char* name;
    std::vector<VkMultiRanking> ranking;  // newest first
    float threshold;
    std::vector<int> points, victories;
  } cases[] = {
      {"a survivor alone", {{2, 20.0f}, {0, 9.0f}, {3, 8.8f}, {1, 5.0f}}, 0.5f, {2, 1, 3, 2}, {0, 0, 1, 0}},
      {"pairs", {{0, 10.0f}, {1, 9.7f}, {2, 9.4f}, {3, 9.1f}}, 0.5f, {3, 3, 2, 2}, {1, 1, 0, 0}},
      // DrawDelta 0.2 and DrawErrorMargin 0.3: the winner out at 20.3 + 1 + 0.2
      {"the winner and two close deaths",
       {{1, 21.5f}, {3, 20.3f}, {0, 20.0f}, {2, 10.0f}},
       0.5f,
       {2, 3, 1, 2},
       {0, 1, 0, 0}},
      {"a full draw", {{3, 5.0f}, {2, 4.9f}, {1, 4.8f}, {0, 4.6f}}, 0.5f, {3, 3, 3, 3}, {1, 1, 1, 1}},
      {"no margin", {{3, 5.0f}, {2, 5.0f}, {1, 4.9f}, {0, 4.8f}}, 0.0f, {1, 2, 3, 3}, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    H::Reset();
    VkRoundScoring::ScorePoints(c.ranking, 4, c.threshold);
    EXPECT_EQ(Points(), c.points) << c.name;
    EXPECT_EQ(Victories(), c.victories) << c.name;
  }
}

TEST_F(StatsTest, ChampionshipDisplaysSeeEachEntryBeforeItsPoints) {
  std::vector<VkMultiRanking> ranking{{1, 12.0f}, {0, 6.0f}, {2, 3.0f}};
  std::vector<VkRoundScoring::PointsEntry> shown;
  auto show = [&](const VkRoundScoring::PointsEntry& e) { shown.push_back(e); };
  VkRoundScoring::ScorePoints(ranking, 3, 0.5f, show);
  // The first pass is there to leave 2, 1 and 0 points behind. Its entries are discarded, so that
  // the ones checked come from the second pass, where PointsBefore is no longer zero for all.
  shown.clear();
  VkRoundScoring::ScorePoints(ranking, 3, 0.5f, show);
  ASSERT_EQ(shown.size(), 3u);
  struct Want {
    int player, before, points;
    bool first;
  } want[] = {{1, 2, 2, true}, {0, 1, 1, false}, {2, 0, 0, false}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(shown[i].PlayerIndex, want[i].player) << i;
    EXPECT_EQ(shown[i].NbPlayers, 3) << i;
    EXPECT_EQ(shown[i].PointsBefore, want[i].before) << i;
    EXPECT_EQ(shown[i].Points, want[i].points) << i;
    EXPECT_EQ(shown[i].IsFirstGroup, want[i].first) << i;
  }
  // Slot 3 does not play here and ranks with its 0 points alongside the last.
  EXPECT_EQ(Ranks(), (std::vector<int>{2, 1, 3, 3}));
}
