/*
 * Drives the match set-up screens by arrow presses and taps, then compares the settings held in
 * memory with the text on screen and, for the launch, with the options file. Most tests begin with
 * Open(), which must come first because the rows, Modes() and Rotation() are reached through the
 * opened scene; two tests build a panel by hand to give it lists the scene does not have. A press
 * changes the shared match settings at once, a launch writes them to the file, and each round then
 * takes its own options from them. Expected values are read from the panel's lists where possible,
 * so the checks follow positions in a list rather than fixed numbers.
 */
#include <gtest/gtest.h>

#include "SetupFixture.h"
#include "engine/MnLanguageData.h"
#include "engine/ui/MnLocalization.h"
#include "game/core/settings/VkSettings.h"
#include "game/versus/VkMultiPlayerLogic.h"
#include "game/versus/VkRoundOptionsProviders.h"

namespace {

// Builds the key from the option's integer value, so On, which is 1, gives SETUP_OPTION_1. The
// lookup goes through the language loaded at that moment, as the row's own text does.
std::string Word(int pOption) {
  return MorvinEngine::UI::MnLocalization::Instance()->Translate("SETUP_OPTION_" + std::to_string(pOption));
}

// Keeps a missing key apart from a stored zero: Find gives null for a missing key, which becomes
// nullopt. A comparison with 1 then simply fails to match instead of reading through a null
// pointer.
std::optional<int> StoredInt(const SaveFile& pFile, const char* pKey) {
  const int32_t* v = pFile.ints.Find(pKey);
  return v ? std::optional<int>(*v) : std::nullopt;
}

// Three-state options go Off, On, Random and back; fair play and ghosts only Off and On.
TEST_F(MatchSetup, OptionRowsCycleTheirSettingsAndShowTheirWord) {
  Open();
  struct Case {
    const char* row;
    // A pointer to member lets one loop read a different field of the same settings object for
    // each row.
    E_Option VkMultiPlayerOptions::*value;
    bool threeStates;
  };
  // The first column is the object name in the scene and need not match the field: the Trampoline
  // row drives AutoJump. The last column decides where a left press from Off must land.
  const Case cases[] = {
      {"SpeedUp", &VkMultiPlayerOptions::SpeedUp, true},
      {"Invisible", &VkMultiPlayerOptions::Invisible, true},
      {"Handicap", &VkMultiPlayerOptions::Handicap, false},
      {"Trampoline", &VkMultiPlayerOptions::AutoJump, true},
      {"Ghost", &VkMultiPlayerOptions::Ghost, false},
      {"Jetpack", &VkMultiPlayerOptions::Jetpack, true},
      {"ShortRange", &VkMultiPlayerOptions::ShortRange, true},
      {"LowGravity", &VkMultiPlayerOptions::LowGravity, true},
      {"FastBullet", &VkMultiPlayerOptions::FastBullet, true},
      {"ShootBehind", &VkMultiPlayerOptions::ShootBehind, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    std::string row = std::string("GameModeSelection/Panel/Options/") + c.row;
    // The sequence below only holds from Off, so another starting value ends the test here. With
    // three states the presses give Off, Random, Off, On; with two they give Off, On, Off, On.
    ASSERT_EQ(Settings().*c.value, E_Option::Off);
    Arrow(c.row, false);
    // Left from the first state wraps to the last one, which is Random for a three-state row and
    // On for a two-state row.
    E_Option back = c.threeStates ? E_Option::Random : E_Option::On;
    EXPECT_EQ(Settings().*c.value, back) << "left from Off";
    EXPECT_EQ(Value(row), Word(static_cast<int>(back)));
    Arrow(c.row, true);
    EXPECT_EQ(Settings().*c.value, E_Option::Off);
    Arrow(c.row, true);
    EXPECT_EQ(Settings().*c.value, E_Option::On);
    EXPECT_EQ(Value(row), Word(1));
    EXPECT_EQ(Modes()->CurrentButton(), Get<VkArrowNavigableButton>(row)) << "the tapped row is the selected one";
  }
}

// The victories index stays when the match type changes: the other list's entry is stored.
TEST_F(MatchSetup, MatchTypeAndLengthStoreTheTargetOfTheListInForce) {
  Open();
  ASSERT_FALSE(Settings().IsChampionship);
  // Every later index is counted from this one: right gives 2, the type change keeps 2, two rights
  // give 3 then 0, and left gives 3.
  ASSERT_EQ(Modes()->NbVictoriesIndex(), 1) << "the default 3 victories";
  Arrow("Victories", true);
  EXPECT_EQ(Settings().NbVictories, Modes()->_nbVictoriesValues[2]);
  Arrow("MatchType", true);
  EXPECT_TRUE(Settings().IsChampionship);
  // Index 2 is unchanged, but it now points into the rounds list, so the stored number must be
  // that list's third entry.
  EXPECT_EQ(Settings().NbVictories, Modes()->_nbRoundsValues[2]);
  auto* title = Get<VkValueLocalizedString>("GameModeSelection/Panel/Match/VictoryLabel");
  EXPECT_EQ(title->Key, "SETUP_CHAMPIONSHIP_TITLE");
  EXPECT_EQ(title->Value(), std::to_string(Modes()->_nbRoundsValues[2]));
  Arrow("Victories", true);
  Arrow("Victories", true);
  EXPECT_EQ(Modes()->NbVictoriesIndex(), 0) << "wraps past the last entry";
  Arrow("Victories", false);
  EXPECT_EQ(Modes()->NbVictoriesIndex(), 3);
  Arrow("MatchType", false);
  EXPECT_FALSE(Settings().IsChampionship);
  // Index 3 was reached in the rounds list and is carried back, so the stored number is now the
  // fourth entry of the victories list.
  EXPECT_EQ(Settings().NbVictories, Modes()->_nbVictoriesValues[3]);
}

// The victory label takes its singular for a single victory, in both languages.
TEST_F(MatchSetup, VictoryLabelCountsOneVictoryInTheSingular) {
  Open();
  auto* loc = MorvinEngine::UI::MnLocalization::Instance();
  auto* label = Get<Label>("GameModeSelection/Panel/Match/VictoryLabel");
  ASSERT_NE(label, nullptr);
  // The singular can only be tested if the first entry is 1, so this guards the texts expected
  // below.
  ASSERT_EQ(Modes()->_nbVictoriesValues[0], 1);
  struct Case {
    const char* language;
    const char* one;
    const char* three;
  } cases[] = {
      {"localization/english.json", "First to 1 victory", "First to 3 victories"},
      {"localization/french.json", "Premier à 1 victoire", "Premier à 3 victoires"},
  };
  // Each pass goes left from index 1 to 0 and right again to 1, so the second language starts from
  // the same entry as the first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    // The language is changed before the presses, and the label is read only after a press has
    // refreshed it.
    loc->LoadLanguage(Resources::Load<MorvinEngine::MnLanguageData>(c.language));
    Arrow("Victories", false);
    EXPECT_EQ(label->Text, c.one);
    Arrow("Victories", true);
    EXPECT_EQ(label->Text, c.three);
  }
}

TEST_F(MatchSetup, ModeCarouselWrapsAndDescribesTheMode) {
  Open();
  const auto& modes = Modes()->GameModes();
  // modes[1] is read further down, so a shorter list must stop the test here.
  ASSERT_GE(modes.size(), 2u);
  ASSERT_EQ(Modes()->CurrentGameModeIndex(), 0);
  // From index 0, left wraps to the last mode; the two rights that follow go to 0 and then to 1.
  Arrow("GameMode", false);
  EXPECT_EQ(Settings().GameMode, modes.back());
  Arrow("GameMode", true);
  Arrow("GameMode", true);
  EXPECT_EQ(Settings().GameMode, modes[1]);
  auto* loc = MorvinEngine::UI::MnLocalization::Instance();
  EXPECT_EQ(Value("GameModeSelection/Panel/Match/GameMode"), loc->Translate(modes[1]->KeyName()));
  auto* description = Get<Label>("GameModeSelection/Panel/Match/Description/Text");
  EXPECT_EQ(description->Text, loc->Translate(modes[1]->KeyDescription()));
  // Selecting another row shows its description; its value does not change.
  Arrow("SpeedUp", true);
  EXPECT_EQ(description->Text, loc->Translate("SETUP_SPEED_UP_DESCRIPTION"));
}

// Stored settings the lists do not hold: the mode falls back to the first entry, the victories to
// the second entry, or the first when the lists have one entry.
TEST_F(MatchSetup, StoredSettingsOutsideTheListsFallBack) {
  // The capture starts before Open because the message about the stored number is logged while the
  // panel opens.
  LogCapture log;
  Open([](VkGameOptions& pOptions, VkGameSave&) {
    pOptions.SetString(VkMultiPlayerOptions::GAME_MODE, "no_such_mode");
    pOptions.SetInt(VkMultiPlayerOptions::NB_VICTORIES, 4);
  });
  EXPECT_EQ(Modes()->CurrentGameModeIndex(), 0);
  EXPECT_EQ(Settings().GameMode, Modes()->GameModes().front());
  EXPECT_EQ(Modes()->NbVictoriesIndex(), 1);
  // The setting itself is corrected along with the index, so the unsupported 4 does not stay
  // behind in the match settings.
  EXPECT_EQ(Settings().NbVictories, Modes()->_nbVictoriesValues[1]);
  EXPECT_TRUE(log.Contains("stored number of victories 4 is not offered"));
}

TEST_F(MatchSetup, OneEntryVictoryListsFallBackToTheirOnlyEntry) {
  LogCapture log;
  VkMultiHelper::MatchSettings().NbVictories = 4;
  VkMultiHelper::IsInit = true;  // keep the settings above
  GameObject* g = GameObject::Create("Panel");
  // The object stays inactive until its lists are filled, so the panel's activation works with the
  // one-entry lists.
  g->SetActive(false);
  auto* panel = g->AddComponent<VkGameModeSelectionPanel>();
  panel->_nbVictoriesValues = {2};
  panel->_nbRoundsValues = {6};
  panel->_victoriesKeys = {"SETUP_LENGTH_0"};
  g->SetActive(true);
  h.Step();
  // 4 is not in {2}, and the usual fallback index 1 would lie past the end of a one-entry list, so
  // index 0 and its value 2 are expected.
  EXPECT_EQ(panel->NbVictoriesIndex(), 0);
  EXPECT_EQ(VkMultiHelper::MatchSettings().NbVictories, 2);
  // The type is switched in the helper, not by a press on the panel, so ShowPanel has to bring the
  // number in line with the other list: 2 becomes 6.
  VkMultiHelper::ToogleMatchType();
  panel->ShowPanel();
  EXPECT_EQ(VkMultiHelper::MatchSettings().NbVictories, 6);
}

// The rotation panel switches modes in and out of the random draw; the last one stays in.
TEST_F(MatchSetup, RotationKeepsOneModeOnAndShowsTheStoredFlags) {
  Open();
  Tap("GameModeSelection/Panel/Match/SettingsButton");
  ASSERT_TRUE(Arrive("GameModeSelection/ModeOptions"));
  int items = static_cast<int>(Rotation()->_gameModeOptionItems.size());
  ASSERT_EQ(Settings().AvailableGameModesCount(), items);
  auto item = [](int i) { return "GameModeSelection/ModeOptions/Items/Item" + std::to_string(i); };
  // Starts at 1 so that item 0 is the one left on. With two states either arrow toggles, so Right
  // switches an on row off here and Left switches an off row on below.
  for (int i = 1; i < items; ++i) Tap(item(i) + "/Row/Right");
  EXPECT_EQ(Settings().AvailableGameModesCount(), 1);
  std::string last = Get<VkGameModeOptionItem>(item(0))->GameMode();
  EXPECT_TRUE(Settings().GetIsGameModeOn(last));
  Tap(item(0) + "/Row/Left");
  EXPECT_TRUE(Settings().GetIsGameModeOn(last)) << "the last mode on refuses";
  EXPECT_EQ(Settings().AvailableGameModesCount(), 1);
  Tap(item(1) + "/Row/Left");
  EXPECT_EQ(Settings().AvailableGameModesCount(), 2) << "a mode that is off can always come back";

  // Down and up again: the rows read the stored flags.
  Settings().ToggleGameModeOn(Get<VkGameModeOptionItem>(item(2))->GameMode());
  Tap("TopMenu/Safe/Back");
  ASSERT_TRUE(Arrive("GameModeSelection/Panel"));
  Tap("GameModeSelection/Panel/Match/SettingsButton");
  ASSERT_TRUE(Arrive("GameModeSelection/ModeOptions"));
  auto* vocabulary = VkSettings::Instance()->Vocabulary.get();
  auto* loc = MorvinEngine::UI::MnLocalization::Instance();
  EXPECT_EQ(Value(item(2) + "/Row"), loc->Translate(vocabulary->OnKey()));
  EXPECT_EQ(Value(item(3) + "/Row"), loc->Translate(vocabulary->OffKey()));
  // The file may not exist yet, which passes as well. Find's pointer is tested only for presence,
  // so even a stored false would fail this check.
  EXPECT_FALSE(OptionsFile().read && OptionsFile().bools.Find(VkMultiPlayerOptions::GameModeOnKey(last)))
      << "the flags reach the file only at a launch";
}

// An authored list that does not match the modes: extra items hide, extra modes are left out.
TEST_F(MatchSetup, RotationItemsAndModesOfDifferentCountsDoNotOverrun) {
  LogCapture log;
  auto make = [](const std::string& pName) {
    auto m = std::make_shared<VkMultiplayerData>();
    m->SetName(pName);
    return m;
  };
  std::vector<VkMultiplayerDataPtr> modes{make("a"), make("b"), make("c")};
  VkMultiHelper::Init(modes);
  GameObject* root = GameObject::Create("Rotation");
  auto* panel = root->AddComponent<VkGameModeOptionPanel>();
  // Two items for three modes: a and b get a row, and c is left out with a log message.
  for (int i = 0; i < 2; ++i)
    panel->_gameModeOptionItems.emplace_back(GameObject::Create("Item", root)->AddComponent<VkGameModeOptionItem>());
  panel->SetData(modes);
  EXPECT_EQ(panel->_gameModeOptionItems[1]->GameMode(), "b");
  EXPECT_TRUE(log.Contains("2 items for 3 modes"));

  panel->_gameModeOptionItems.emplace_back(GameObject::Create("Item", root)->AddComponent<VkGameModeOptionItem>());
  panel->_gameModeOptionItems.emplace_back(GameObject::Create("Item", root)->AddComponent<VkGameModeOptionItem>());
  // Now four items for three modes: the third item takes c, and the fourth has nothing to show.
  panel->SetData(modes);
  EXPECT_TRUE(panel->_gameModeOptionItems[2]->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(panel->_gameModeOptionItems[3]->GetGameObject()->ActiveSelf()) << "an item without a mode hides";
  panel->ShowPanel();
}

// The set-up reaches the options file at the launch only, and the rounds take its mode, rotation,
// scoring and options.
TEST_F(MatchSetup, LaunchWritesTheSettingsAndTheRoundsPlayThem) {
  Open();
  // All options start Off, so one press gives On and two give Random.
  Arrow("SpeedUp", true);
  Arrow("Ghost", true);
  Arrow("Jetpack", true);
  Arrow("Jetpack", true);  // Random
  Arrow("MatchType", true);
  // Comes after the match type change, so index 1 goes to 0 in the rounds list; that entry is what
  // the file and the rounds must hold.
  Arrow("Victories", false);
  ASSERT_EQ(Settings().GameMode, Modes()->GameModes().front()) << "the random entry";
  ASSERT_TRUE(Settings().GameMode->IsRandom());
  // Only one mode left in the rotation.
  Tap("GameModeSelection/Panel/Match/SettingsButton");
  ASSERT_TRUE(Arrive("GameModeSelection/ModeOptions"));
  auto item = [](int i) { return "GameModeSelection/ModeOptions/Items/Item" + std::to_string(i); };
  int items = static_cast<int>(Rotation()->_gameModeOptionItems.size());
  // Leaves only the last item on. The random entry then has a single possible result, which makes
  // the drawn mode predictable.
  for (int i = 0; i < items - 1; ++i) Tap(item(i) + "/Row/Right");
  std::string only = Get<VkGameModeOptionItem>(item(items - 1))->GameMode();
  Tap("TopMenu/Safe/Back");
  ASSERT_TRUE(Arrive("GameModeSelection/Panel"));

  SaveFile before = OptionsFile();
  // Passes when the key is missing as well as when it holds another number.
  EXPECT_NE(StoredInt(before, VkMultiPlayerOptions::SPEED_UP), std::optional<int>(1))
      << "not written before the launch";

  const int rounds = Modes()->_nbRoundsValues[0];  // the menu scene goes with the launch
  ToBotPanel();
  Tap("MultiCharacterSelection/BotPanel/Box/Continue");
  EXPECT_EQ(VkGameManager::Instance()->MenuState(), E_MenuState::Multi);
  EXPECT_EQ(VkMultiHelper::MatchType, E_MatchType::Custom);
  ASSERT_NE(std::dynamic_pointer_cast<VkCustomRoundOptionsProvider>(VkMultiHelper::RoundProvider), nullptr);

  // The first arena loads with the versus round controller, which takes its round from the set-up.
  ASSERT_TRUE(StepUntil([] { return FirstStart::Find<VkMultiPlayerLogic>() != nullptr; }, 10));
  EXPECT_EQ(VkMultiHelper::Rounds(), 1);
  ASSERT_TRUE(VkMultiHelper::RoundOptions().GameMode);
  EXPECT_EQ(VkMultiHelper::RoundOptions().GameMode->Name(), only);
  EXPECT_EQ(VkMultiHelper::RoundOptions().SpeedUp, E_Option::On);

  SaveFile after = OptionsFile();
  ASSERT_TRUE(after.read);
  EXPECT_EQ(StoredInt(after, VkMultiPlayerOptions::SPEED_UP), 1);
  EXPECT_EQ(StoredInt(after, VkMultiPlayerOptions::GHOST), 1);
  // The file keeps Random itself, stored as 2, and not the state drawn for the first round.
  EXPECT_EQ(StoredInt(after, VkMultiPlayerOptions::JETPACK), 2);
  EXPECT_EQ(StoredInt(after, VkMultiPlayerOptions::NB_VICTORIES), rounds);
  ASSERT_NE(after.bools.Find(VkMultiPlayerOptions::MATCH_TYPE), nullptr);
  EXPECT_TRUE(*after.bools.Find(VkMultiPlayerOptions::MATCH_TYPE));

  // Each StartRound makes the round's options anew, so the draw is checked over several rounds,
  // while the fixed settings must come through unchanged each time.
  for (int round = 0; round < 3; ++round) {
    VkMultiHelper::StartRound();
    const VkMultiPlayerOptions& r = VkMultiHelper::RoundOptions();
    ASSERT_TRUE(r.GameMode);
    EXPECT_EQ(r.GameMode->Name(), only) << "the random entry draws from the rotation";
    EXPECT_TRUE(r.IsChampionship);
    EXPECT_EQ(r.NbVictories, rounds);
    EXPECT_EQ(r.SpeedUp, E_Option::On);
    EXPECT_EQ(r.Ghost, E_Option::On);
    EXPECT_NE(r.Jetpack, E_Option::Random) << "a random option is drawn for the round";
    EXPECT_EQ(r.Invisible, E_Option::Off);
    EXPECT_EQ(r.BotsDifficulty, Settings().BotsDifficulty);
  }
}

}  // namespace
