/*
 * Exercises sign-in, achievements and leaderboards end to end against a GameServices object that
 * is inspected directly. The fixture builds the service first, then one user that both the
 * achievement and the leaderboard objects share, so a single login or sign-out affects both. Tests
 * act through those objects and read the outcome from the service's records, the captured log or
 * ServiceScreen. Calls are checked right after they are made, with no waiting, so the code relies
 * on sign-in and results being answered before the call returns.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../core/SaveFixture.h"
#include "game/services/VkGooglePlayServices.h"
#include "platform/services/GameServices.h"
#include "platform/services/ServiceScreen.h"

namespace {

class GameServicesTest : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    services = std::make_unique<GameServices>(dir.string());
    user = std::make_shared<VkGooglePlayUser>(services.get());
    // Subscribed before any login, so the first attempt is counted too.
    user->OnInitialized.Add([this] { ++initialized; });
    achievements = std::make_unique<VkGooglePlayAchievements>(user, services.get());
    leaderboard = std::make_unique<VkGooglePlayLeaderboard>(user, services.get());
  }
  void TearDown() override {
    // The screen is reached through a static Get, so one left open would carry over into the next
    // test. Pending writes finish before the base class tears down the directory the service was
    // given.
    ServiceScreen::Get().Close();
    services->WaitForWrites();
    DataDirTest::TearDown();
  }
  void SignIn(bool pSucceeds) {
    // The outcome is set on every call, so an earlier SetSignInFails cannot leak into this login.
    services->SetSignInFails(!pSucceeds);
    user->Login();
  }
  // The enum value indexes the id table with no range check, so pass real enumerators only. The
  // result is null when the service holds no record.
  const AchievementRecord* Record(E_Achievements a) {
    return services->FindAchievement(VkGooglePlayAchievements::ACHIEVEMENT_IDS[static_cast<int>(a)]);
  }
  bool Unlocked(E_Achievements a) { return Record(a) && Record(a)->Unlocked; }

  // Declared first and so destroyed last: the user, achievements and leaderboard were all built
  // with its raw pointer.
  std::unique_ptr<GameServices> services;
  std::shared_ptr<VkGooglePlayUser> user;
  std::unique_ptr<VkGooglePlayAchievements> achievements;
  std::unique_ptr<VkGooglePlayLeaderboard> leaderboard;
  int initialized = 0;
};

}  // namespace

TEST_F(GameServicesTest, EverySignInAttemptEndsWithOneInitializedEvent) {
  services->SetSignInFails(true);
  user->Init();
  EXPECT_EQ(initialized, 1);
  EXPECT_FALSE(user->IsSignedIn());
  SignIn(true);
  EXPECT_EQ(initialized, 2);
  EXPECT_TRUE(user->IsSignedIn());
}

TEST_F(GameServicesTest, AchievementCompletesWhenTheValueReachesItsTargetAndOnlyWhenSignedIn) {
  achievements->SetStatValue(E_Achievements::Village3Stars, 3);  // signed out: dropped, not remembered
  EXPECT_FALSE(Unlocked(E_Achievements::Village3Stars));
  SignIn(true);
  // Had the signed-out 3 been kept, the achievement would unlock by now; 2 is one short of its
  // target.
  achievements->SetStatValue(E_Achievements::Village3Stars, 2);
  EXPECT_FALSE(Unlocked(E_Achievements::Village3Stars));
  achievements->SetStatValue(E_Achievements::Village3Stars, 3);
  EXPECT_TRUE(Unlocked(E_Achievements::Village3Stars));
  EXPECT_EQ(Record(E_Achievements::Village3Stars)->Percent, 100);

  // A value past 2^31 reads as negative progress and completes nothing.
  achievements->SetStatValue(E_Achievements::FirstWin, 0x80000000u);
  EXPECT_FALSE(Unlocked(E_Achievements::FirstWin));
}

TEST_F(GameServicesTest, IncrementsAreSentEachTimeWhileSignedIn) {
  achievements->IncrementValue(E_Achievements::Destroy500, 1);
  SignIn(true);
  achievements->IncrementValue(E_Achievements::Destroy500, 1);
  achievements->IncrementValue(E_Achievements::Destroy500, 1);
  ASSERT_NE(Record(E_Achievements::Destroy500), nullptr);
  // Three increments were made but the first came before sign-in: 3 would mean it was queued, 1
  // that repeats were merged.
  EXPECT_EQ(Record(E_Achievements::Destroy500)->Steps, 2);
}

TEST_F(GameServicesTest, OutOfRangeAchievementsAndBoardsAreRefused) {
  SignIn(true);
  // Capturing starts after sign-in, so the count covers just the four refused calls, one warning
  // each.
  LogCapture log;
  achievements->SetStatValue(static_cast<E_Achievements>(40), 1);
  achievements->IncrementValue(static_cast<E_Achievements>(-1), 1);
  leaderboard->UpdateScore(10, 5);
  leaderboard->UpdateScore(-1, 5);
  EXPECT_EQ(log.Count(LogLevel::Warning), 4);
  EXPECT_TRUE(services->Achievements().empty());
  EXPECT_TRUE(services->Leaderboards().empty());
}

TEST_F(GameServicesTest, ScoresGoToTheLevelBoardOnlyWhenSignedIn) {
  leaderboard->UpdateScore(0, 40);
  EXPECT_TRUE(services->Scores("level_1").empty());
  SignIn(true);
  leaderboard->UpdateScore(0, 40);
  // Boards are numbered from 0 but named from 1: index 0 is level_1 and index 9, the last, is
  // level_10.
  leaderboard->UpdateScore(9, 7);
  ASSERT_EQ(services->Scores("level_1").size(), 1u);
  EXPECT_EQ(services->Scores("level_1")[0].Score, 40);
  EXPECT_EQ(services->Scores("level_10")[0].Score, 7);
}

// A request is answered before it returns: the board's entries, a network error when signed out,
// an empty list for a board that does not exist.
TEST_F(GameServicesTest, ResultsAnswerAtOnce) {
  std::vector<VkLeaderboardResult> results;
  leaderboard->OnGetResult.Add([&](const VkLeaderboardResult& r) { results.push_back(r); });
  leaderboard->GetResult(0, E_LeaderboardType::Global, 10);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].HadNerworkError);
  SignIn(true);
  leaderboard->UpdateScore(0, 3000000);
  // With one score on the board, each type must give the same single entry at rank 1.
  for (E_LeaderboardType type : {E_LeaderboardType::Global, E_LeaderboardType::MyScore, E_LeaderboardType::Friends}) {
    leaderboard->GetResult(0, type, 10);
    ASSERT_FALSE(results.back().HadNerworkError);
    ASSERT_EQ(results.back().Entries.size(), 1u);
    EXPECT_EQ(results.back().Entries[0].Rank, 1);
    EXPECT_EQ(results.back().Entries[0].Score, 3000000);
  }
  // The nearest indices outside 0 to 9. The error flag stays false, which sets an unknown board
  // apart from being signed out.
  for (int board : {-1, 10}) {
    leaderboard->GetResult(board, E_LeaderboardType::Global, 10);
    EXPECT_FALSE(results.back().HadNerworkError);
    EXPECT_TRUE(results.back().Entries.empty());
  }
}

TEST_F(GameServicesTest, ScreensSignInFirstAndARefusedSignInLeavesNoPendingScreen) {
  for (int which = 0; which < 2; ++which) {
    SCOPED_TRACE(which == 0 ? "achievements" : "leaderboards");
    auto show = [&] { which == 0 ? achievements->Show() : leaderboard->Show(); };
    // The first pass ends signed in, so the second has to sign out before it can test the refusal.
    services->SignOut();
    services->SetSignInFails(true);
    show();
    EXPECT_FALSE(ServiceScreen::Get().IsOpen());
    SignIn(true);  // a later sign-in does not open it by surprise
    EXPECT_FALSE(ServiceScreen::Get().IsOpen());

    services->SignOut();
    services->SetSignInFails(false);
    show();  // signs in, then opens
    EXPECT_TRUE(ServiceScreen::Get().IsOpen());
    ServiceScreen::Get().Close();
    // The request was used up when the screen opened, so another login must not reopen it.
    SignIn(true);
    EXPECT_FALSE(ServiceScreen::Get().IsOpen());
  }
}
