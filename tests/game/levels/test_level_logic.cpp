#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "LevelFixture.h"
#include "engine/game/MnTime.h"
#include "RecordingBoard.h"
#include "game/levels/VkRandomGameMode.h"
#include "game/menus/screens/VkGoldScreen.h"
#include "game/menus/screens/VkOutroMenus.h"
#include "game/menus/screens/VkOutroScreen.h"

using MorvinEngine::Game::MnTime;

namespace {

using vktest::FindLive;

struct LevelLogic : vktest::LevelFixture {
  // Kills every enemy in the arena with a hit of the fighter.
  int KillAll() {
    int n = 0;
    for (VkEnemy* e : ActiveEnemies()) {
      e->Touch(Fighter(), 1, true, E_DeathType::Bullet, std::string());
      ++n;
    }
    return n;
  }
  int StoredInt(const std::string& pKey) { return VkGameSave::Instance()->GetInt(pKey, -1); }
  // A level played by the automatic player from a seed: its score and the last wave shown.
  // The level's game modes (a random one's candidates in its place) go into rpModes.
  std::pair<int, int> SeededPlay(int pLevel, uint32_t pSeed, double pSeconds = 90,
                                 std::set<std::string>* rpModes = nullptr) {
    Random::Seed(pSeed);
    LogCapture log;
    EXPECT_TRUE(PlayToFight(pLevel)) << "level " << pLevel;
    VkEndlessGameLogic* logic = Level();
    for (VkIGameMode* mode : rpModes&& logic ? logic->GameModes() : std::vector<VkIGameMode*>{}) {
      rpModes->insert(typeid(*mode).name());
      if (auto* random = dynamic_cast<VkRandomGameMode*>(mode))
        for (int i = 0; i < random->Count(); ++i) rpModes->insert(typeid(*random->GameMode(i)).name());
    }
    EXPECT_TRUE(AutoPlay(pSeconds)) << "level " << pLevel << " never reached its outro";
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "level " << pLevel;
    auto level = LevelAsset(pLevel);
    EXPECT_EQ(StoredInt("SS" + level->NameKey()), level->GetStarsNumber(logic->Score())) << pLevel;
    EXPECT_GE(StoredInt("HS" + level->NameKey()), logic->Score()) << pLevel;
    return std::make_pair(logic->Score(), logic->WaveNumber());
  }
};

}  // namespace

// A wave ends at its deaths, at a pattern's end; the arena is empty before the next banner; the
// game speeds up as the third wave is announced.
TEST_F(LevelLogic, WavesEndAtTheirDeathsAndSpeedUpEveryThirdWave) {
  ASSERT_TRUE(PlayToFight(1));
  Fighter()->SetIsInvincible(true);
  VkEndlessGameLogic* logic = Level();
  auto asset = LevelAsset(1);
  const auto& waves = asset->Level()->Waves();
  int shown = 0, frames = 0;
  std::vector<float> scales;
  ASSERT_TRUE(StepUntil(
      [&] {
        if (logic->WaveNumber() != shown) {
          shown = logic->WaveNumber();
          EXPECT_EQ(logic->EnemiesInArena(), 0) << "wave " << shown << " announced over enemies";
          EXPECT_TRUE(logic->Wave().empty());
          scales.push_back(MnTime::TimeScale());
        }
        if (++frames % 10 == 0) KillAll();
        return shown >= 4;
      },
      240));
  EXPECT_EQ(logic->DifficultyIndex(), 3);
  ASSERT_EQ(scales.size(), 4u);
  EXPECT_FLOAT_EQ(scales[0], 1);
  EXPECT_FLOAT_EQ(scales[1], 1);
  EXPECT_NEAR(scales[2], 1.1f, 1e-4) << "the speed-up comes with the third wave";
  EXPECT_NEAR(scales[3], 1.1f, 1e-4);
  EXPECT_GE(logic->Score(), waves[0].Difficulty() + waves[1].Difficulty() + waves[2].Difficulty());
}

