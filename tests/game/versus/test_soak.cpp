// Whole matches of bots on the real arenas, launched by the versus developer scene's own launcher:
// every round of every option must end, and the same seed must play the same match.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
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

namespace {

using vktest::RoundFixture;

// Game seconds of a round, from its intro to its outro, past which it counts as stalled. Two Easy
// bots bouncing on trampolines with short fast shots hit about once a minute and a round of theirs
// can pass five minutes; a bot that stopped playing never ends one.
constexpr double kRoundSeconds = 900;
// Rounds after which a match that has not ended counts as stalled.
constexpr int kMatchRounds = 20;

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

// Each modifier and the ghosts alone, a few together, and none.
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
    {"SpeedUp", "Invisible", "ShootBehind", "Ghost"},
    {"FastBullet", "ShortRange", "Trampoline"},
    {"Jetpack", "FastBullet", "SpeedUp", "Trampoline", "Ghost"},
    {"Jetpack", "LowGravity", "SpeedUp", "Invisible", "FastBullet", "ShootBehind", "ShortRange", "Trampoline", "Ghost"},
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

int SoakRounds() {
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

struct Soak : RoundFixture {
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

  // What a bot is doing, for a stall's report.
  static std::string BotState(VkBot& pBot) {
    std::ostringstream out;
    const VkBot::ObjectivePtr& o = pBot.Objective();
    VkPlayerBullet* bullet = pBot.BulletToCollect();
    out << "bot " << pBot.Player()->PlayerIndex() << " " << (o ? typeid(*o).name() : "none") << " target "
        << (pBot.TargetEnemy() ? pBot.TargetEnemy()->PlayerIndex() : -1) << " shot " << pBot.MaxShotDistance
        << (pBot.CanShoot ? " can shoot" : "") << " queue " << pBot.ActionQueue().size()
        << (pBot.CurrentAction() ? " running " + std::to_string(pBot.CurrentAction()->index()) : "")
        << (pBot.IsFrozen ? " frozen" : "") << " locks " << pBot.FreezeHorizontal << "," << pBot.FreezeVertical;
    if (bullet) {
      Vec3 at = bullet->GetTransform().Position();
      out << " bullet (" << at.x << ", " << at.y << ")" << (bullet->IsActive() ? " flying" : "")
          << (bullet->CanBePicked() ? " pickable" : "") << (bullet->HasBeenShot() ? " shot" : "");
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
          kRoundSeconds);
      if (!ended) {
        std::string state = logic ? Standing(logic) : "no round";
        if (logic && logic->GameMode())
          state += "; " + std::to_string(logic->GameMode()->AvailablePlayers().size()) + " left";
        for (const Ref<VkPlayer>& p : gm->Players())
          if (VkPlayer* player = p.Get()) {
            auto* gun = player->GetComponentInChildren<VkManualShooterController>(true);
            state += "; slot " + std::to_string(player->PlayerIndex()) + (player->IsGhost() ? " ghost" : "") +
                     " life " + std::to_string(player->CurrentLife()) + " bullets " +
                     std::to_string(gun ? gun->BulletsInHand() : -1) + " facing " + std::to_string(player->Direction());
          }
        if (logic)
          for (VkBot* bot : logic->Bots())
            if (bot && bot->Player()) state += "; " + BotState(*bot);
        return failure = where + ": stalled after " + std::to_string(kRoundSeconds) + " s (" + state + ")", false;
      }
      if (logic->NbPlayers() != pCase.fighters || logic->Ranking().size() != static_cast<size_t>(pCase.fighters) ||
          (logic->Winner() >= 0 && logic->Ranking().front().PlayerIndex != logic->Winner()))
        return failure = where + ": the round ended without ranking everyone (" + Standing(logic) + ")", false;
      rounds.push_back(Standing(logic));
      Scene* arena = SceneManager::GetActiveScene();
      PassResults();
      if (HasFatalFailure()) return failure = where + ": the results do not move on", false;
      if (!StepUntil([&] { return SceneManager::GetActiveScene() != arena; }, 20))
        return failure = where + ": the outro never moves on", false;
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
  const int wanted = SoakRounds();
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

// Rounds of every mode that plays, VK_SOAK_MODE_ROUNDS each, the modes spread over two, three
// and four bots with and without ghosts (any six modes in a row play each once); each round must
// end with a winner or a draw. Long: the modes' own tests play their rounds, this runs when asked.
TEST_F(SoakModes, EveryModesBotRoundsEnd) {
  const char* text = std::getenv("VK_SOAK_MODE_ROUNDS");
  if (!text || std::atoi(text) <= 0) GTEST_SKIP() << "set VK_SOAK_MODE_ROUNDS to run the modes' soak";
  const int rounds = std::atoi(text);
  auto list = Resources::Load<VkGameModeList>("data/modes/game_modes.json");
  ASSERT_TRUE(list);
  std::vector<std::string> modes;
  for (const VkMultiplayerDataPtr& mode : list->GameModes())
    if (mode && !mode->IsRandom() && mode->GameModePrefab()) modes.push_back(mode->AssetPath());
  ASSERT_GE(modes.size(), 7u);
  for (size_t m = 0; m < modes.size(); ++m) {
    if (m > 0) {
      TearDown();
      SetUp();
    }
    Soak(modes[m], rounds, 0x5a00 + 0x100 * m, static_cast<int>(m) * 5);
  }
  RecordProperty("modes", static_cast<int>(modes.size()));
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
