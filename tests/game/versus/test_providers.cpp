/*
 * Plays rounds through the round options providers: custom settings, a cup, the voted clashdome
 * and the random clashdome. A test installs a provider in the static VkMultiHelper::RoundProvider,
 * then each PlayRound has StartRound fill the shared RoundOptions() and raises the round count.
 * Voted rounds need GeneratePresets and SetPreset beforehand. Rematch begins the next match, and
 * several tests loop over matches to show that the play list and the weights start afresh.
 */
#include <gtest/gtest.h>

#include <set>

#include "VersusFixture.h"
#include "game/menus/data/VkClashdomeData.h"
#include "game/menus/data/VkCupData.h"
#include "game/versus/VkRoundOptionsProviders.h"

namespace {

using H = VkMultiHelper;
using M = E_Modifier;

class ProvidersTest : public VersusTest {
 protected:
  void SetUp() override {
    VersusTest::SetUp();
    options = StartOptions();  // a rematch writes the match settings
  }
  // The round being built gets its options, then counts as played.
  void PlayRound() {
    // StartRound runs while Rounds() still counts only the rounds before this one. Raising the
    // count first would build the options for the following round.
    H::StartRound();
    H::SetRounds(H::Rounds() + 1);
  }
  // By default no opening mode is named and the odds {1} give presets without modifiers. pFirst is
  // an index into pModes.
  std::shared_ptr<VkClashdomeData> Clashdome(std::vector<VkMultiplayerDataPtr> pModes, int pFirst = -1,
                                             std::vector<int> pOdds = {1}) {
    auto data = std::make_shared<VkClashdomeData>();
    data->GameModes = std::move(pModes);
    data->FirstGameModeToLaunch = pFirst;
    data->NbModifiersOdds = std::move(pOdds);
    data->AvailableModifier = VkModifierFactory::InOptionOrder();
    return data;
  }
  // The custom provider over the random entry and these modes, all enabled.
  std::shared_ptr<VkCustomRoundOptionsProvider> Custom(const std::vector<VkMultiplayerDataPtr>& pModes) {
    std::vector<VkMultiplayerDataPtr> all{RandomEntry()};
    all.insert(all.end(), pModes.begin(), pModes.end());
    H::MatchSettings().Load(*options, all);
    // Set after Load, so that the random entry is the chosen mode whatever Load selected.
    H::MatchSettings().GameMode = all[0];
    auto provider = std::make_shared<VkCustomRoundOptionsProvider>(all);
    H::RoundProvider = provider;
    return provider;
  }
  static std::array<int, 8> Weights(int pValue) {
    std::array<int, 8> w;
    w.fill(pValue);
    return w;
  }
  VkGameOptions* options = nullptr;
};

}  // namespace

TEST_F(ProvidersTest, CustomOptionsOffOrOnAreCopiedAndOnlyTheWeightsGrow) {
  auto provider = Custom(Modes(2));
  auto& s = H::MatchSettings();
  s.SpeedUp = E_Option::On;
  s.Jetpack = E_Option::On;
  s.Ghost = E_Option::On;
  // Each round must overwrite every option, so this leftover has to be off again after PlayRound.
  H::RoundOptions().LowGravity = E_Option::On;  // left from an earlier round
  PlayRound();
  PlayRound();
  const auto& r = H::RoundOptions();
  EXPECT_EQ(r.SpeedUp, E_Option::On);
  EXPECT_EQ(r.Jetpack, E_Option::On);
  EXPECT_EQ(r.LowGravity, E_Option::Off);
  EXPECT_EQ(r.Ghost, E_Option::On);
  EXPECT_EQ(r.Handicap, E_Option::Off);
  // Each weight starts at 1 and grows by one a round while no modifier is drawn: 1, 2, then 3
  // after two rounds. A rematch puts them back to 1.
  EXPECT_EQ(provider->ModifiersWeight(), Weights(3));
  provider->Rematch();
  EXPECT_EQ(provider->ModifiersWeight(), Weights(1));
}

TEST_F(ProvidersTest, ASingleRandomOptionComesOnInSomeRoundsOnly) {
  Custom(Modes(2));
  H::MatchSettings().Invisible = E_Option::Random;
  int on = 0;
  for (int i = 0; i < 60; ++i) {
    PlayRound();
    on += H::RoundOptions().Invisible == E_Option::On;
  }
  // The bounds are wide so that chance does not fail the test; they only rule out an option that
  // is nearly always on or nearly always off.
  EXPECT_GT(on, 10);
  EXPECT_LT(on, 50);
}

