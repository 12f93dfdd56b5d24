/*
 * Checks how the versus match options are loaded from and saved to the options file: defaults, the
 * round trip and the mending of bad values. A test hands the fixture's options object and mode
 * list to Load, then compares the fields of O. Tests of damaged data write raw keys into the
 * options object first. Modes are toggled and counted only after a Load, which builds their flags
 * from the list it is given.
 */
#include <gtest/gtest.h>

#include "VersusFixture.h"
#include "game/versus/VkMultiPlayerOptions.h"

namespace {

using O = VkMultiPlayerOptions;

class MatchOptionsTest : public VersusTest {
 protected:
  void SetUp() override {
    VersusTest::SetUp();
    // Order matters, as the tests pick modes by index: modes[0] is the random entry Load falls
    // back to, modes[2] is rocket. The tutorial's false keeps it out of the random draw, so it
    // gets no flag.
    modes = {RandomEntry(), Mode("bomb"), Mode("rocket"), Mode("tutorial", {}, false)};
    options = StartOptions();
  }
  std::vector<VkMultiplayerDataPtr> modes;
  VkGameOptions* options = nullptr;
};

}  // namespace

TEST_F(MatchOptionsTest, AFreshFileGivesTheDefaults) {
  O o;
  o.Load(*options, modes);
  EXPECT_EQ(o.ClashdomeMode, E_ClashdomeMode::Vote);
  EXPECT_EQ(o.PlayerLevel, 0);
  EXPECT_FALSE(o.IsChampionship);
  EXPECT_EQ(o.NbVictories, 3);
  EXPECT_EQ(o.BotsCount, 4);
  EXPECT_EQ(o.BotsDifficulty, E_BotsDifficulty::Easy);
  for (E_Option v : {o.SpeedUp, o.Invisible, o.Handicap, o.AutoJump, o.Ghost, o.Jetpack, o.ShortRange, o.LowGravity,
                     o.FastBullet, o.ShootBehind})
    EXPECT_EQ(v, E_Option::Off);
  EXPECT_EQ(o.GameMode, modes[0]);
  // Only randomisable modes have a flag, all on.
  EXPECT_EQ(o.AvailableGameModes(), (std::map<std::string, bool>{{"bomb", true}, {"rocket", true}}));
  EXPECT_EQ(o.AvailableGameModesCount(), 2);
  // A mode without a flag reads as off.
  EXPECT_FALSE(o.GetIsGameModeOn("tutorial"));
}

TEST_F(MatchOptionsTest, SavedSettingsComeBackInTheFileWithTheirTypes) {
  O o;
  o.Load(*options, modes);
  o.ClashdomeMode = E_ClashdomeMode::Random;
  o.PlayerLevel = 2;
  o.IsChampionship = true;
  o.NbVictories = 5;
  o.BotsCount = 2;
  o.BotsDifficulty = E_BotsDifficulty::Insane;
  o.SpeedUp = E_Option::Random;
  o.Ghost = E_Option::On;
  o.ShootBehind = E_Option::On;
  o.GameMode = modes[2];
  // Toggle returns the new state: bomb starts on, so this gives false and leaves one of two modes
  // enabled.
  EXPECT_FALSE(o.ToggleGameModeOn("bomb"));
  EXPECT_EQ(o.AvailableGameModesCount(), 1);
  o.Save(*options);

  // Read from the file itself, so a value stored under the wrong type shows up, which a round trip
  // through Load could hide.
  SaveFile f(File("options"));
  ASSERT_TRUE(f.read);
  ASSERT_TRUE(f.bools.Find("MTY"));
  EXPECT_TRUE(*f.bools.Find("MTY"));
  EXPECT_FALSE(f.ints.Find("MTY"));
  EXPECT_EQ(*f.ints.Find("NBV"), 5);
  // Enums are stored as their number: Insane as 3, and Random as 2 below.
  EXPECT_EQ(*f.ints.Find("BTD"), 3);
  EXPECT_EQ(*f.ints.Find("SPU"), 2);
  EXPECT_EQ(*f.strings.Find("GM"), std::optional<std::string>("rocket"));
  EXPECT_FALSE(*f.bools.Find("GM_bomb"));
  EXPECT_TRUE(*f.bools.Find("GM_rocket"));
  EXPECT_FALSE(f.bools.Find("GM_tutorial"));

  // A second object, so values left in o can't hide a field that Load failed to fill.
  O back;
  back.Load(*options, modes);
  EXPECT_EQ(back.ClashdomeMode, E_ClashdomeMode::Random);
  EXPECT_EQ(back.PlayerLevel, 2);
  EXPECT_TRUE(back.IsChampionship);
  EXPECT_EQ(back.NbVictories, 5);
  EXPECT_EQ(back.BotsCount, 2);
  EXPECT_EQ(back.BotsDifficulty, E_BotsDifficulty::Insane);
  EXPECT_EQ(back.SpeedUp, E_Option::Random);
  EXPECT_EQ(back.Ghost, E_Option::On);
  EXPECT_EQ(back.ShootBehind, E_Option::On);
  EXPECT_EQ(back.GameMode, modes[2]);
  EXPECT_FALSE(back.GetIsGameModeOn("bomb"));
  EXPECT_EQ(back.AvailableGameModesCount(), 1);
}

