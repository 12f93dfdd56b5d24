/*
 * Checks the static state behind a versus match: cycling options, fair picks, the end of a match,
 * round start, rematch and world reset. MatchSettings holds the settings chosen for the match and
 * RoundOptions those of the current round; StartRound copies the scoring part across, then lets
 * the round provider fill in the rest. RecordingProvider plays that part here. Because the state
 * is static, loops that need a fresh match call Reset, and the last test checks that the engine's
 * world reset clears it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "VersusFixture.h"
#include "game/core/flow/VkGameManager.h"

namespace {

using H = VkMultiHelper;
using MatchStateTest = VersusTest;

// Counts its calls; writes a marker mode into the round options.
class RecordingProvider : public VkIRoundOptionsProvider {
 public:
  bool NeedVote() const override { return false; }
  bool ShowSpecialOptions() const override { return false; }
  void SetOptions() override {
    ++setOptions;
    // Keeps the round number as it stood at the call, which shows whether StartRound had already
    // moved it.
    roundsSeen.push_back(H::Rounds());
    H::RoundOptions().GameMode = mode;
  }
  void Rematch() override { ++rematches; }
  int setOptions = 0, rematches = 0;
  std::vector<int> roundsSeen;
  // An object of its own, so comparing pointers proves that the round's mode came from this
  // provider.
  VkMultiplayerDataPtr mode = std::make_shared<VkMultiplayerData>();
};

}  // namespace

TEST_F(MatchStateTest, OptionStepsCycleThroughTheirValues) {
  using Step = std::function<void()>;
  // Most options run Off, On, Random and wrap: Next from Random gives Off, Previous from Off gives
  // Random. Ghost has two values, so both directions swap Off and On, and a stray Random goes to
  // Off. An unknown value such as 9 also steps to Off.
  struct Case {
    const char* name;
    Step step;
    E_Option VkMultiPlayerOptions::*field;
    E_Option from, to;
  } cases[] = {
      {"NextSpeedUp", H::NextSpeedUp, &VkMultiPlayerOptions::SpeedUp, E_Option::Off, E_Option::On},
      {"NextSpeedUp", H::NextSpeedUp, &VkMultiPlayerOptions::SpeedUp, E_Option::Random, E_Option::Off},
      {"PreviousSpeedUp", H::PreviousSpeedUp, &VkMultiPlayerOptions::SpeedUp, E_Option::Off, E_Option::Random},
      {"PreviousSpeedUp", H::PreviousSpeedUp, &VkMultiPlayerOptions::SpeedUp, E_Option::On, E_Option::Off},
      {"NextTrempoline", H::NextTrempoline, &VkMultiPlayerOptions::AutoJump, E_Option::On, E_Option::Random},
      {"PreviousShootBehind", H::PreviousShootBehind, &VkMultiPlayerOptions::ShootBehind, E_Option::Random,
       E_Option::On},
      {"NextGhost", H::NextGhost, &VkMultiPlayerOptions::Ghost, E_Option::On, E_Option::Off},
      {"NextGhost", H::NextGhost, &VkMultiPlayerOptions::Ghost, E_Option::Off, E_Option::On},
      {"NextGhost", H::NextGhost, &VkMultiPlayerOptions::Ghost, E_Option::Random, E_Option::Off},
      {"PreviousGhost", H::PreviousGhost, &VkMultiPlayerOptions::Ghost, E_Option::Off, E_Option::On},
      {"NextFairPlay", H::NextFairPlay, &VkMultiPlayerOptions::Handicap, E_Option::Random, E_Option::Off},
      {"PreviousFairPlay", H::PreviousFairPlay, &VkMultiPlayerOptions::Handicap, E_Option::On, E_Option::Off},
      {"NextJetpack from a bad value", H::NextJetpack, &VkMultiPlayerOptions::Jetpack, static_cast<E_Option>(9),
       E_Option::Off},
  };
  for (auto& c : cases) {
    H::MatchSettings().*c.field = c.from;
    c.step();
    EXPECT_EQ(H::MatchSettings().*c.field, c.to) << c.name << " from " << EnumName(c.from);
  }
  // The last ghost row left it On, so the five steps give Off, On, Off, On, Off.
  for (int i = 0; i < 5; ++i) H::NextGhost();
  EXPECT_EQ(H::MatchSettings().Ghost, E_Option::Off);  // never leaves Off and On
}

TEST_F(MatchStateTest, BotCountAndDifficultyWrapAtTheirBounds) {
  auto& s = H::MatchSettings();
  s.BotsCount = 3;
  // Both bounds are included: from 3 the next count is 1, and back from 1 is 3.
  H::NextBotsCount(1, 3);
  EXPECT_EQ(s.BotsCount, 1);
  H::PreviousBotsCount(1, 3);
  EXPECT_EQ(s.BotsCount, 3);
  H::NextBotsCount(1, 3);
  H::NextBotsCount(1, 3);
  EXPECT_EQ(s.BotsCount, 2);
  s.BotsDifficulty = E_BotsDifficulty::Insane;
  H::NextBotsDifficulty();
  EXPECT_EQ(s.BotsDifficulty, E_BotsDifficulty::Easy);
  H::PreviousBotsDifficulty();
  EXPECT_EQ(s.BotsDifficulty, E_BotsDifficulty::Insane);
  // A value below the range steps as if it had been Easy, so Next gives Medium.
  s.BotsDifficulty = static_cast<E_BotsDifficulty>(-5);
  H::NextBotsDifficulty();
  EXPECT_EQ(s.BotsDifficulty, E_BotsDifficulty::Medium);
}

TEST_F(MatchStateTest, FairPicksGoRoundBeforeAnyRepeat) {
  // Room for two remembered picks: with two candidates the second pick must be the one not yet
  // drawn. By the third both are remembered, so either may come.
  H::DrawsCapacity = 2;
  for (int match = 0; match < 20; ++match) {
    // Forgets the last match's picks but keeps DrawsCapacity, which is set only once, before the
    // loop.
    H::Reset();
    // A set drops duplicates, so it equals {0, 1} only if the two picks differ.
    std::set<int> first{H::PickPlayer({0, 1}), H::PickPlayer({0, 1})};
    EXPECT_EQ(first, (std::set<int>{0, 1}));
    int third = H::PickPlayer({0, 1});
    EXPECT_TRUE(third == 0 || third == 1);
  }
  for (int i = 0; i < 20; ++i) {
    // The second argument names players to leave out, either a single one or a list.
    EXPECT_NE(H::PickPlayer({0, 1, 2}, 1), 1);
    int pick = H::PickPlayer({0, 1, 2, 3}, std::vector<int>{0, 3});
    EXPECT_TRUE(pick == 1 || pick == 2);
  }
  H::Reset();
  // -1 means nobody is left to pick, whether the list is empty or the exclusion removes its only
  // entry.
  EXPECT_EQ(H::PickPlayer({}), -1);
  EXPECT_EQ(H::PickPlayer({2}, 2), -1);
  int first = H::PickPlayer({0, 1});
  EXPECT_EQ(H::PickPlayer({0, 1}), 1 - first) << "an empty pick remembers nothing";
}

TEST_F(MatchStateTest, WithoutMemoryPicksRepeatFreely) {
  H::DrawsCapacity = 0;
  std::set<int> repeats;
  int last = H::PickPlayer({0, 1});
  // If draws are even, forty without a repeat have a chance of one in 2^40, so this doesn't hang
  // on luck.
  for (int i = 0; i < 40; ++i) {
    int pick = H::PickPlayer({0, 1});
    if (pick == last) repeats.insert(pick);
    last = pick;
  }
  EXPECT_FALSE(repeats.empty());
}

TEST_F(MatchStateTest, EveryMatchEnds) {
  // A championship ends once the rounds played reach nbVictories, whoever won them: 3 of 3 ends it
  // even with no victory. Otherwise the best player needs that many victories, so 2 after three
  // rounds isn't enough. Zero or less counts as one: a single round ends a championship, a single
  // victory any other match.
  struct Case {
    bool championship;
    int nbVictories;
    int roundsPlayed;
    int bestVictories;
    bool over;
  } cases[] = {
      {true, 3, 2, 2, false}, {true, 3, 3, 0, true},    {false, 3, 3, 2, false},
      {false, 3, 1, 3, true}, {true, 0, 1, 0, true},    {true, -2, 1, 0, true},
      {false, 0, 1, 1, true}, {false, -1, 1, 0, false}, {false, -1, 2, 1, true},
  };
  for (auto& c : cases) {
    H::Reset();
    // IsMatchOver goes by the round's options, so they are set directly, without a StartRound.
    H::RoundOptions().IsChampionship = c.championship;
    H::RoundOptions().NbVictories = c.nbVictories;
    H::SetRounds(c.roundsPlayed);
    // Slot 2 gets every victory, which makes its count the best one.
    for (int v = 0; v < c.bestVictories; ++v) H::IncrementVictories(2);
    EXPECT_EQ(H::IsMatchOver(), c.over) << c.championship << " " << c.nbVictories << " " << c.roundsPlayed;
  }
}

TEST_F(MatchStateTest, StartRoundCopiesScoringThenAsksTheProvider) {
  auto provider = std::make_shared<RecordingProvider>();
  H::RoundProvider = provider;
  auto& s = H::MatchSettings();
  s.BotsDifficulty = E_BotsDifficulty::Hard;
  s.IsChampionship = true;
  s.NbVictories = 6;
  s.Ghost = E_Option::On;  // the provider's to copy, not StartRound's
  H::StartRound();
  // StartRound doesn't advance the counter itself; raised here between the calls, it lets the
  // provider see 0 and then 1.
  H::SetRounds(H::Rounds() + 1);
  H::StartRound();
  const auto& r = H::RoundOptions();
  EXPECT_EQ(r.BotsDifficulty, E_BotsDifficulty::Hard);
  EXPECT_TRUE(r.IsChampionship);
  EXPECT_EQ(r.NbVictories, 6);
  EXPECT_EQ(r.Ghost, E_Option::Off);
  EXPECT_EQ(r.GameMode, provider->mode);
  EXPECT_EQ(provider->roundsSeen, (std::vector<int>{0, 1}));
}

TEST_F(MatchStateTest, ARematchClearsTheMatchAndKeepsItsSettings) {
  StartOptions();
  auto& slots = VkGameManager::Instance()->PlayerData;
  slots.assign(4, VkPlayerData{});
  // A slot with a costume counts as playing, so slots 0 and 2 give true, false, true, false after
  // the rematch.
  slots[0].CostumeData = std::make_shared<VkCostumeData>();
  slots[2].CostumeData = std::make_shared<VkCostumeData>();
  auto provider = std::make_shared<RecordingProvider>();
  H::RoundProvider = provider;
  H::MatchSettings().GameMode = Mode("bomb");
  H::MatchSettings().NbVictories = 4;
  H::DrawsCapacity = 3;
  H::CumulVictories()[1] = 2;
  H::Launch(E_MatchType::Cup);
  // Set after Launch, so the rematch has a match in progress to clear.
  H::SetRounds(3);
  H::IncrementVictories(0);

  H::Rematch();
  EXPECT_EQ(H::Rounds(), 0);
  EXPECT_EQ(H::GetStats(0).Victories, 0);
  EXPECT_EQ(H::TotalStats().Victories, 0);
  // The totals belong to no slot, hence -1.
  EXPECT_EQ(H::TotalStats().PlayerIndex, -1);
  EXPECT_EQ(provider->rematches, 1);
  EXPECT_EQ(H::MatchType, E_MatchType::Cup);
  EXPECT_EQ(H::MatchSettings().NbVictories, 4);
  EXPECT_EQ(H::DrawsCapacity, 3);
  // Victories added up over several matches outlive a rematch, unlike the match's own.
  EXPECT_EQ(H::CumulVictories()[1], 2);
  std::vector<bool> playing;
  for (int i = 0; i < 4; ++i) playing.push_back(H::GetStats(i).IsPlaying);
  EXPECT_EQ(playing, (std::vector<bool>{true, false, true, false}));
  SaveFile f(File("options"));
  ASSERT_TRUE(f.read);
  EXPECT_EQ(*f.ints.Find("NBV"), 4);
  // The slots are the game manager's own, held by reference, so the costumes would otherwise stay
  // there after the test.
  slots.assign(4, VkPlayerData{});
}

TEST_F(MatchStateTest, ACopyOfARecordSharesItsAwards) {
  VkMultiPlayerStats copy = H::GetStats(1);
  // Copying a record copies only its pointer to the awards, so an award added through the copy
  // appears in the original.
  copy.Awards->push_back(E_AwardType::LowAccuracy);
  EXPECT_EQ(H::GetStats(1).Awards->size(), 1u);
  H::ClearStats();
  EXPECT_TRUE(H::GetStats(1).Awards->empty());
  // Clearing empties the record but keeps its slot number.
  EXPECT_EQ(H::GetStats(1).PlayerIndex, 1);
}

TEST(MatchStateReset, TheWorldResetEndsTheMatch) {
  Harness h;
  // The values checked below are first moved away from what the reset gives, so one it missed
  // would show.
  VkMultiHelper::IsInit = true;
  VkMultiHelper::SetRounds(4);
  VkMultiHelper::MatchSettings().NbVictories = 7;
  VkMultiHelper::RoundOptions().Ghost = E_Option::On;
  VkMultiHelper::RoundProvider = std::make_shared<RecordingProvider>();
  VkMultiHelper::DrawsCapacity = 2;
  VkMultiHelper::PickPlayer({1});
  VkMultiHelper::IncrementVictories(3);
  VkMultiHelper::CumulVictories()[0] = 5;
  Engine::ResetWorld();
  EXPECT_FALSE(VkMultiHelper::IsInit);
  EXPECT_EQ(VkMultiHelper::Rounds(), 0);
  // The reset leaves blank settings with 0 here; the default of 3 comes only from loading the
  // options.
  EXPECT_EQ(VkMultiHelper::MatchSettings().NbVictories, 0);
  EXPECT_EQ(VkMultiHelper::RoundOptions().Ghost, E_Option::Off);
  EXPECT_FALSE(VkMultiHelper::RoundProvider);
  EXPECT_EQ(VkMultiHelper::DrawsCapacity, 0);
  EXPECT_EQ(VkMultiHelper::GetStats(3).Victories, 0);
  EXPECT_EQ(VkMultiHelper::TotalStats().Victories, 0);
  // Unlike a rematch, the world reset also drops the victories added up over matches.
  EXPECT_EQ(VkMultiHelper::CumulVictories()[0], 0);
}
