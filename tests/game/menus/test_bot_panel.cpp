/*
 * Drives the bot panels with taps and stepped frames, then compares the match settings with what
 * the panels show. The first three tests open the menus through the fixture and walk to the
 * multiplayer bot panel, while the last builds the simple panel on a bare object and calls it
 * directly. The settings are shared state, so tests that depend on a starting value set or assert
 * it first.
 */
#include <gtest/gtest.h>

#include "SetupFixture.h"
#include "engine/ui/MnLocalization.h"

namespace {

constexpr const char* kBots = "MultiCharacterSelection/BotPanel";

std::string CountRow() { return std::string(kBots) + "/Box/Count"; }
std::string DifficultyRow() { return std::string(kBots) + "/Box/Difficulty"; }

// With one human at least one bot plays and at most three; the arrows wrap between the two.
TEST_F(MatchSetup, BotCountStaysWithinTheFreeSeatsAndWraps) {
  struct Case {
    int stored, shown;
  };
  for (Case c : {Case{0, 1}, Case{4, 3}, Case{2, 2}}) {
    SCOPED_TRACE("stored " + std::to_string(c.stored));
    Open([&](VkGameOptions& pOptions, VkGameSave&) { pOptions.SetInt(VkMultiPlayerOptions::BOTS_COUNT, c.stored); });
    ToBotPanel();
    EXPECT_EQ(Settings().BotsCount, c.shown);
    EXPECT_EQ(Value(CountRow()), std::to_string(c.shown));
    EXPECT_EQ(Bots()->MinBots(), 1);
    EXPECT_EQ(Bots()->MaxBots(), 3);
    // Rebuilds the fixture by hand so that each stored count is read by newly opened menus. The
    // closing SetUp also leaves a live fixture for the Open after the loop.
    TearDown();
    SetUp();
  }
  Open([](VkGameOptions& pOptions, VkGameSave&) { pOptions.SetInt(VkMultiPlayerOptions::BOTS_COUNT, 3); });
  ToBotPanel();
  Tap(CountRow() + "/Right");
  EXPECT_EQ(Value(CountRow()), "1");
  Tap(CountRow() + "/Left");
  EXPECT_EQ(Value(CountRow()), "3");
  EXPECT_EQ(Settings().BotsCount, 3);
}

TEST_F(MatchSetup, BotDifficultyCyclesThroughTheFourLevels) {
  Open();
  ToBotPanel();
  auto* loc = MorvinEngine::UI::MnLocalization::Instance();
  // The list starts after Easy, which the assertion below confirms as the starting level. Four
  // right taps end on Easy again, so the left tap after the loop must wrap to Insane.
  const E_BotsDifficulty order[] = {E_BotsDifficulty::Medium, E_BotsDifficulty::Hard, E_BotsDifficulty::Insane,
                                    E_BotsDifficulty::Easy};
  ASSERT_EQ(Settings().BotsDifficulty, E_BotsDifficulty::Easy);
  for (E_BotsDifficulty d : order) {
    Tap(DifficultyRow() + "/Right");
    EXPECT_EQ(Settings().BotsDifficulty, d);
    // The enum's value indexes the key table, so the keys must stay in enum order.
    EXPECT_EQ(Value(DifficultyRow()), loc->Translate(Bots()->_botsDifficultyKeys[static_cast<size_t>(d)]));
  }
  Tap(DifficultyRow() + "/Left");
  EXPECT_EQ(Settings().BotsDifficulty, E_BotsDifficulty::Insane);
}

// The panel takes input only after its delay; its back closes it a frame later and hands input
// back to the character selection, whose player slot stays as validated.
TEST_F(MatchSetup, BotPanelBackReturnsToTheCharacterSelection) {
  Open();
  Tap("GameModeSelection/Panel/ContinueButton");
  ASSERT_TRUE(Arrive("MultiCharacterSelection/Selection"));
  Tap("MultiCharacterSelection/Selection/Validate");
  EXPECT_TRUE(Bots()->Shown());
  EXPECT_FALSE(HasInput(kBots));
  EXPECT_FALSE(HasInput("MultiCharacterSelection/Selection"));
  auto* top = Get<VkTopMenu>("TopMenu");
  EXPECT_FALSE(top->_backButton->Interactable());
  h.StepSeconds(Bots()->_focusDelay);
  h.Step();
  EXPECT_TRUE(HasInput(kBots));

  Tap(std::string(kBots) + "/Box/Back");
  EXPECT_TRUE(Bots()->Shown()) << "closes on the next frame";
  EXPECT_FALSE(HasInput(kBots));
  h.Step();
  EXPECT_FALSE(Bots()->Shown());
  EXPECT_FALSE(Bots()->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(HasInput("MultiCharacterSelection/Selection"));
  EXPECT_TRUE(top->_backButton->Interactable());
  EXPECT_NE(VkGameManager::Instance()->PlayerData[0].CostumeData, nullptr);
  EXPECT_EQ(VkGameManager::Instance()->PlayerData[1].CostumeData, nullptr) << "no bot dressed without a launch";
}

// The cups' panel fills every free seat: its count is not a choice.
TEST_F(MatchSetup, SimpleBotPanelSeatsABotInEveryFreeSeat) {
  GameObject* g = GameObject::Create("SimpleBots");
  auto* panel = g->AddComponent<VkSimpleBotPanel>();
  h.Step();
  EXPECT_FALSE(g->ActiveSelf());
  int launches = 0;
  for (int humans : {1, 2}) {
    // Zero matches neither expected count, 3 bots for one human and 2 for two, so a value left by
    // the previous pass cannot satisfy the check.
    Settings().BotsCount = 0;
    panel->ShowPanel(
        nullptr, [&] { ++launches; }, humans);
    EXPECT_TRUE(panel->Shown());
    panel->HandleValidate();
    EXPECT_EQ(Settings().BotsCount, 4 - humans);
    EXPECT_FALSE(g->ActiveSelf());
  }
  // No frame is stepped in the loop, so both launches must have happened during the calls
  // themselves.
  EXPECT_EQ(launches, 2);
}

}  // namespace