TEST_F(MatchOptionsTest, AModeNamedLikeAKeyKeepsItsFlagApartFromThatKey) {
  // A mode's flag is stored under its name with GM_ in front, so mode MTY uses GM_MTY and leaves
  // the championship key MTY alone.
  std::vector<VkMultiplayerDataPtr> clashing{Mode("MTY"), Mode("GM"), Mode("CST")};
  O o;
  o.Load(*options, clashing);
  o.IsChampionship = true;
  o.GameMode = clashing[1];
  o.ToggleGameModeOn("MTY");
  // Consent is held in the same options object but is no match option; saving and loading the
  // match options must leave it as it was.
  options->SetGaveConsent(true);
  o.Save(*options);

  O back;
  back.Load(*options, clashing);
  EXPECT_TRUE(back.IsChampionship);
  EXPECT_EQ(back.GameMode, clashing[1]);
  EXPECT_FALSE(back.GetIsGameModeOn("MTY"));
  EXPECT_TRUE(back.GetIsGameModeOn("GM"));
  EXPECT_TRUE(options->GaveConsent());
}

TEST_F(MatchOptionsTest, AStoredValueOutOfRangeTakesItsDefaultWithOneWarning) {
  // A row sets one of the two member pointers and leaves the other null. Ghost takes only Off and
  // On, so its stored 2 is out of range, though SpeedUp accepts 2 as Random.
  struct Case {
    const char* key;
    int stored;
    int expected;
    int O::*intField;
    E_Option O::*optionField;
  } cases[] = {
      {"NBV", 0, 3, &O::NbVictories, nullptr},
      {"NBV", -4, 3, &O::NbVictories, nullptr},
      {"NBV", 100000, 3, &O::NbVictories, nullptr},
      {"BTC", 5, 4, &O::BotsCount, nullptr},
      {"BTC", -1, 4, &O::BotsCount, nullptr},
      {"PLV", -1, 0, &O::PlayerLevel, nullptr},
      {"SPU", 3, 0, nullptr, &O::SpeedUp},
      {"SHD", -1, 0, nullptr, &O::ShootBehind},
      {"GH", 2, 0, nullptr, &O::Ghost},
      {"HP", 7, 0, nullptr, &O::Handicap},
  };
  for (auto& c : cases) {
    // Clears the previous row's bad key, which would otherwise add a second warning.
    options->Reset();
    options->SetInt(c.key, c.stored);
    LogCapture log;
    O o;
    o.Load(*options, modes);
    int got = c.intField ? o.*c.intField : static_cast<int>(o.*c.optionField);
    EXPECT_EQ(got, c.expected) << c.key << " " << c.stored;
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << c.key << " " << c.stored;
  }
  // These enums fit neither pointer type in Case. Insane is 3, so 4 is the first difficulty past
  // the end.
  for (auto [key, stored] : {std::pair{"BTD", 4}, {"BTD", -1}, {"CDM", 2}}) {
    options->Reset();
    options->SetInt(key, stored);
    LogCapture log;
    O o;
    o.Load(*options, modes);
    EXPECT_EQ(o.BotsDifficulty, E_BotsDifficulty::Easy);
    EXPECT_EQ(o.ClashdomeMode, E_ClashdomeMode::Vote);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << key << " " << stored;
  }
}

TEST_F(MatchOptionsTest, AnUnknownModeOrEveryModeSwitchedOffIsMendedWithOneWarning) {
  options->SetString("GM", std::string("removed_mode"));
  {
    LogCapture log;
    O o;
    o.Load(*options, modes);
    EXPECT_EQ(o.GameMode, modes[0]);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  }
  options->Reset();
  // With both flags off no mode would be left to draw, so Load switches them all on again and
  // warns once for the set, not once per flag.
  options->SetBool("GM_bomb", false);
  options->SetBool("GM_rocket", false);
  LogCapture log;
  O o;
  o.Load(*options, modes);
  EXPECT_TRUE(o.GetIsGameModeOn("bomb"));
  EXPECT_TRUE(o.GetIsGameModeOn("rocket"));
  EXPECT_EQ(o.AvailableGameModesCount(), 2);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(MatchOptionsTest, AGameModeSetBeforeTheLoadStays) {
  options->SetString("GM", std::string("bomb"));
  O o;
  // Load takes the stored mode only when GameMode is still empty, so rocket wins over the saved
  // bomb.
  o.GameMode = modes[2];
  o.Load(*options, modes);
  EXPECT_EQ(o.GameMode, modes[2]);
}

TEST_F(MatchOptionsTest, ToggleCountsTheEnabledModesAndRefusesOtherNames) {
  O o;
  o.Load(*options, modes);
  EXPECT_FALSE(o.ToggleGameModeOn("rocket"));
  EXPECT_EQ(o.AvailableGameModesCount(), 1);
  EXPECT_TRUE(o.ToggleGameModeOn("rocket"));
  EXPECT_EQ(o.AvailableGameModesCount(), 2);
  LogCapture log;
  // A refusal returns false, just as switching a mode off does; the warning and the unchanged
  // count tell them apart. Names are case-sensitive, so Rocket is refused too.
  EXPECT_FALSE(o.ToggleGameModeOn("tutorial"));
  EXPECT_FALSE(o.ToggleGameModeOn("Rocket"));
  EXPECT_EQ(o.AvailableGameModesCount(), 2);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}
