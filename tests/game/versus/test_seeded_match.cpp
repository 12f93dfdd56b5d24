// Whole matches of made-up rounds, fed to the match state as the round controller will.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "AwardSettings.h"
#include "VersusFixture.h"
#include "game/characters/VkPlayer.h"
#include "game/core/flow/VkGameManager.h"
#include "game/versus/VkAwards.h"
#include "game/versus/VkRoundScoring.h"

namespace {

using H = VkMultiHelper;

// Answers no to the vote and to the special options and does nothing in its two actions, so
// neither comes between the rounds of a match.
class QuietProvider : public VkIRoundOptionsProvider {
 public:
  bool NeedVote() const override { return false; }
  bool ShowSpecialOptions() const override { return false; }
  void SetOptions() override {}
  void Rematch() override {}
};

// What the test fed in while the stats were collected, by slot.
struct Tally {
  int shots = 0, onTarget = 0, taken = 0, damages = 0, moves = 0, empty = 0;
  float alive = 0;
};

// Plays matches without arenas or bots. PlayMatch seeds the draws and repeats PlayRound, which
// reports made-up events to VkMultiHelper and books the same events in the tally. The ranking that
// a round returns goes to VkRoundScoring, and the ranks are checked before the next round. The
// tests compare the stats with the tally once PlayMatch has returned.
class SeededMatchTest : public VersusTest {
 protected:
  void SetUp() override {
    VersusTest::SetUp();
    StartOptions();
    GameObject* holder = GameObject::Create("Settings");
    // The holder stays inactive while the component is added and filled. It is switched on once
    // the database, thresholds and draw margins are set, so nothing that reacts to activation
    // finds half-filled settings.
    holder->SetActive(false);
    settings = holder->AddComponent<VkSettings>();
    settings->ItemDatabase = std::make_shared<VkItemDatabase>();
    SetAwardThresholds(*settings);
    settings->DrawDelta = 0.2f;
    settings->DrawErrorMargin = 0.3f;
    holder->SetActive(true);
    auto& slots = VkGameManager::Instance()->PlayerData;
    slots.assign(4, VkPlayerData{});
    for (auto& slot : slots) slot.CostumeData = std::make_shared<VkCostumeData>();
    for (int i = 0; i < 4; ++i) {
      players[i] = Spawn<VkPlayer>("Player" + std::to_string(i));
      players[i]->SetPlayerIndex(i);
    }
    H::RoundProvider = std::make_shared<QuietProvider>();
  }
  void TearDown() override {
    VkGameManager::Instance()->PlayerData.assign(4, VkPlayerData{});
    VersusTest::TearDown();
  }

  // One round: a countdown whose events do not count, then shots until one fighter is left.
  // Returns the ranking, newest first.
  std::vector<VkMultiRanking> PlayRound() {
    H::StartRound();
    H::SetRounds(H::Rounds() + 1);
    // Collecting is still off and neither event enters the tally. Were they counted, slot 0 would
    // end with one shot too many per round and slot 1 with one move too many.
    H::InCrementTotalShots(players[0]);
    H::IncrementSickMoves(players[1]);
    H::CanCollectStats = true;
    std::vector<int> alive{0, 1, 2, 3};
    std::array<int, 4> hearts{3, 3, 3, 3};
    std::vector<VkMultiRanking> ranking;
    float time = 0;
    while (alive.size() > 1) {
      time += Random::Range(0.1f, 2.0f);
      int shooter = alive[static_cast<size_t>(Random::Range(0, static_cast<int>(alive.size())))];
      VkPlayer* p = players[shooter];
      if (Random::Range(0, 2) == 0) {
        H::IncrementSickMoves(p);
        ++tally[shooter].moves;
      }
      if (Random::Range(0, 4) == 0) {
        H::IncrementEmptyShots(p);
        ++tally[shooter].empty;
        continue;
      }
      H::InCrementTotalShots(p);
      ++tally[shooter].shots;
      // Slot 0 aims well, slot 3 badly.
      if (Random::Range(0, 10) >= 3 + 2 * shooter) continue;
      // The shooter is taken out of a copy, so it cannot hit itself and stays in alive for later
      // turns. At least two are alive inside the loop, which leaves at least one target.
      std::vector<int> targets = alive;
      std::erase(targets, shooter);
      int victim = targets[static_cast<size_t>(Random::Range(0, static_cast<int>(targets.size())))];
      H::IncrementShotsOnTarget(p);
      H::IncrementShotsTaken(players[victim]);
      H::IncrementDamages(players[victim], 1);
      ++tally[shooter].onTarget;
      ++tally[victim].taken;
      ++tally[victim].damages;
      // With three hearts and one damage a hit, the first two hits leave 2 and 1 and end the turn
      // here; the third reaches 0 and goes on to the death.
      if (--hearts[static_cast<size_t>(victim)] > 0) continue;
      H::IncrementTimeAlive(players[victim], time);
      tally[victim].alive += time;
      ranking.insert(ranking.begin(), VkMultiRanking(victim, time));
      std::erase(alive, victim);
    }
    int winner = alive.front();
    H::IncrementTimeAlive(players[winner], time + 1);
    tally[winner].alive += time + 1;
    // The survivor's ranking time carries DrawDelta on top, its stat does not: after a last death
    // at 20.0 the stats get 21.0 and the ranking 21.2.
    ranking.insert(ranking.begin(), VkMultiRanking(winner, time + 1 + settings->DrawDelta));
    H::CanCollectStats = false;
    H::IncrementDamages(players[winner], 5);  // after the end: not counted
    return ranking;
  }