// A point, a kill and a combo step per enemy killed by a hit; one that leaves counts toward the
// wave only. The 50-kill combo is awarded once per level, and a hit resets it.
TEST_F(LevelLogic, ScoringCountsHitsAndAwardsTheComboOnce) {
  ASSERT_TRUE(PlayToFight(1));
  VkEndlessGameLogic* logic = Level();
  ASSERT_TRUE(StepUntil([] { return !ActiveEnemies().empty(); }, 10));
  VkEnemy* first = ActiveEnemies().front();
  int inArena = logic->EnemiesInArena();
  first->Kill(nullptr, false);
  EXPECT_EQ(logic->Score(), 0);
  EXPECT_EQ(logic->Difficulty(), 1);
  EXPECT_EQ(logic->EnemiesInArena(), inArena - 1);
  achievements->calls.clear();
  for (int i = 0; i < 49; ++i) logic->OnEnemyKilled(nullptr, true, nullptr);
  logic->HandlePlayerTouched(Fighter(), 1, 1, E_DeathType::Bullet);
  EXPECT_EQ(logic->Combo(), 0);
  for (int i = 0; i < 120; ++i) logic->OnEnemyKilled(nullptr, true, nullptr);
  EXPECT_EQ(logic->Score(), 169);
  int combos = 0, destroys = 0;
  for (const std::string& c : achievements->calls) {
    combos += c == "set DestroyInRow 1";
    destroys += c == "add Destroy500 1";
  }
  EXPECT_EQ(combos, 1);
  EXPECT_EQ(destroys, 169);
}

// Gold follows real play time, not paused time; the outro gets its whole part plus one.
TEST_F(LevelLogic, GoldAccruesPerSecondOfPlayOnly) {
  ASSERT_TRUE(PlayToFight(1));
  Fighter()->SetIsInvincible(true);
  VkEndlessGameLogic* logic = Level();
  float start = logic->GoldToAdd();
  h.StepSeconds(4);
  float perSecond = VkSettings::Instance()->GoldPerSeconds;
  EXPECT_NEAR(logic->GoldToAdd() - start, 4 * perSecond, 0.05f);
  logic->PauseMenu()->TryPause();
  ASSERT_TRUE(logic->PauseMenu()->IsPaused());
  float paused = logic->GoldToAdd();
  h.StepSeconds(3);
  EXPECT_FLOAT_EQ(logic->GoldToAdd(), paused);
  EXPECT_EQ(VkMultiPlayerLogic::GoldToGive(7.9f), 8);
  EXPECT_EQ(VkMultiPlayerLogic::GoldToGive(0), 1);
}

// The end: stars from the score, stars and best score only raised, the star total grown by the
// gain, the level's star flag, and a leaderboard score on a new best only.
TEST_F(LevelLogic, TheEndRaisesStarsAndBestScoreOnly) {
  auto board = std::make_shared<vktest::RecordingBoard>();
  VkServiceManager::Instance()->SetLeaderboard(board);
  auto level = LevelAsset(2);
  const std::vector<int>& stars = level->StarValues();
  struct Case {
    const char* what;
    int storedStars, storedBest, score;
    int stars, best, gain;
    bool sent;
  };
  const Case cases[] = {
      {"a first play", 0, 0, stars[0], 1, stars[0], 1, true},
      {"a better play", 1, stars[0], stars[1] + 1, 2, stars[1] + 1, 1, true},
      {"a worse play", 3, 500, stars[0], 3, 500, 0, false},
      {"an equal best", 0, 4, 4, 0, 4, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VkGameSave::Instance()->SetInt("SS" + level->NameKey(), c.storedStars);
    VkGameSave::Instance()->SetInt("HS" + level->NameKey(), c.storedBest);
    gm->SetNbStars(10);
    board->scores.clear();
    ASSERT_TRUE(PlayToFight(2));
    VkEndlessGameLogic* logic = Level();
    for (int i = 0; i < c.score; ++i) logic->OnEnemyKilled(nullptr, true, nullptr);
    Kill(0);
    ASSERT_TRUE(StepUntil([&] { return logic->IsFinished(); }, 20));
    EXPECT_EQ(logic->StarsWon(), level->GetStarsNumber(c.score));
    EXPECT_EQ(StoredInt("SS" + level->NameKey()), c.stars);
    EXPECT_EQ(StoredInt("HS" + level->NameKey()), c.best);
    EXPECT_EQ(gm->NbStars(), 10 + c.gain);
    EXPECT_EQ(gm->HasOnStarOnLevels[1], c.stars > 0);
    using Scores = std::vector<std::pair<int, int>>;
    Scores sent;
    if (c.sent) sent.emplace_back(1, c.score);
    EXPECT_EQ(board->scores, sent);
    EXPECT_TRUE(logic->OutroScreen() && logic->OutroScreen()->GetGameObject()->ActiveSelf());
  }
}

// After a level the skipped replay leads to the gold screen, whose continue shows the outro menu
// while no end cinematic is due.
TEST_F(LevelLogic, TheOutroLeadsThroughTheGoldScreenToTheOutroMenu) {
  ASSERT_TRUE(PlayToFight(2));
  VkEndlessGameLogic* logic = Level();
  Kill(0);
  ASSERT_TRUE(
      StepUntil([&] { return logic->OutroScreen() && logic->OutroScreen()->GetGameObject()->ActiveSelf(); }, 20));
  VkCoopOutroScreen* outro = logic->OutroScreen();
  outro->HandleSkip();
  VkGoldScreen* gold = nullptr;
  ASSERT_TRUE(StepUntil([&] { return (gold = FindLive<VkGoldScreen>()) != nullptr; }, 10));
  VkCoopOutroMenu* menu = outro->_outroMenu.Get();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->GetGameObject()->ActiveInHierarchy()) << "the menu waits for the gold screen";
  gold->Continue();
  EXPECT_TRUE(StepUntil([&] { return menu->GetGameObject()->ActiveInHierarchy(); }, 5));
  EXPECT_TRUE(gold->GetGameObject()->ActiveInHierarchy()) << "the gold screen stays under the menu";
}