TEST_F(ProvidersTest, IncompatibleRandomOptionsNeverComeOnTogether) {
  Custom(Modes(2));
  H::MatchSettings().SpeedUp = E_Option::Random;
  H::MatchSettings().FastBullet = E_Option::Random;
  std::set<std::pair<E_Option, E_Option>> seen;
  for (int i = 0; i < 60; ++i) {
    PlayRound();
    seen.insert({H::RoundOptions().SpeedUp, H::RoundOptions().FastBullet});
  }
  // Never seeing both on would also hold if neither ever came on, so the next two checks require
  // each to have appeared alone.
  EXPECT_FALSE(seen.contains({E_Option::On, E_Option::On}));
  EXPECT_TRUE(seen.contains({E_Option::On, E_Option::Off}));
  EXPECT_TRUE(seen.contains({E_Option::Off, E_Option::On}));
}

TEST_F(ProvidersTest, TheRandomModePlaysEachEnabledModeOnceBeforeAnyRepeats) {
  auto modes = Modes(4);
  Custom(modes);
  // Custom enabled all four modes, so this toggle turns mode3 off. The provider is then built
  // anew, after the change, to work from the three that remain.
  H::MatchSettings().ToggleGameModeOn("mode3");
  auto provider = std::make_shared<VkCustomRoundOptionsProvider>(
      std::vector<VkMultiplayerDataPtr>{RandomEntry(), modes[0], modes[1], modes[2], modes[3]});
  H::RoundProvider = provider;
  for (int match = 0; match < 5; ++match) {
    std::set<VkMultiplayerDataPtr> played;
    for (int i = 0; i < 3; ++i) {
      PlayRound();
      played.insert(H::RoundOptions().GameMode);
    }
    // Three rounds over three enabled modes must give three different ones; a repeat would leave
    // the set short.
    EXPECT_EQ(played, (std::set<VkMultiplayerDataPtr>{modes[0], modes[1], modes[2]}));
    H::Rematch();
  }
  // A mode chosen outright is played even though it is switched off for the random draw.
  H::MatchSettings().GameMode = modes[3];
  PlayRound();
  EXPECT_EQ(H::RoundOptions().GameMode, modes[3]);
}

TEST_F(ProvidersTest, ACupPlaysItsRecordsAsAPointsMatchOfItsRounds) {
  auto cup = std::make_shared<VkCupData>();
  auto modes = Modes(4);
  for (int i = 0; i < 4; ++i) cup->MutableRounds().push_back({modes[i], {}});
  cup->MutableRounds()[2].Modifiers = {M::Jetpack, M::LowGravity};
  H::RoundProvider = std::make_shared<VkCupOptionsProvider>(cup);
  // These two settings are there to be overruled: the cup plays to its own four rounds, not 9, and
  // keeps the handicap off.
  H::MatchSettings().NbVictories = 9;
  H::MatchSettings().Handicap = E_Option::On;
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(H::IsMatchOver());
    PlayRound();
    const auto& r = H::RoundOptions();
    EXPECT_EQ(r.GameMode, modes[i]);
    EXPECT_TRUE(r.IsChampionship);
    EXPECT_EQ(r.NbVictories, 4);
    EXPECT_EQ(r.Ghost, E_Option::On);
    EXPECT_EQ(r.Handicap, E_Option::Off);
    // Only the third record has modifiers, so the last round also shows that they do not carry
    // over.
    EXPECT_EQ(r.Jetpack, i == 2 ? E_Option::On : E_Option::Off);
    EXPECT_EQ(r.LowGravity, i == 2 ? E_Option::On : E_Option::Off);
  }
  EXPECT_TRUE(H::IsMatchOver());
}

TEST_F(ProvidersTest, ACupWithoutRoundsEndsAfterOneRound) {
  // There is no record to read for the first round, so StartRound has to cope with an empty cup.
  H::RoundProvider = std::make_shared<VkCupOptionsProvider>(std::make_shared<VkCupData>());
  PlayRound();
  EXPECT_TRUE(H::IsMatchOver());
}

