#pragma once
// Seeded rounds of bots through the real round controller: one round per match, any mode, any
// of the round options its asset allows, any difficulty, two to four fighters, with and without
// ghosts. Every round must end with a winner or a draw within a bound of game time; one that
// does not fails with where every fighter stands and what every bot is doing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "../RoundFixture.h"
#include "game/bots/VkBot.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "game/characters/weapons/VkPlayerBullet.h"
#include "game/versus/VkModifiers.h"
#include "game/versus/modes/VkVersusLastManStandingMode.h"

namespace vktest {

// One round of a soak.
struct SoakCase {
  std::string mode;  // its asset
  std::vector<E_Modifier> modifiers;
  E_BotsDifficulty difficulty = E_BotsDifficulty::Hard;
  int fighters = 2;
  bool ghost = false;
  uint64_t seed = 0;
};

inline std::string Describe(const SoakCase& pCase) {
  std::string options;
  for (E_Modifier m : pCase.modifiers) options += (options.empty() ? "" : ",") + NameOf(m);
  return pCase.mode + ": seed " + std::to_string(pCase.seed) + ", " + std::to_string(pCase.fighters) + " " +
         NameOf(pCase.difficulty) + " bots" + (pCase.ghost ? ", ghosts" : "") + ", options [" + options + "]";
}

struct ModeSoak : RoundFixture {
  static constexpr double kRoundSeconds = 240;

  static int SoakRounds(int pDefault) {
    const char* text = std::getenv("VK_SOAK_ROUNDS");
    int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : pDefault;
  }

  // Where each fighter stands and how it is, for a round that stopped moving on.
  static std::string Fighters(VkMultiPlayerLogic* pLogic) {
    std::ostringstream out;
    out.precision(4);
    if (pLogic) {
      out << "winner " << pLogic->Winner() << ", ranked";
      for (const VkMultiRanking& r : pLogic->Ranking()) out << " " << r.PlayerIndex << "@" << r.TimeAlive;
      if (pLogic->GameMode()) out << ", " << pLogic->GameMode()->AvailablePlayers().size() << " left";
    }
    for (const Ref<VkPlayer>& p : VkGameManager::Instance()->Players())
      if (VkPlayer* player = p.Get()) {
        Vec3 at = player->GetTransform().Position();
        auto* gun = player->GetComponentInChildren<VkManualShooterController>(true);
        out << "; slot " << player->PlayerIndex() << " at (" << at.x << ", " << at.y << ")"
            << (player->IsGhost() ? " ghost" : "") << (player->IsInvisible ? " invisible" : "") << " life "
            << player->CurrentLife() << " bullets " << (gun ? gun->BulletsInHand() : -1) << " facing "
            << player->Direction();
      }
    return out.str();
  }

  // What a bot is doing: its objective, target, what it sees and what it queued.
  static std::string BotState(VkBot& pBot) {
    std::ostringstream out;
    out.precision(4);
    const VkBot::ObjectivePtr& o = pBot.Objective();
    VkPlayerBullet* bullet = pBot.BulletToCollect();
    Vec3 p = pBot.PlayerPosition(), t = pBot.TargetEnemyPosition();
    out << "bot " << pBot.Player()->PlayerIndex() << " " << (o ? typeid(*o).name() : "none") << " target "
        << (pBot.TargetEnemy() ? pBot.TargetEnemy()->PlayerIndex() : -1) << " seen at (" << t.x << ", " << t.y
        << ") from (" << p.x << ", " << p.y << ") shot " << pBot.MaxShotDistance << (pBot.CanShoot ? " can shoot" : "")
        << " queue " << pBot.ActionQueue().size()
        << (pBot.CurrentAction() ? " running " + std::to_string(pBot.CurrentAction()->index()) : "")
        << (pBot.IsFrozen ? " frozen" : "") << " locks " << pBot.FreezeHorizontal << "," << pBot.FreezeVertical;
    if (bullet) {
      Vec3 at = bullet->GetTransform().Position();
      out << " bullet (" << at.x << ", " << at.y << ")" << (bullet->IsActive() ? " flying" : "")
          << (bullet->CanBePicked() ? " pickable" : "") << (bullet->HasBeenShot() ? " shot" : "");
    }
    return out.str();
  }

