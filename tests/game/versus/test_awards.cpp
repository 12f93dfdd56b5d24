/*
 * Checks which end-of-match awards and achievements VkAwards hands out for given player records.
 * The fixture starts from four identical players, a test changes a few fields, and Give works out
 * ratios and totals before it calls GiveAwards. Holders then lists the slots that got a certain
 * award. Most rules live in one table of cases, each run from fresh records so that no change
 * leaks into the next. The remaining tests cover achievements, missing settings and the award
 * titles.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AwardSettings.h"
#include "VersusFixture.h"
#include "game/core/services/VkIAchievements.h"
#include "game/core/settings/VkSettings.h"
#include "game/versus/VkAwards.h"

namespace {

using A = E_AwardType;
using S = VkMultiPlayerStats;

// Stands in for the achievements service and keeps only which achievements were set. Order and
// repeats are kept, so tests can tell one call from two.
class RecordingAchievements : public VkIAchievements {
 public:
  bool ShowInMenu() override { return false; }
  void Init() override {}
  void SetStatValue(E_Achievements pAchievement, uint32_t) override { set.push_back(pAchievement); }
  void IncrementValue(E_Achievements, uint32_t) override {}
  void Show() override {}
  std::vector<E_Achievements> set;
};

// Four identical players: every rule ties or fails, so each only gets Nothing. A case changes a
// few records to make one rule pick a player out.
class AwardsTest : public VersusTest {
 public:
  void SetUp() override {
    VersusTest::SetUp();
    GameObject* holder = GameObject::Create("Settings");
    holder->SetActive(false);  // never wakes: only its thresholds are read
    settings = holder->AddComponent<VkSettings>();
    Fresh();
  }
  // Puts everything back, thresholds included, because cases also change the settings and the
  // context. It runs once in SetUp and again before each table case.
  void Fresh() {
    SetAwardThresholds(*settings);
    context = VkAwardsContext{};
    context.Settings = settings;
    // Two separate numbers: the award table lowers NbVictories to 1 for a one-round match, while
    // an achievement case lowers MatchNbVictories.
    context.NbVictories = 3;
    context.MatchNbVictories = 3;
    context.IsHuman = {true, true, true, true};
    achievements.set.clear();
    context.Achievements = &achievements;
    for (int i = 0; i < 4; ++i) {
      S& s = stats[static_cast<size_t>(i)];
      // Reset comes first, since the values set after it are the common starting point: 5 hits
      // from 10 shots and 40 s alive for everyone.
      s.Reset(i);
      s.IsPlaying = true;
      s.FinalRank = 1;
      s.Damages = 2;
      s.Victories = 1;
      s.ShotsOnTarget = 5;
      s.ShotsTaken = 3;
      s.TotalShots = 10;
      s.SickMoves = 20;
      s.EmptyShots = 2;
      s.TimeAlive = 40;
    }
  }
  // Ratios and totals of the records as they stand, then the awards.
  void Give() {
    S total;
    // The sum belongs to no player, hence the index -1.
    total.Reset(-1);
    for (S& s : stats) {
      s.SetRatios();
      // Players who are not in the match add nothing to the totals. With the starting values, four
      // players make 40 shots and 20 hits, two make half of that.
      if (!s.IsPlaying) continue;
      total.Damages += s.Damages;
      total.Victories += s.Victories;
      total.ShotsOnTarget += s.ShotsOnTarget;
      total.ShotsTaken += s.ShotsTaken;
      total.TotalShots += s.TotalShots;
      total.SickMoves += s.SickMoves;
      total.EmptyShots += s.EmptyShots;
      total.TimeAlive += s.TimeAlive;
    }
    VkAwards::GiveAwards(stats, total, context);
  }
  std::vector<int> Holders(A pAward) const {
    std::vector<int> slots;
    for (const S& s : stats) {
      // Premium awards are kept in a list of their own, so the award itself decides which list to
      // search.
      const auto& list = VkAwards::IsPremium(pAward) ? *s.PremiumAwards : *s.Awards;
      if (std::find(list.begin(), list.end(), pAward) != list.end()) slots.push_back(s.PlayerIndex);
    }
    return slots;
  }
  S& P(int pSlot) { return stats[static_cast<size_t>(pSlot)]; }

  VkSettings* settings = nullptr;
  VkAwardsContext context;
  RecordingAchievements achievements;
  VkAwards::Stats stats;
};

}  // namespace

TEST_F(AwardsTest, IdenticalPlayersOnlyGetNothing) {
  Give();
  for (const S& s : stats) {
    EXPECT_TRUE(s.PremiumAwards->empty()) << s.PlayerIndex;
    // The exact list is compared, so Nothing must be there once and alone.
    EXPECT_EQ(*s.Awards, std::vector<A>{A::Nothing}) << s.PlayerIndex;
  }
}

// Each case changes the records so that one rule can choose, then names the slots that must hold
// the award. An empty list means that nobody may get it, which is how ties, thresholds and rules
// that shut each other out are tested.
TEST_F(AwardsTest, EachRulePicksOutItsOnePlayer) {
  struct Case {
    const char* name;
    std::function<void(AwardsTest&)> setup;
    A award;
    std::vector<int> holders;
    bool wholeMatch;  // a one-round match gives it to nobody
  } cases[] = {
      {"the first undamaged slot",
       [](AwardsTest& t) {
         // Slots 1 and 2 are both undamaged, and the lower slot wins the tie.
         t.P(1).Damages = 0;
         t.P(2).Damages = 0;
       },
       A::NoDamages,
       {1},
       true},
      {"all rounds won",
       [](AwardsTest& t) {
         // Slot 2 has all three victories of a three-round match, and the others have none.
         for (int i = 0; i < 4; ++i) t.P(i).Victories = i == 2 ? 3 : 0;
       },
       A::WinAllRounds,
       {2},
       true},
      {"all rounds won, after no damage",
       [](AwardsTest& t) {
         for (int i = 0; i < 4; ++i) t.P(i).Victories = i == 2 ? 3 : 0;
         // The same clean sweep as before, but now slot 0 is undamaged, and that keeps the award
         // from slot 2.
         t.P(0).Damages = 0;
       },
       A::WinAllRounds,
       {},
       true},
      {"never hit", [](AwardsTest& t) { t.P(3).ShotsTaken = 0; }, A::NoShotsTaken, {3}, false},
      {"never hit, too few shots in the match",
       [](AwardsTest& t) {
         t.P(3).ShotsTaken = 0;
         // The four players fire 40 shots in all, one short of this minimum.
         t.settings->OverallTotalShotsMin = 41;
       },
       A::NoShotsTaken,
       {},
       false},
      {"hit most but won",
       [](AwardsTest& t) {
         t.P(0).ShotsTaken = 9;
         // All players start with rank 1, so the others must be moved down to leave slot 0 as the
         // only winner.
         for (int i = 1; i < 4; ++i) t.P(i).FinalRank = 2;
       },
       A::MostShotsTakenButWinner,
       {0},
       true},
      {"every shot hit", [](AwardsTest& t) { t.P(1).ShotsOnTarget = 10; }, A::AccuracyMax, {1}, false},
      {"every shot hit, not high accuracy as well",
       [](AwardsTest& t) { t.P(1).ShotsOnTarget = 10; },
       A::HighAccuracy,
       {},
       false},
      {"two flawless shooters",
       [](AwardsTest& t) {
         t.P(1).ShotsOnTarget = 10;
         // 10 of 10 and 12 of 12 are both perfect, so the two share the best accuracy although
         // their totals differ.
         t.P(2).ShotsOnTarget = 12;
         t.P(2).TotalShots = 12;
       },
       A::AccuracyMax,
       {},
       false},
      {"flawless with too few shots",
       [](AwardsTest& t) {
         // 4 of 4 is perfect too, but four shots are too few to count.
         t.P(1).ShotsOnTarget = 4;
         t.P(1).TotalShots = 4;
       },
       A::AccuracyMax,
       {},
       false},
      {"the best accuracy", [](AwardsTest& t) { t.P(2).ShotsOnTarget = 8; }, A::HighAccuracy, {2}, false},
      {"a shared best accuracy",
       [](AwardsTest& t) {
         t.P(2).ShotsOnTarget = 8;
         t.P(3).ShotsOnTarget = 8;
       },
       A::HighAccuracy,
       {},
       false},
      {"the best accuracy under its threshold",
       [](AwardsTest& t) {
         // 5 of 9 is about 0.56, better than the 0.5 of the others, so slot 2 is the best and only
         // the threshold stops it.
         t.P(2).ShotsOnTarget = 5;
         t.P(2).TotalShots = 9;
       },
       A::HighAccuracy,
       {},
       false},
      {"hits per second",
       [](AwardsTest& t) {
         // 9 hits in 15 s is 0.6 per second against 0.125 for the others. The 12 shots keep the
         // accuracy below perfect.
         t.P(0).ShotsOnTarget = 9;
         t.P(0).TotalShots = 12;
         t.P(0).TimeAlive = 15;
       },
       A::HighRatioShotsOnTarget,
       {0},
       false},
      {"last but hardly hit",
       [](AwardsTest& t) {
         t.P(3).FinalRank = 4;
         // One hit taken in 40 s is 0.025 per second, against 0.075 for the others.
         t.P(3).ShotsTaken = 1;
       },
       A::LessShotsTakenRatioButLose,
       {3},
       true},
      {"one victory short", [](AwardsTest& t) { t.P(1).Victories = 2; }, A::AlmostWinner, {1}, true},
      {"one victory short in a championship",
       [](AwardsTest& t) {
         t.P(1).Victories = 2;
         t.context.IsChampionship = true;
       },
       A::AlmostWinner,
       {},
       true},
      {"one victory short of two players",
       [](AwardsTest& t) {
         // The same two victories as above, but with slots 2 and 3 out only two players remain.
         t.P(1).Victories = 2;
         t.P(2).IsPlaying = false;
         t.P(3).IsPlaying = false;
       },
       A::AlmostWinner,
       {},
       true},
      {"hit most but last",
       [](AwardsTest& t) {
         t.P(2).ShotsOnTarget = 8;
         t.P(2).FinalRank = 4;
       },
       A::MostShotsOnTargetButLoser,
       {2},
       true},
      {"shots per second", [](AwardsTest& t) { t.P(0).TotalShots = 50; }, A::HighRatioShots, {0}, false},
      {"most hits and most shots",
       [](AwardsTest& t) {
         // 8 hits and 20 shots are both the highest, while the accuracy of 0.4 is below everyone
         // else's 0.5.
         t.P(0).ShotsOnTarget = 8;
         t.P(0).TotalShots = 20;
       },
       A::MostShotsOnTargetAndMostTotalShots,
       {0},
       false},
      {"most hits and most shots of two players",
       [](AwardsTest& t) {
         t.P(0).ShotsOnTarget = 8;
         t.P(0).TotalShots = 20;
         t.P(2).IsPlaying = false;
         t.P(3).IsPlaying = false;
       },
       A::MostShotsOnTargetAndMostTotalShots,
       {},
       false},
      {"few shots per second",
       [](AwardsTest& t) {
         // 6 shots in 100 s is 0.06 per second, against 0.25 for the others.
         t.P(1).TotalShots = 6;
         t.P(1).TimeAlive = 100;
       },
       A::LowRatioShots,
       {1},
       false},
      {"three players with few shots per second",
       [](AwardsTest& t) {
         // The times differ by a second, so the three rates are not equal and slot 2 has the
         // lowest. The award is still withheld, so it is not a tie that stops it but the number of
         // slow shooters.
         for (int i = 0; i < 3; ++i) {
           t.P(i).TotalShots = 6;
           t.P(i).TimeAlive = 100 + i;
         }
       },
       A::LowRatioShots,
       {},
       false},
      {"most of the match's hits",
       [](AwardsTest& t) {
         // 20 of the match's 35 hits, about 57 percent. The shots are raised as well, so that hits
         // do not exceed them.
         t.P(3).ShotsOnTarget = 20;
         t.P(3).TotalShots = 20;
       },
       A::HighShotsOnTargetOverall,
       {3},
       false},
      {"first with the fewest hits",
       [](AwardsTest& t) {
         t.P(0).ShotsOnTarget = 1;
         // Slot 0 must be the only one ranked first, as the award joins the fewest hits with
         // winning.
         for (int i = 1; i < 4; ++i) t.P(i).FinalRank = 2;
       },
       A::LessShotsOnTargetAndWinner,
       {0},
       true},
      {"moves per second", [](AwardsTest& t) { t.P(2).SickMoves = 80; }, A::HighRatioSickMoves, {2}, false},
      {"out early", [](AwardsTest& t) { t.P(1).TimeAlive = 5; }, A::LessTimeAlive, {1}, false},
      {"out early of two players",
       [](AwardsTest& t) {
         // The same 5 s as in the case before, now with only slots 0 and 1 playing.
         t.P(1).TimeAlive = 5;
         t.P(2).IsPlaying = false;
         t.P(3).IsPlaying = false;
       },
       A::LessTimeAlive,
       {},
       false},
      {"clicks on an empty gun", [](AwardsTest& t) { t.P(3).EmptyShots = 8; }, A::HighRatioEmptyShots, {3}, false},
      {"never hit anybody", [](AwardsTest& t) { t.P(0).ShotsOnTarget = 0; }, A::NoShotsOnTarget, {0}, false},
      {"never hit anybody, so not the fewest hits",
       [](AwardsTest& t) { t.P(0).ShotsOnTarget = 0; },
       A::LowShotsOnTargetOverall,
       {},
       false},
      {"never hit anybody, so not the worst accuracy",
       [](AwardsTest& t) { t.P(0).ShotsOnTarget = 0; },
       A::LowAccuracy,
       {},
       false},
      {"the fewest hits of the match",
       [](AwardsTest& t) { t.P(0).ShotsOnTarget = 1; },
       A::LowShotsOnTargetOverall,
       {0},
       false},
      {"the worst accuracy", [](AwardsTest& t) { t.P(0).ShotsOnTarget = 1; }, A::LowAccuracy, {0}, false},
      {"two never hit anybody, so the fewest hits may follow",
       [](AwardsTest& t) {
         // Two players share the lowest count of zero, so neither is picked for the fewest hits.
         t.P(0).ShotsOnTarget = 0;
         t.P(1).ShotsOnTarget = 0;
       },
       A::LowShotsOnTargetOverall,
       {},
       false},
      {"barely moved", [](AwardsTest& t) { t.P(2).SickMoves = 2; }, A::LowSickMoves, {2}, false},
      {"hit most and last",
       [](AwardsTest& t) {
         // 9 hits taken against 3 for the others, together with the last rank.
         t.P(1).ShotsTaken = 9;
         t.P(1).FinalRank = 4;
       },
       A::MostShotsTakenAndLoserAward,
       {1},
       true},
      {"hits taken per second", [](AwardsTest& t) { t.P(3).ShotsTaken = 30; }, A::HighRatioShotTaken, {3}, false},
      {"nothing once anything is given", [](AwardsTest& t) { t.P(3).ShotsTaken = 30; }, A::Nothing, {0, 1, 2}, false},
  };
  for (const Case& c : cases) {
    // A case marked wholeMatch runs twice: with three rounds it must give its holders, with one
    // round nobody. The others run with three rounds only.
    for (int v : {3, 1}) {
      if (v == 1 && !c.wholeMatch) continue;
      // Before the round count is set, because Fresh puts it back to 3.
      Fresh();
      context.NbVictories = v;
      c.setup(*this);
      Give();
      EXPECT_EQ(Holders(c.award), v == 1 ? std::vector<int>{} : c.holders)
          << c.name << " (" << EnumName(c.award) << ", " << v << " rounds)";
    }
  }
}

// The recorded list is compared as a whole, so a case with an empty list proves that no
// achievement of any kind was set.
TEST_F(AwardsTest, FlawlessPlayersSetTheirAchievementsInMatchesOfThreeOrMore) {
  using E = E_Achievements;
  struct Case {
    const char* name;
    std::function<void(AwardsTest&)> setup;
    std::vector<E> set;
  } cases[] = {
      {"undamaged", [](AwardsTest& t) { t.P(2).Damages = 0; }, {E::VersusAllRoundsAllHearts}},
      {"undamaged bot",
       [](AwardsTest& t) {
         t.P(2).Damages = 0;
         t.context.IsHuman[2] = false;
       },
       {}},
      {"undamaged of two players",
       [](AwardsTest& t) {
         // Slots 1 and 2 are left. Slot 2 is as undamaged as before, so only the number of players
         // differs.
         t.P(2).Damages = 0;
         t.P(0).IsPlaying = false;
         t.P(3).IsPlaying = false;
       },
       {}},
      // Shared, so nobody gets AccuracyMax, but each sets the achievement.
      {"two flawless",
       [](AwardsTest& t) {
         // Both fire 10 of 10, so the same achievement is recorded twice, once for each player.
         t.P(0).ShotsOnTarget = 10;
         t.P(3).ShotsOnTarget = 10;
       },
       {E::Versus100Accurracy, E::Versus100Accurracy}},
      {"flawless bot",
       [](AwardsTest& t) {
         t.P(0).ShotsOnTarget = 10;
         t.context.IsHuman[0] = false;
       },
       {}},
      {"flawless in a short match",
       [](AwardsTest& t) {
         t.P(0).ShotsOnTarget = 10;
         // One victory fewer than the usual three, with the same perfect shooter.
         t.context.MatchNbVictories = 2;
       },
       {}},
  };
  for (const Case& c : cases) {
    Fresh();
    c.setup(*this);
    Give();
    EXPECT_EQ(achievements.set, c.set) << c.name;
  }
  // No achievements service: the award is still given.
  Fresh();
  P(1).Damages = 0;
  // The context may hold no service; awards must not depend on one.
  context.Achievements = nullptr;
  Give();
  EXPECT_EQ(Holders(A::NoDamages), std::vector<int>{1});
}

TEST_F(AwardsTest, AMissingThresholdEntryGivesNobodyThatAward) {
  std::vector<std::string> errors;
  // Keeps only messages logged as errors, so warnings or information do not upset the count below.
  Log::SetListener([&](LogLevel pLevel, const std::string& pText) {
    if (pLevel == LogLevel::Error) errors.push_back(pText);
  });
  settings->LowTimeAliveOverallThreshold = {0.2f};  // no entry for four players
  // 5 s alive earns this award in the table above, so here only the missing threshold can withhold
  // it.
  P(1).TimeAlive = 5;
  Give();
  EXPECT_TRUE(Holders(A::LessTimeAlive).empty());
  // One error that names the setting: a missing entry is reported, not passed over in silence.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("LowTimeAliveOverallThreshold"), std::string::npos);

  Fresh();
  // Without settings not even Nothing is handed out, unlike the identical players above who each
  // get it.
  context.Settings = nullptr;
  Give();
  EXPECT_TRUE(P(0).Awards->empty());  // no settings, no awards at all
}

TEST_F(AwardsTest, EveryAwardHasItsTitleInBothLanguages) {
  // Walks the award values from 0 up to and including Nothing. The number is part of the text key,
  // such as AWARD_0, so a renumbered award would take over another one's title.
  for (int a = 0; a <= static_cast<int>(A::Nothing); ++a) {
    for (const char* file : {"localization/english.json", "localization/french.json"})
      EXPECT_TRUE(HasKey(file, "AWARD_" + std::to_string(a))) << file << " " << EnumName(static_cast<A>(a));
  }
}