  // Plays a match to its end; returns the rounds played.
  int PlayMatch(bool pChampionship, uint64_t pSeed) {
    // The seed and the tally are set anew because a test may call this twice: the same seed must
    // repeat the draws, and the earlier match's counts must not be added to.
    Random::Seed(pSeed);
    tally = {};
    H::MatchSettings().NbVictories = 3;
    H::MatchSettings().IsChampionship = pChampionship;
    H::Reset();
    H::Launch(E_MatchType::Custom);
    int rounds = 0;
    // A victories match ends within 9 rounds: four fighters can hold two wins each, which takes 8,
    // before one must reach three. The cap of 50 stops a match whose end is never reported.
    while (!H::IsMatchOver() && rounds < 50) {
      std::vector<VkMultiRanking> ranking = PlayRound();
      ++rounds;
      EXPECT_EQ(H::Rounds(), rounds);
      if (pChampionship) VkRoundScoring::ScorePoints(ranking, 4, VkRoundScoring::GroupThreshold());
      else EXPECT_EQ(VkRoundScoring::ScoreVictories(ranking.front().PlayerIndex), ranking.front().PlayerIndex);
      ExpectRanksFollow(pChampionship ? &VkMultiPlayerStats::Points : &VkMultiPlayerStats::Victories);
    }
    H::SetAwards();
    return rounds;
  }

  // Rank = 1 + the number of players with strictly more.
  void ExpectRanksFollow(int VkMultiPlayerStats::*pField) {
    for (int i = 0; i < 4; ++i) {
      int better = 0;
      // A true comparison adds 1. The player is also compared with itself, which adds 0 because
      // the test is strict.
      for (int j = 0; j < 4; ++j) better += H::GetStats(j).*pField > H::GetStats(i).*pField;
      EXPECT_EQ(H::GetStats(i).FinalRank, better + 1) << "slot " << i << " after round " << H::Rounds();
    }
  }

  std::array<std::vector<E_AwardType>, 4> AllAwards() {
    std::array<std::vector<E_AwardType>, 4> all;
    for (int i = 0; i < 4; ++i) {
      VkMultiPlayerStats s = H::GetStats(i);
      // The awards are copied out of the lists that the stats point to, so the result of one match
      // can be held against that of the next.
      all[static_cast<size_t>(i)] = *s.PremiumAwards;
      all[static_cast<size_t>(i)].insert(all[static_cast<size_t>(i)].end(), s.Awards->begin(), s.Awards->end());
    }
    return all;
  }

  VkSettings* settings = nullptr;
  VkPlayer* players[4] = {};
  std::array<Tally, 4> tally{};
};

}  // namespace

