#include <gtest/gtest.h>

#include "RoundFixture.h"
#include "game/bots/VkBot.h"
#include "game/bots/VkBotLoops.h"
#include "game/bots/VkBotObjectives.h"
#include "game/core/utils/VkFormat.h"
#include "game/characters/look/VkPlayerColourMark.h"
#include "game/menus/screens/VkPauseMenuPanel.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Label.h"

using vktest::RoundRecordingMode;
VK_REGISTER_TYPE(RoundRecordingMode);

namespace {

using vktest::RoundAchievements;
using vktest::RoundFixture;

struct RoundFlowTest : RoundFixture {
  static std::string Translate(const std::string& pKey) {
    return MorvinEngine::UI::MnLocalization::Instance()->Translate(pKey);
  }
};

struct OrderCase {
  const char* name;
  int fighters;
  std::vector<int> deaths;
  std::vector<std::string> tail;  // the calls after StartLevel
};
struct RoundOrderTest : RoundFlowTest, ::testing::WithParamInterface<OrderCase> {};

// The mode sees each fighter once the controller has made its bot and coloured its attacks, and
// before its versus player exists; PostInit once every versus player is registered; StartLevel at
// Go with statistics on; each death after the slot left the list; End once; SetWinner last, only
// after a round of more than two fighters.
TEST_P(RoundOrderTest, TheModeIsCalledInItsFixedOrder) {
  const OrderCase& c = GetParam();
  Slots(c.fighters);
  LaunchMatch(3, false, {}, RoundRecordingModeData());
  ASSERT_TRUE(StartRound());
  h.StepSeconds(0.3);
  std::vector<std::string> expected{"PreInit"};
  std::string slots;
  for (int i = 0; i < c.fighters; ++i) {
    expected.push_back("InitPlayer " + std::to_string(i) + " bots " + std::to_string(i + 1) + " dark");
    slots += std::to_string(i);
  }
  expected.push_back("PlayerCount " + std::to_string(c.fighters));
  expected.push_back("AvailablePlayers " + slots);
  expected.push_back("PostInit wrapped " + std::to_string(c.fighters));
  EXPECT_EQ(RoundRecordingMode::Calls, expected) << "during Ready";

  ASSERT_TRUE(StepUntil([] { return Count("StartLevel") == 1; }, 5));
  for (int slot : c.deaths) {
    Kill(slot);
    h.Step();
  }
  ASSERT_TRUE(ToOutro());
  expected.push_back("StartLevel " + std::to_string(c.fighters) + " stats");
  expected.insert(expected.end(), c.tail.begin(), c.tail.end());
  EXPECT_EQ(RoundRecordingMode::Calls, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Versus, RoundOrderTest,
    ::testing::Values(
        OrderCase{"ThreeFighters", 3, {1, 0}, {"OnPlayerDied 1 gone", "OnPlayerDied 0 gone", "End 1", "SetWinner 2 0"}},
        OrderCase{"Duel", 2, {0}, {"OnPlayerDied 0 gone", "End 1"}}),
    [](const auto& pInfo) { return std::string(pInfo.param.name); });

TEST_F(RoundFlowTest, TheLastTwoDyingInTheSameFrameIsADraw) {
  PlayToGo(3);
  Kill(1);
  h.Step();
  Kill(0);
  Kill(2);
  ASSERT_TRUE(ToOutro());
  VkMultiPlayerLogic* logic = Logic();
  EXPECT_EQ(logic->Winner(), -1);
  EXPECT_EQ(Count("SetWinner"), 0);
  EXPECT_EQ(logic->_resultLabel->Text, Translate(logic->_drawKey));
  EXPECT_EQ(logic->_resultLabel->Color, Color::White());
  ASSERT_EQ(logic->Ranking().size(), 3u);
  EXPECT_EQ(logic->Ranking()[2].PlayerIndex, 1);
  // The round results score it: nobody gets a victory.
  logic->OutroScreen<VkMultiOutroScreen>()->HandleSkip();
  for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(VkMultiHelper::GetStats(slot).Victories, 0) << slot;
}

TEST_F(RoundFlowTest, TheSurvivorRanksFirstAheadOfTheLastDeath) {
  // Slot 0 wears colour 2, so slot 2 wears colour 1 and is called by that colour's number.
  PlayToGo(3, {}, [&](VkMultiPlayerOptions&) { gm->SetPlayerColorIndex(2); });
  h.StepSeconds(1);
  Kill(1);
  h.StepSeconds(0.5);
  Kill(0);
  ASSERT_TRUE(ToOutro());
  VkMultiPlayerLogic* logic = Logic();
  float drawDelta = VkSettings::Instance()->DrawDelta;
  ASSERT_EQ(logic->Winner(), 2);
  ASSERT_EQ(logic->Ranking().size(), 3u);
  EXPECT_EQ(logic->Ranking()[0].PlayerIndex, 2);
  EXPECT_FLOAT_EQ(logic->Ranking()[0].TimeAlive, logic->RoundTime() + 1 + drawDelta);
  EXPECT_NEAR(logic->Ranking()[1].TimeAlive, 1.5f, 0.05f);
  EXPECT_NEAR(logic->Ranking()[2].TimeAlive, 1.0f, 0.05f);
  // Time alive: the round time when it closed, plus one for the survivor.
  EXPECT_NEAR(VkMultiHelper::GetStats(2).TimeAlive, logic->RoundTime() + 1, 1e-4);
  EXPECT_NEAR(VkMultiHelper::GetStats(0).TimeAlive, 1.5f, 0.05f);
  logic->OutroScreen<VkMultiOutroScreen>()->HandleSkip();
  EXPECT_EQ(VkMultiHelper::GetStats(2).Victories, 1) << "scored by the round results";
  std::string player = VkFormat::Format(Translate(logic->_playerKey), 2);
  EXPECT_EQ(logic->_resultLabel->Text, VkFormat::Format(Translate(logic->_winKey), player));
  EXPECT_EQ(logic->_resultLabel->Color, gm->GetPlayerColor(2));
  EXPECT_EQ(RoundRecordingMode::Calls.back(), "SetWinner 2 0");
}

struct ShotDistanceCase {
  const char* name;
  int fighters;
  float atLaunch;
};
struct BotShotDistanceTest : RoundFlowTest, ::testing::WithParamInterface<ShotDistanceCase> {};

// The bots aim from the mode's distance at launch, or its duel distance with two fighters; the
// death that leaves two switches them to the duel distance.
TEST_P(BotShotDistanceTest, FollowsTheFightersLeft) {
  const ShotDistanceCase& c = GetParam();
  Slots(c.fighters);
  VkMultiplayerDataPtr mode = RoundRecordingModeData();
  LoadContext ctx;
  ReadFields(mode.get(), FieldsOf<VkMultiplayerData>(),
             Json::parse(R"({"MaxShotDistance": 6, "MaxShotDistanceDuel": 3})"), ctx);
  LaunchMatch(3, false, {}, mode);
  ASSERT_TRUE(StartRound());
  ASSERT_TRUE(StepUntil([] { return Count("StartLevel") == 1; }, 5));
  ASSERT_EQ(Logic()->Bots().size(), static_cast<size_t>(c.fighters));
  for (VkBot* bot : Logic()->Bots()) EXPECT_EQ(bot->MaxShotDistance, c.atLaunch);
  if (c.fighters < 3) return;
  Kill(0);
  h.Step();
  for (VkBot* bot : Logic()->Bots()) EXPECT_EQ(bot->MaxShotDistance, 3) << "a duel now";
}

INSTANTIATE_TEST_SUITE_P(Versus, BotShotDistanceTest,
                         ::testing::Values(ShotDistanceCase{"ThreeFighters", 3, 6}, ShotDistanceCase{"Duel", 2, 3}),
                         [](const auto& pInfo) { return std::string(pInfo.param.name); });

struct AchievementCase {
  const char* name;
  bool humanWinner;
  bool winnerHit;
  std::vector<std::string> expected;
};
struct RoundAchievementTest : RoundFlowTest, ::testing::WithParamInterface<AchievementCase> {};

// A winner who lost no heart and never fired, with Invisible and AutoJump on: its three feats in
// a fixed order, then the three round counters; a bot or a hurt winner only counts the round.
TEST_P(RoundAchievementTest, TheRoundsAchievementsFollowTheWinner) {
  const AchievementCase& c = GetParam();
  PlayToGo(4, {c.humanWinner}, [](VkMultiPlayerOptions& o) {
    o.Invisible = E_Option::On;
    o.AutoJump = E_Option::On;
  });
  if (c.winnerHit) Fighter(0)->Touch(nullptr, 1, true, E_DeathType::God, std::string());
  h.StepSeconds(0.2);
  for (int slot : {1, 2, 3}) {
    Kill(slot);
    h.Step();
  }
  ASSERT_TRUE(ToOutro());
  ASSERT_EQ(Logic()->Winner(), 0);
  EXPECT_EQ(Logic()->HeartsLost(0), c.winnerHit ? 1 : 0);
  std::vector<std::string> round;
  for (const std::string& call : achievements->calls)
    if (call.find("VersusGhost") == std::string::npos) round.push_back(call);
  EXPECT_EQ(round, c.expected);
}

const std::vector<std::string> kCounters{"add Versus1000 1", "add Versus500 1", "add Versus100 1"};
INSTANTIATE_TEST_SUITE_P(Versus, RoundAchievementTest,
                         ::testing::Values(AchievementCase{"FlawlessHuman",
                                                           true,
                                                           false,
                                                           {"set VersusInvisible 1", "set VersusTrampoline 1",
                                                            "set VersusNoShooting 1", "add Versus1000 1",
                                                            "add Versus500 1", "add Versus100 1"}},
                                           AchievementCase{"HurtHuman", true, true, kCounters},
                                           AchievementCase{"Bot", false, false, kCounters}),
                         [](const auto& pInfo) { return std::string(pInfo.param.name); });

// A pause during Ready holds the countdown: the launch runs once, at the resume countdown's Go.
// While paused, no bot is stepped and neither gold nor time alive grow.
TEST_F(RoundFlowTest, APauseDuringReadyLaunchesOnceAtTheResumeGo) {
  Slots(3);
  LaunchMatch(3, false, {}, RoundRecordingModeData());
  ASSERT_TRUE(StartRound());
  h.StepSeconds(0.3);
  VkMultiPlayerLogic* logic = Logic();
  VkPauseMenuPanel* pause = logic->PauseMenu<VkPauseMenuPanel>();
  ASSERT_NE(pause, nullptr);
  pause->TryPause();
  ASSERT_TRUE(pause->IsPaused());
  // Bots are stepped in the same guarded step that accrues gold.
  float gold = logic->GoldToAdd();
  h.StepSeconds(3);
  EXPECT_EQ(Count("StartLevel"), 0);
  EXPECT_FLOAT_EQ(logic->GoldToAdd(), gold);
  EXPECT_FLOAT_EQ(logic->RoundTime(), 0);

  pause->Resume();
  ASSERT_TRUE(StepUntil([] { return Count("StartLevel") == 1; }, 5));
  EXPECT_FALSE(pause->IsPaused());
  h.StepSeconds(3);
  EXPECT_EQ(Count("StartLevel"), 1);
  EXPECT_GT(logic->GoldToAdd(), gold);
  EXPECT_GT(logic->RoundTime(), 2.5f);

  // Paused in play: time alive and gold stand still.
  pause->TryPause();
  float time = logic->RoundTime();
  gold = logic->GoldToAdd();
  h.StepSeconds(2);
  EXPECT_FLOAT_EQ(logic->RoundTime(), time);
  EXPECT_FLOAT_EQ(logic->GoldToAdd(), gold);
}

}  // namespace

namespace {

// A speed-up due while the game is paused waits for the resume; each one raises the time scale.
TEST_F(RoundFlowTest, ASpeedUpDueDuringAPauseWaitsForTheResume) {
  PlayToGo(3, {}, [](VkMultiPlayerOptions& o) { o.SpeedUp = E_Option::On; });
  VkMultiPlayerLogic* logic = Logic();
  float interval = logic->_speedUpFrequency;
  ASSERT_GT(interval, 1);
  h.StepSeconds(interval - 0.5);
  EXPECT_FLOAT_EQ(MorvinEngine::Game::MnTime::TimeScale(), 1);
  logic->PauseMenu<VkPauseMenuPanel>()->TryPause();
  h.StepSeconds(3);
  EXPECT_FLOAT_EQ(MorvinEngine::Game::MnTime::TimeScale(), 0);
  logic->PauseMenu<VkPauseMenuPanel>()->Resume();
  ASSERT_TRUE(StepUntil([] { return MorvinEngine::Game::MnTime::TimeScale() > 1.01f; }, 3));
  EXPECT_FALSE(logic->PauseMenu<VkPauseMenuPanel>()->IsPaused());
}

// Under a raised time scale a brain's reaction time passes as fast as the fighters move: a turn
// queued with 0.9 s to wait comes after 0.6 s at 1.5 times the speed, not after 0.9 s.
TEST_F(RoundFlowTest, BrainsReactOnTheSpedUpRoundsClock) {
  PlayToGo(2);
  VkBot* bot = Logic()->Bots().front();
  ASSERT_NE(bot, nullptr);
  bot->BeginMatch(std::make_shared<VkObjectiveOnlyLoop>(), std::make_shared<VkNothingObjective>());
  bot->ClearActions();
  MorvinEngine::Game::MnTime::SetTimeScale(1.5f);
  int facing = bot->Player()->Direction();
  bot->AddAction(VkMoveAction(0.9f, -facing));
  h.StepSeconds(0.5);
  EXPECT_EQ(bot->Player()->Direction(), facing) << "0.75 s of play: still waiting";
  h.StepSeconds(0.2);
  EXPECT_EQ(bot->Player()->Direction(), -facing) << "1.05 s of play: turned";
  MorvinEngine::Game::MnTime::SetTimeScale(1);
}

// When the last person dies every brain learns it, a ghost's brain already playing too.
TEST_F(RoundFlowTest, TheLastHumanDyingTellsEveryBrain) {
  PlayToGo(4, {true}, [](VkMultiPlayerOptions& o) { o.Ghost = E_Option::On; });
  VkMultiPlayerLogic* logic = Logic();
  Kill(1);
  h.StepSeconds(logic->_spawnGhostDelay + 0.1);
  ASSERT_NE(logic->GhostBot(1), nullptr);
  ASSERT_NE(std::find(logic->Bots().begin(), logic->Bots().end(), logic->GhostBot(1)), logic->Bots().end());
  for (VkBot* bot : logic->Bots()) EXPECT_FALSE(bot->NoMoreHumans);
  Kill(0);
  h.Step();
  EXPECT_EQ(logic->NbHumanPlayers(), 0);
  ASSERT_EQ(logic->Bots().size(), 3u);  // two fighters' brains and the ghost's
  for (VkBot* bot : logic->Bots()) EXPECT_TRUE(bot->NoMoreHumans);
}

}  // namespace

namespace {

// The wins under the heads-up display show only for the seats that play, and are drawn by the
// match's interface camera with the display, so that they leave with it when the round's screens
// (replay, results, gold) take the screen.
TEST_F(RoundFlowTest, TheWinsRowShowsThePlayingSeatsAndGoesWithTheDisplay) {
  PlayToGo(2);
  auto canvasOf = [](const char* pName) -> Canvas* {
    for (int i = 0; i < SceneManager::SceneCount(); ++i)
      for (GameObject* root : SceneManager::GetSceneAt(i)->Roots())
        if (GameObject* g = root->FindChild(pName)) return g->GetComponent<Canvas>();
    return nullptr;
  };
  Canvas* hud = canvasOf("Hud");
  Canvas* readouts = canvasOf("VersusReadouts");
  ASSERT_TRUE(hud && readouts);
  EXPECT_EQ(readouts->RenderMode, hud->RenderMode);
  EXPECT_EQ(readouts->WorldCamera.Get(), hud->WorldCamera.Get());
  EXPECT_GT(readouts->SortOrder, hud->SortOrder);
  for (int seat = 0; seat < 4; ++seat)
    EXPECT_EQ(readouts->GetGameObject()->FindChild("Wins" + std::to_string(seat))->ActiveSelf(), seat < 2) << seat;
}

}  // namespace

namespace {

// Four fighters are told apart by their player colours whatever their costumes (two of them wear
// the same one): each body has a halo in its colour, and the person's own fighter a marker with
// its number; bots have none.
TEST_F(RoundFlowTest, EveryFighterWearsItsColourAndThePersonsOwnIsMarked) {
  PlayToGo(4, {true});
  VkGameManager* manager = VkGameManager::Instance();
  for (int slot = 0; slot < 4; ++slot) {
    SCOPED_TRACE(slot);
    VkPlayer* fighter = Fighter(slot);
    ASSERT_NE(fighter, nullptr);
    Color colour = manager->GetPlayerColor(slot);
    GameObject* halo = nullptr;
    GameObject* marker = fighter->GetGameObject()->FindChild("Marker");
    std::vector<VkPlayerColourMark*> marks;
    fighter->GetGameObject()->GetComponentsInChildren<VkPlayerColourMark>(marks, true);
    for (VkPlayerColourMark* m : marks)
      if (m->GetGameObject() != marker) halo = m->GetGameObject();
    ASSERT_TRUE(halo && marker);
    Color drawn = halo->GetComponent<SpriteRenderer>()->Color();
    EXPECT_TRUE(halo->ActiveInHierarchy());
    EXPECT_EQ(Color(drawn.r, drawn.g, drawn.b, 1), Color(colour.r, colour.g, colour.b, 1));
    EXPECT_GT(drawn.a, 0.5f);
    EXPECT_EQ(marker->ActiveSelf(), slot == 0) << "a marker over the person's fighter alone";
    // A hit makes the halo shine white for a moment.
    if (slot == 1) {
      auto* mark = halo->GetComponent<VkPlayerColourMark>();
      fighter->SetIsInvincible(false);
      fighter->Touch(nullptr, 1, true, E_DeathType::Bullet, std::string());
      EXPECT_TRUE(mark->IsFlashing());
      EXPECT_EQ(halo->GetComponent<SpriteRenderer>()->Color().g, 1.0f);
      h.StepSeconds(0.5);
      EXPECT_FALSE(mark->IsFlashing());
      EXPECT_EQ(halo->GetComponent<SpriteRenderer>()->Color().g, colour.g);
    }
    if (slot == 0) {
      EXPECT_EQ(marker->GetComponent<SpriteRenderer>()->Color().r, colour.r);
      EXPECT_EQ(marker->FindChild("Tag")->GetComponent<WorldLabel>()->Text,
                VkFormat::Format(Translate("VERSUS_PLAYER_TAG"), 1));
    }
  }
}

}  // namespace