TEST_F(ProvidersTest, TheVoteOffersThreeModesAndNeverTheOneJustPlayedAtARefill) {
  auto modes = Modes(5);
  auto provider = std::make_shared<VkBattleRoundOptionsProvider>(Clashdome(modes));
  H::RoundProvider = provider;
  for (int match = 0; match < 10; ++match) {
    auto first = provider->GeneratePresets();
    std::set<VkMultiplayerDataPtr> offered(first.begin(), first.end());
    EXPECT_EQ(offered.size(), 3u);
    provider->SetPreset(first[1]);
    PlayRound();
    EXPECT_EQ(H::RoundOptions().GameMode, first[1]);
    EXPECT_EQ(H::RoundOptions().Ghost, E_Option::On);

    // Three of the five modes are used up, so the first two slots must hold the remaining two, in
    // either order. The third slot comes from a refill, which leaves out the mode just played and
    // the two already offered: only first[0] or first[2] can appear.
    auto second = provider->GeneratePresets();
    std::set<VkMultiplayerDataPtr> rest(modes.begin(), modes.end());
    for (auto& m : first) rest.erase(m);
    EXPECT_EQ(std::set<VkMultiplayerDataPtr>(second.begin(), second.begin() + 2), rest);
    EXPECT_NE(second[2], first[1]);
    EXPECT_FALSE(rest.contains(second[2]));
    provider->SetPreset(second[0]);
    PlayRound();
    H::Rematch();
  }
}

TEST_F(ProvidersTest, AVoteOverTwoModesOffersTheModeJustPlayedOnlyWhenNothingElseIsLeft) {
  auto modes = Modes(2);
  auto provider = std::make_shared<VkBattleRoundOptionsProvider>(Clashdome(modes));
  // Writing the round options directly makes modes[0] count as the mode just played, without
  // playing a round.
  H::RoundOptions().GameMode = modes[0];
  auto offered = provider->GeneratePresets();
  // The first two slots empty the play list; at the refill only the mode just played is left.
  EXPECT_EQ(std::set<VkMultiplayerDataPtr>({offered[0], offered[1]}),
            std::set<VkMultiplayerDataPtr>({modes[0], modes[1]}));
  EXPECT_EQ(offered[2], modes[0]);
}

TEST_F(ProvidersTest, AClashdomePresetResetsTheWeightsOfItsModifiers) {
  auto mode = Mode("invisible only", {M::Invisible});
  // The odds {0, 1} ask for exactly one modifier and the mode allows only Invisible, so the draw
  // has a single possible outcome.
  auto provider = std::make_shared<VkBattleRoundOptionsProvider>(Clashdome({mode}, 0, {0, 1}));
  H::RoundProvider = provider;
  provider->SetFirstMatch();
  PlayRound();
  provider->SetPreset(mode);
  PlayRound();
  EXPECT_EQ(H::RoundOptions().Invisible, E_Option::On);
  // Two rounds take the unused weights from 1 to 3, while the drawn modifier's weight ends at 1,
  // which makes it less likely to be picked next.
  auto expected = Weights(3);
  expected[static_cast<int>(M::Invisible)] = 1;
  EXPECT_EQ(provider->ModifiersWeight(), expected);
}

TEST_F(ProvidersTest, TheRandomClashdomeOpensWithItsFirstModeAndDrawsItAgainOnlyAfterARefill) {
  auto modes = Modes(3);
  auto provider = std::make_shared<VkBattleRandomOptionsProvider>(Clashdome(modes, 1, {1, 1}));
  H::RoundProvider = provider;
  for (int match = 0; match < 5; ++match) {
    PlayRound();
    EXPECT_EQ(H::RoundOptions().GameMode, modes[1]);
    std::set<VkMultiplayerDataPtr> next;
    for (int i = 0; i < 2; ++i) {
      PlayRound();
      next.insert(H::RoundOptions().GameMode);
      EXPECT_EQ(H::RoundOptions().Ghost, E_Option::On);
      EXPECT_EQ(H::RoundOptions().Handicap, E_Option::Off);
    }
    // The opening mode has left the play list, so the next two rounds must be the other two modes
    // in either order. After the rematch the match opens with modes[1] again.
    EXPECT_EQ(next, (std::set<VkMultiplayerDataPtr>{modes[0], modes[2]}));
    H::Rematch();
  }
}

TEST_F(ProvidersTest, ARoundWithoutAVotedPresetStillGetsAMode) {
  auto modes = Modes(3);
  H::RoundProvider = std::make_shared<VkBattleRoundOptionsProvider>(Clashdome(modes));
  LogCapture log;
  // Neither SetPreset nor SetFirstMatch was called, so the provider has to find a mode itself, and
  // reports that with one warning.
  PlayRound();
  EXPECT_TRUE(H::RoundOptions().GameMode);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}