  static std::string Stalled(VkMultiPlayerLogic* pLogic) {
    std::string state = Fighters(pLogic);
    if (pLogic)
      for (VkBot* bot : pLogic->Bots())
        if (bot && bot->Player()) state += "; " + BotState(*bot);
    return state;
  }

  // Plays the case as a one-round match of bots, from a fresh run of the game; the failure, or
  // nothing when the round ended with everyone ranked within pSeconds of game time.
  std::string PlayRound(const SoakCase& pCase, double pSeconds = kRoundSeconds) {
    std::string where = Describe(pCase);
    VkMultiplayerDataPtr mode = Resources::Load<VkMultiplayerData>(pCase.mode);
    if (!mode || !mode->GameModePrefab()) return where + ": no such mode";
    Random::Seed(pCase.seed);
    Slots(pCase.fighters);
    LaunchMatch(
        1, false,
        [&](VkMultiPlayerOptions& o) {
          o.BotsDifficulty = pCase.difficulty;
          o.Ghost = pCase.ghost ? E_Option::On : E_Option::Off;
          for (E_Modifier m : VkModifierFactory::InOptionOrder())
            VkModifierFactory::CreateModifier(m)->OptionOf(o) = E_Option::Off;
          for (E_Modifier m : pCase.modifiers)
            if (const VkIModifier* modifier = VkModifierFactory::CreateModifier(m))
              modifier->OptionOf(o) = E_Option::On;
        },
        mode);
    if (!StartRound()) return where + ": no intro";
    VkMultiPlayerLogic* logic = Logic();
    if (!logic || !logic->GameMode()) return where + ": no round or no mode";
    // A template whose mode cannot be made falls back to last man standing.
    const bool isFallback = typeid(*logic->GameMode()) == typeid(VkVersusLastManStandingMode);
    if (isFallback != (pCase.mode == "data/modes/last_man_standing.json")) return where + ": not the mode asked for";
    // The round is over once everyone is ranked and its outro shows.
    auto over = [&] {
      VkMultiPlayerLogic* l = Logic();
      return l && l->Ranking().size() == static_cast<size_t>(pCase.fighters) && OutroShown();
    };
    if (!StepUntil(over, pSeconds))
      return where + ": not over after " + std::to_string(static_cast<int>(pSeconds)) + " s (" + Stalled(Logic()) + ")";
    logic = Logic();
    if (logic->Winner() >= 0 && logic->Ranking().front().PlayerIndex != logic->Winner())
      return where + ": the winner is not ranked first (" + Fighters(logic) + ")";
    return {};
  }

  // Plays pRounds one-round matches of the mode with Hard bots and no round option; the failure
  // names the round that did not end. Round k (from pFirst on) has 2 + k % 3 fighters, with ghosts
  // when (k / 3) is odd: any six rounds in a row play every count with and without ghosts.
  void Soak(const std::string& pModeAsset, int pRounds, uint64_t pSeed, int pFirst = 0) {
    int winners = 0;
    for (int i = 0; i < pRounds; ++i) {
      const int k = pFirst + i;
      if (i > 0) {
        TearDown();
        SetUp();
      }
      SoakCase c{pModeAsset, {}, E_BotsDifficulty::Hard, 2 + k % 3, (k / 3) % 2 == 1, pSeed + static_cast<uint64_t>(i)};
      std::string failure = PlayRound(c);
      ASSERT_TRUE(failure.empty()) << "round " << i << ", " << failure;
      winners += Logic()->Winner() >= 0;
    }
    RecordProperty("rounds", pRounds);
    RecordProperty("winners", winners);
  }
};

}  // namespace vktest
