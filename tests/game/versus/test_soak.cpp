// Whole matches of bots on the real arenas, launched by the versus developer scene's own launcher:
// every round of every option must end, and the same seed must play the same match.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "RoundFixture.h"
#include "modes/ModeSoak.h"
#include "game/bots/VkBot.h"
#include "game/characters/look/VkCamera.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "game/characters/weapons/VkPlayerBullet.h"
#include "game/bots/tests/VkVersusDev.h"
#include "game/core/settings/VkEnums.h"
#include "game/versus/VkModifiers.h"

namespace {

// Game seconds of a round, from its intro to its outro, past which it counts as stalled. Two Easy
// bots bouncing on trampolines hit about once a minute and a round of theirs can pass five
// minutes; a bot that stopped playing never ends one.
constexpr double kMatchRoundSeconds = 900;
// Rounds after which a match that has not ended counts as stalled.
constexpr int kMatchRounds = 20;
// Game seconds of a sampled round of the modes' soak past which it counts as stalled: the slowest
// rounds seen, gladiator's Easy bots with short range, took under 500 in 200 seeds.
constexpr double kSampleRoundSeconds = 1200;

struct MatchCase {
  int fighters;
  std::vector<std::string> options;
  E_BotsDifficulty difficulty;
  int victories;
  bool championship;
  uint64_t seed;
};

std::string Describe(const MatchCase& pCase) {
  std::string options;
  for (const std::string& o : pCase.options) options += (options.empty() ? "" : ",") + o;
  return "seed " + std::to_string(pCase.seed) + ", " + std::to_string(pCase.fighters) + " bots, " +
         vktest::NameOf(pCase.difficulty) + ", options [" + options + "], " +
         (pCase.championship ? "points over " : "first to ") + std::to_string(pCase.victories);
}

// Each modifier and the ghosts alone, a few together, and none. Modifiers that the game keeps
// apart (trampolines with short range, say) are never together here: no draw or preset puts them
// in one round, and Easy bots bouncing with a short range can go a quarter of an hour without a hit.
const std::vector<std::vector<std::string>> kOptionSets = {
    {},
    {"Jetpack"},
    {"LowGravity"},
    {"SpeedUp"},
    {"Invisible"},
    {"FastBullet"},
    {"ShootBehind"},
    {"ShortRange"},
    {"Trampoline"},
    {"Ghost"},
    {"Ghost", "Jetpack", "LowGravity"},
    {"SpeedUp", "Invisible", "Jetpack", "Ghost"},
    {"ShortRange", "ShootBehind", "LowGravity"},
    {"Jetpack", "FastBullet", "LowGravity", "Trampoline", "Ghost"},
    {"Jetpack", "LowGravity", "SpeedUp", "ShortRange", "ShootBehind", "Ghost"},
};

MatchCase CaseAt(int pIndex) {
  auto i = static_cast<size_t>(pIndex);
  return {2 + pIndex % 3,
          kOptionSets[i % kOptionSets.size()],
          static_cast<E_BotsDifficulty>(pIndex % 4),
          1 + pIndex % 2,
          pIndex % 5 == 4,
          0x50a4u + i};
}

int MatchSoakRounds() {
  const char* text = std::getenv("VK_SOAK_ROUNDS");
  int n = text ? std::atoi(text) : 0;
  return n > 0 ? n : 16;
}

// The case to start from (VK_SOAK_FIRST), to replay a reported stall.
int FirstCase() {
  const char* text = std::getenv("VK_SOAK_FIRST");
  int n = text ? std::atoi(text) : 0;
  return n > 0 ? n : 0;
}

using SoakModes = vktest::ModeSoak;

struct Soak : vktest::ModeSoak {
  // What a round left: its result and where the fighters stood, one line each.
  std::vector<std::string> rounds;
  std::string failure;

  // The developer scene's launcher with every seat a bot and the case's settings.
  void LaunchLikeVersusDev(const MatchCase& pCase) {
    Json scene;
    ASSERT_TRUE(Resources::ReadJson("scenes/dev/versus_dev.json", scene));
    Json dev;
    for (const Json& o : scene["objects"])
      if (o.value("name", "") == "VersusDev") dev = o;
    ASSERT_FALSE(dev.is_null());
    Json& fields = dev["components"][0];
    fields["HumanPlays"] = false;
    fields["BotsCount"] = pCase.fighters;
    fields["Options"] = pCase.options;
    fields["Difficulty"] = vktest::NameOf(pCase.difficulty);
    fields["NbVictories"] = pCase.victories;
    fields["IsChampionship"] = pCase.championship;
    LoadContext ctx;
    ctx.file = "scenes/dev/versus_dev.json";
    Template holder(Content::BuildDormant(dev, ctx), ctx.file);  // owns the dormant launcher
    auto* launcher = holder.GetComponent<VkVersusDev>();
    ASSERT_NE(launcher, nullptr);
    launcher->Launch();
  }