TEST_F(SeededMatchTest, AVictoriesMatchCountsRanksAndAwardsInTheirOrder) {
  int rounds = PlayMatch(false, 1234);
  EXPECT_GE(rounds, 3);
  EXPECT_EQ(H::Rounds(), rounds);
  // A made-up round leaves one survivor and so adds exactly one victory, which makes the total
  // equal to the rounds played.
  EXPECT_EQ(H::TotalStats().Victories, rounds);

  Tally total;
  int multiple = 0, winners = 0;
  for (int i = 0; i < 4; ++i) {
    VkMultiPlayerStats s = H::GetStats(i);
    const Tally& t = tally[static_cast<size_t>(i)];
    SCOPED_TRACE(::testing::Message() << "slot " << i);
    EXPECT_TRUE(s.IsPlaying);
    EXPECT_EQ(s.TotalShots, t.shots);
    EXPECT_EQ(s.ShotsOnTarget, t.onTarget);
    EXPECT_EQ(s.ShotsTaken, t.taken);
    EXPECT_EQ(s.Damages, t.damages);
    EXPECT_EQ(s.SickMoves, t.moves);
    EXPECT_EQ(s.EmptyShots, t.empty);
    EXPECT_NEAR(s.TimeAlive, t.alive, 1e-3);
    EXPECT_EQ(s.Accuracy, t.shots ? std::min(100, t.onTarget * 100 / t.shots) : 0);
    // The match stops as soon as one fighter has three wins, so exactly one slot may pass this.
    winners += s.Victories == 3;
    total.shots += t.shots;
    total.damages += t.damages;
    total.alive += t.alive;

    // Premium first, then the rest, each in the rules' order; Nothing only alone.
    for (const auto* list : {s.PremiumAwards.get(), s.Awards.get()}) {
      EXPECT_TRUE(std::is_sorted(list->begin(), list->end())) << ::testing::PrintToString(*list);
      // adjacent_find compares neighbours only; it rules out duplicates in the whole list because
      // the list was just checked to be sorted.
      EXPECT_EQ(std::adjacent_find(list->begin(), list->end()), list->end());
    }
    for (E_AwardType a : *s.PremiumAwards) EXPECT_TRUE(VkAwards::IsPremium(a)) << EnumName(a);
    for (E_AwardType a : *s.Awards) EXPECT_FALSE(VkAwards::IsPremium(a)) << EnumName(a);
    size_t count = s.PremiumAwards->size() + s.Awards->size();
    EXPECT_GE(count, 1u);
    if (std::find(s.Awards->begin(), s.Awards->end(), E_AwardType::Nothing) != s.Awards->end()) {
      EXPECT_EQ(count, 1u);
    }
    multiple += count > 1;
  }
  EXPECT_EQ(winners, 1);
  EXPECT_GE(multiple, 1) << "the seed should give someone several awards";
  EXPECT_EQ(H::TotalStats().TotalShots, total.shots);
  EXPECT_EQ(H::TotalStats().Damages, total.damages);
  EXPECT_NEAR(H::TotalStats().TimeAlive, total.alive, 1e-3);

  // The same seed plays the same match; a rematch starts from clean records.
  auto first = AllAwards();
  EXPECT_EQ(PlayMatch(false, 1234), rounds);
  EXPECT_EQ(AllAwards(), first);
}

TEST_F(SeededMatchTest, AChampionshipPlaysItsRoundsAndRanksByPoints) {
  EXPECT_EQ(PlayMatch(true, 99), 3);
  int points = 0, victories = 0;
  for (int i = 0; i < 4; ++i) {
    points += H::GetStats(i).Points;
    victories += H::GetStats(i).Victories;
    EXPECT_EQ(std::count(H::GetStats(i).Awards->begin(), H::GetStats(i).Awards->end(), E_AwardType::AlmostWinner), 0);
    EXPECT_EQ(std::count(H::GetStats(i).PremiumAwards->begin(), H::GetStats(i).PremiumAwards->end(),
                         E_AwardType::AlmostWinner),
              0);
  }
  // The lowest sum comes from four separate groups. Ties raise it: two pairs would score 3 + 3 + 2
  // + 2 = 10.
  EXPECT_GE(points, 3 * 6);  // at least 3 + 2 + 1 + 0 a round
  // Everyone in a round's first group gets a victory, so a round adds at least one and may add
  // more.
  EXPECT_GE(victories, 3);
  EXPECT_EQ(H::TotalStats().Points, 0);
}