// A level index from elsewhere (a longer list, a stored value) neither crashes nor writes another
// level's star flag.
TEST_F(LevelLogic, ALevelIndexOutOfRangeWritesNoFlag) {
  auto board = std::make_shared<vktest::RecordingBoard>();
  VkServiceManager::Instance()->SetLeaderboard(board);
  ASSERT_TRUE(PlayToFight(1));
  gm->LevelIndex = 42;
  gm->HasOnStarOnLevels.assign(3, false);
  for (int i = 0; i < 30; ++i) Level()->OnEnemyKilled(nullptr, true, nullptr);
  Kill(0);
  ASSERT_TRUE(StepUntil([] { return Level()->IsFinished(); }, 20));
  EXPECT_EQ(gm->HasOnStarOnLevels, std::vector<bool>(3, false));
  EXPECT_EQ(VkEndlessGameLogic::LevelSlot(0, 10), -1);
  EXPECT_EQ(VkEndlessGameLogic::LevelSlot(1, 10), 0);
  EXPECT_EQ(VkEndlessGameLogic::LevelSlot(11, 10), -1);
}

// Every level, played by the automatic player: it ends (the fighter dies, or it is stopped after
// a bounded time) with no error, its stars and best score written.
TEST_F(LevelLogic, EveryLevelIsPlayedToItsEndBySeededPlay) {
  for (int level = 1; level <= 10; ++level) EXPECT_GT(SeededPlay(level, 100 + level).second, 0) << level;
}

// In a fresh world, the same seed plays the same level the same way.
TEST_F(LevelLogic, TheSameSeedPlaysALevelTheSameWay) {
  auto first = SeededPlay(1, 7);
  TearDown();
  SetUp();
  EXPECT_EQ(SeededPlay(1, 7), first);
}

// A longer seeded sample of levels (VK_SOAK_LEVELS plays, five minutes of play at most each),
// for the sanitizer soak. The first four levels between them run every level game mode (the
// random one with its candidates), then the others follow.
using SoakLevels = LevelLogic;
TEST_F(SoakLevels, SampledLevelsEndWithoutStallOrError) {
  const char* text = std::getenv("VK_SOAK_LEVELS");
  if (!text) GTEST_SKIP() << "set VK_SOAK_LEVELS to run the soak";
  int plays = std::max(1, std::atoi(text));
  const int order[] = {5, 7, 8, 9, 1, 2, 3, 4, 6, 10};
  std::set<std::string> modes;
  for (int i = 0; i < plays; ++i) SeededPlay(order[i % 10], 1000 + static_cast<uint32_t>(i), 300, &modes);
  if (plays >= 4) { EXPECT_EQ(modes.size(), 9u) << "the sample misses a level game mode"; }
}