  std::string Standing(VkMultiPlayerLogic* pLogic) {
    std::ostringstream out;
    out.precision(9);
    out << "winner " << pLogic->Winner() << "; ranking";
    for (const VkMultiRanking& r : pLogic->Ranking()) out << " " << r.PlayerIndex << "@" << r.TimeAlive;
    out << "; at";
    for (const Ref<VkPlayer>& p : gm->Players())
      if (VkPlayer* player = p.Get()) {
        Vec3 at = player->GetTransform().Position();
        out << " (" << at.x << ", " << at.y << ")";
      }
    return out.str();
  }

  // Plays the case's match from its launch to the menu; false with `failure` set when a round
  // stalls or the match does not end.
  bool PlayMatch(const MatchCase& pCase) {
    Random::Seed(pCase.seed);
    LaunchLikeVersusDev(pCase);
    if (HasFatalFailure()) return false;
    const int menu = VkSettings::Instance()->MainMenu;
    // A match launched from the menu leaves it once the loading screen has loaded the arena.
    if (!StepUntil([&] { return SceneManager::GetActiveScene()->BuildIndex() != menu; }, 20))
      return failure = Describe(pCase) + ": the first arena never loads", false;
    for (int round = 1; SceneManager::GetActiveScene()->BuildIndex() != menu; ++round) {
      std::string where = Describe(pCase) + ", round " + std::to_string(round);
      if (round > kMatchRounds) return failure = where + ": the match never ends", false;
      if (!StartRound()) return failure = where + ": no intro to start", false;
      // The replay draws a frame for each capture, most of a headless frame's cost; it has tests
      // of its own, so it stops at Go.
      if (!StepUntil([] { return VkMultiHelper::CanCollectStats; }, 10)) return failure = where + ": no Go", false;
      if (VkCamera* camera = gm->Camera())
        if (FrameRecorder* recorder = camera->Recorder.Get()) recorder->Pause();
      VkMultiPlayerLogic* logic = nullptr;
      bool ended = StepUntil(
          [&] {
            logic = Logic();
            VkMultiOutroScreen* outro = logic ? logic->OutroScreen<VkMultiOutroScreen>() : nullptr;
            return outro && outro->GetGameObject()->ActiveSelf();
          },
          kMatchRoundSeconds);
      if (!ended) {
        std::string state = logic ? Stalled(logic) : "no round";
        return failure = where + ": stalled after " + std::to_string(kMatchRoundSeconds) + " s (" + state + ")", false;
      }
      if (logic->NbPlayers() != pCase.fighters || logic->Ranking().size() != static_cast<size_t>(pCase.fighters) ||
          (logic->Winner() >= 0 && logic->Ranking().front().PlayerIndex != logic->Winner()))
        return failure = where + ": the round ended without ranking everyone (" + Standing(logic) + ")", false;
      rounds.push_back(Standing(logic));
      PassResults();
      if (HasFatalFailure()) return failure = where + ": the results do not move on", false;
      if (!StepUntilNextScene(20)) return failure = where + ": the outro never moves on", false;
    }
    if (!VkMultiHelper::IsMatchOver())
      return failure = Describe(pCase) + ": back at the menu, the match undecided", false;
    h.StepSeconds(1);  // the menu settles before the next launch, as it would for a player
    return true;
  }
};

// Matches of two, three and four bots over every modifier and the ghosts, alone and together,
// until VK_SOAK_ROUNDS rounds have been played (16 by default) and every option set has had its
// match. Every round ends with a winner or a draw, every match ends.
TEST_F(Soak, BotRoundsEndAcrossOptions) {
  // Long: it runs when asked, as CI does.
  if (!std::getenv("VK_SOAK_ROUNDS")) GTEST_SKIP() << "set VK_SOAK_ROUNDS to run the soak";
  const int wanted = MatchSoakRounds();
  int played = 0;
  const int first = FirstCase();
  for (int i = first; played < wanted || i < first + static_cast<int>(kOptionSets.size()); ++i) {
    rounds.clear();
    bool ended = PlayMatch(CaseAt(i));
    EXPECT_TRUE(ended) << failure;
    played += static_cast<int>(rounds.size());
    if (!ended) {
      // Every stall of the run is reported; the next match starts from a fresh game.
      if (HasFatalFailure()) return;
      TearDown();
      SetUp();
    }
  }
  RecordProperty("rounds", played);
}

// A set that the game would never draw is no sample of what players meet.
TEST(SoakOptionSets, HoldNoModifiersTheGameKeepsApart) {
  for (const std::vector<std::string>& set : kOptionSets)
    for (const std::string& a : set)
      for (const std::string& b : set) {
        E_Modifier ma = E_Modifier::None, mb = E_Modifier::None;
        for (const auto& [name, m] : EnumNames<E_Modifier>::List()) {
          if (a == name) ma = m;
          if (b == name) mb = m;
        }
        if (ma == E_Modifier::None || mb == E_Modifier::None) continue;  // the ghosts
        const std::vector<E_Modifier>& no = VkIncompatibleModifiers(ma);
        EXPECT_EQ(std::count(no.begin(), no.end(), mb), 0) << a << " with " << b;
      }
}

// Two invisible fighters pressed against a wall, their bullets lying just behind them: a bot's
// guess of its own place was pulled back to the wall's line, took the bullet for within reach and
// stood still for good. These rounds stalled so.
TEST_F(SoakModes, InvisibleFightersAtAWallStillFetchTheirBullets) {
  for (uint64_t seed : {17572u, 17578u}) {
    if (seed != 17572u) {
      TearDown();
      SetUp();
    }
    vktest::SoakCase c{
        "data/modes/heart_stealer.json", {E_Modifier::Invisible}, E_BotsDifficulty::Hard, 2, false, seed};
    EXPECT_EQ(PlayRound(c, 200), "");
  }
}

// Easy gladiators with a short range in a sped-up round: while their reaction times ran on the
// wall clock the fighters outran them, crossed from wall to wall and never came within range.
// These rounds went past 1,200 s so; they now end within a few minutes.
TEST_F(SoakModes, EasyBotsWithAShortRangeStillFightInASpedUpRound) {
  for (uint64_t seed : {1012u, 1016u}) {
    if (seed != 1012u) {
      TearDown();
      SetUp();
    }
    vktest::SoakCase c{"data/modes/gladiator.json",
                       {E_Modifier::Jetpack, E_Modifier::ShortRange, E_Modifier::LowGravity, E_Modifier::SpeedUp},
                       E_BotsDifficulty::Easy,
                       3,
                       true,
                       seed};
    EXPECT_EQ(PlayRound(c, 400), "");
  }
}

// Easy gladiators with a short range and no speed-up: deciding only within 1.5 of their muzzle and
// firing up to a second later, they met a fighter running at them after it had passed and one
// running away only after it had got clear, and these rounds went past 1,200 s. Deciding from afar,
// as they do without the short range, their late short shots meet fighters closing in.
TEST_F(SoakModes, EasyBotsWithAShortRangeCloseInAndFight) {
  const vktest::SoakCase cases[] = {
      {"data/modes/gladiator.json",
       {E_Modifier::Jetpack, E_Modifier::ShortRange, E_Modifier::LowGravity},
       E_BotsDifficulty::Easy,
       2,
       false,
       8929927893717067666u},
      {"data/modes/gladiator.json", {E_Modifier::ShortRange}, E_BotsDifficulty::Easy, 2, false, 8098800515384328996u},
      {"data/modes/gladiator.json",
       {E_Modifier::ShortRange, E_Modifier::LowGravity},
       E_BotsDifficulty::Easy,
       4,
       true,
       17146701484464169691u},
  };
  bool first = true;
  for (const vktest::SoakCase& c : cases) {
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    EXPECT_EQ(PlayRound(c, 400), "");
  }
}

// A sample of VK_SOAK_MODE_ROUNDS rounds over every mode that plays, each with round options its
// asset allows, any difficulty, two to four fighters, ghosts on or off. The sample changes with
// VK_SOAK_SEED (drawn and printed when not given, so that a failure can be replayed; VK_SOAK_ONLY
// replays one round of it): every mode comes up in turn, and each of its options in turn is on,
// with others beside it as they fit. Every round must end within kSampleRoundSeconds of game time.
TEST_F(SoakModes, SampledRoundsOfEveryModeAndItsOptionsEnd) {
  const char* text = std::getenv("VK_SOAK_MODE_ROUNDS");
  if (!text || std::atoi(text) <= 0) GTEST_SKIP() << "set VK_SOAK_MODE_ROUNDS to run the modes' soak";
  const int rounds = std::atoi(text);
  const char* seedText = std::getenv("VK_SOAK_SEED");
  const uint64_t seed = seedText ? std::strtoull(seedText, nullptr, 10) : std::random_device{}();
  const char* onlyText = std::getenv("VK_SOAK_ONLY");
  const int only = onlyText ? std::atoi(onlyText) : -1;
  std::printf("mode soak: seed %llu, %d rounds (replay with VK_SOAK_SEED=%llu)\n",
              static_cast<unsigned long long>(seed), rounds, static_cast<unsigned long long>(seed));
  std::fflush(stdout);
  RecordProperty("seed", std::to_string(seed));

  auto list = Resources::Load<VkGameModeList>("data/modes/game_modes.json");
  ASSERT_TRUE(list);
  std::vector<VkMultiplayerDataPtr> modes;
  for (const VkMultiplayerDataPtr& mode : list->GameModes())
    if (mode && !mode->IsRandom() && mode->GameModePrefab()) modes.push_back(mode);
  ASSERT_GE(modes.size(), 13u);

  std::mt19937_64 draw(seed);
  auto below = [&](size_t n) { return static_cast<size_t>(draw() % n); };
  std::vector<int> seen(modes.size(), 0);
  const size_t firstMode = below(modes.size());
  int played = 0;
  for (int i = 0; i < rounds; ++i) {
    const size_t m = (firstMode + static_cast<size_t>(i)) % modes.size();
    const std::vector<E_Modifier>& allowed = modes[m]->Modifiers();
    vktest::SoakCase c;
    c.mode = modes[m]->AssetPath();
    // This mode's options in turn, each with a draw of the others that can go beside it.
    if (!allowed.empty()) {
      std::vector<E_Modifier> order = allowed;
      std::shuffle(order.begin(), order.end(), draw);
      order.insert(order.begin(), allowed[static_cast<size_t>(seen[m]++) % allowed.size()]);
      for (E_Modifier candidate : order) {
        bool fits = std::find(c.modifiers.begin(), c.modifiers.end(), candidate) == c.modifiers.end();
        for (E_Modifier on : c.modifiers) {
          const std::vector<E_Modifier>& no = VkIncompatibleModifiers(on);
          fits = fits && std::find(no.begin(), no.end(), candidate) == no.end();
        }
        if (fits && (c.modifiers.empty() || below(2) == 0)) c.modifiers.push_back(candidate);
      }
    }
    c.difficulty = static_cast<E_BotsDifficulty>(below(4));
    c.fighters = 2 + static_cast<int>(below(3));
    c.ghost = below(2) == 0;
    c.seed = draw();
    if (only >= 0 && i != only) continue;
    if (played++ > 0) {
      TearDown();
      SetUp();
    }
    std::string failure = PlayRound(c, kSampleRoundSeconds);
    EXPECT_TRUE(failure.empty()) << "round " << i << " of seed " << seed << " (VK_SOAK_SEED=" << seed
                                 << " VK_SOAK_ONLY=" << i << "): " << failure;
  }
  RecordProperty("rounds", played);
}

using Determinism = Soak;

// The same seed plays the same match, round by round, down to where the fighters stop.
TEST_F(Determinism, TheSameSeedPlaysTheSameMatch) {
  MatchCase c{4, {"Ghost", "Jetpack"}, E_BotsDifficulty::Hard, 2, false, 0xd17e};
  std::vector<std::vector<std::string>> runs;
  for (int run = 0; run < 2; ++run) {
    if (run > 0) {
      TearDown();
      SetUp();
    }
    rounds.clear();
    ASSERT_TRUE(PlayMatch(c)) << failure;
    runs.push_back(rounds);
  }
  ASSERT_GE(runs[0].size(), 2u);
  ASSERT_EQ(runs[0].size(), runs[1].size());
  for (size_t r = 0; r < runs[0].size(); ++r) EXPECT_EQ(runs[0][r], runs[1][r]) << "round " << r + 1;
}

}  // namespace
