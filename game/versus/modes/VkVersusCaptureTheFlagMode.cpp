/*
 * Deals one flag fewer than there are living fighters at each countdown, then lets hits move the
 * flags around. GiveFlags hands them out, OnPlayerTouched shifts one from victim to thief and
 * gives the bots new goals, and LostCountdown tells the countdown cycle who ended empty-handed.
 * _nbFlags and _nextFlagIndex carry the deal over: the first tells a thief when it owns
 * everything, the second stays at -1 until two fighters are left and then holds whose turn is
 * next.
 */
#include "game/versus/modes/VkVersusCaptureTheFlagMode.h"

#include "game/bots/VkBotLoops.h"
#include "game/bots/VkBotObjectives.h"
#include "game/characters/VkPlayer.h"
#include "game/versus/VkMultiHelper.h"
#include "platform/core/Time.h"

void VkVersusCaptureTheFlagMode::StartLevel(std::vector<VkBot*>& pBots) {
  StartBots<VkShootLoop, VkSeekTargetObjective>(pBots);
  StartCycle();
}

void VkVersusCaptureTheFlagMode::OnPlayerDied(VkPlayer* pPlayer) {
  if (pPlayer && !pPlayer->IsGhost()) ForgetHolder(pPlayer->PlayerIndex());
}

// _flagsLost only ever grows, so one theft in any countdown rules the achievement out.
void VkVersusCaptureTheFlagMode::SetWinner(int pPlayerIndex, int) {
  if (pPlayerIndex >= 0 && FlagsLost(pPlayerIndex) == 0) SetWinnerAchievement(pPlayerIndex, E_Achievements::VersusFlag);
}

void VkVersusCaptureTheFlagMode::ShowByFlag(VkPlayer* pPlayer) {
  if (pPlayer) ShowPlayer(pPlayer, ItemCount(pPlayer->PlayerIndex()) > 0);
}

void VkVersusCaptureTheFlagMode::ReceiveFlag(VkPlayer* pPlayer) {
  if (!pPlayer) return;
  if (VkFlagPoll* poll = Holder(pPlayer->PlayerIndex())) poll->GiveFlag();
  pPlayer->PlayAlertFeedback();
  pPlayer->Team = pPlayer->PlayerIndex();
  if (IsInvisibleRound()) ShowPlayer(pPlayer, true);
}

void VkVersusCaptureTheFlagMode::LeaveWithoutFlag(VkPlayer* pPlayer) {
  if (!pPlayer) return;
  pPlayer->Team = -1;
  if (VkBot* bot = Bot(pPlayer->PlayerIndex())) bot->ShouldAvoidPlayers = false;
  if (IsInvisibleRound()) ShowPlayer(pPlayer, false);
}

void VkVersusCaptureTheFlagMode::GiveFlags() {
  std::vector<int>& left = SlotsLeftToDeal();
  if (left.empty()) return;
  _nbFlags = static_cast<int>(left.size()) - 1;
  // Every bot is first set up as a flag holder; LeaveWithoutFlag then undoes the avoidance for the
  // one left over, so it has to run last.
  for (int slot : left)
    if (VkBot* bot = Bot(slot)) {
      bot->ShouldAvoidPlayers = true;
      bot->SetMainObjective(Shared<VkSeekTargetObjective>());
    }
  int without = -1;
  if (_nextFlagIndex < 0) {
    for (int i = 0; i < _nbFlags; ++i) {
      // Each draw removes its slot, so nobody gets two flags and exactly one slot remains. With
      // slots 0 and 2 left, r = 0 gives slot 0 the flag and sets _nextFlagIndex to 1; the next
      // deal then picks slot 2 and turns the index back to 0.
      int r = Random::Range(0, static_cast<int>(left.size()));
      if (_nbFlags == 1) _nextFlagIndex = 1 - r;
      ReceiveFlag(PresentPlayer(left[static_cast<size_t>(r)]));
      left.erase(left.begin() + r);
    }
    without = left[0];
  } else {
    // The last two fighters take the one flag in turn.
    int holder = left[static_cast<size_t>(_nextFlagIndex % static_cast<int>(left.size()))];
    ReceiveFlag(PresentPlayer(holder));
    if (VkBot* bot = Bot(holder)) bot->SetMainObjective(Shared<VkRunAwayFromPlayersObjective>());
    _nextFlagIndex = 1 - _nextFlagIndex;
    without = left[static_cast<size_t>(_nextFlagIndex % static_cast<int>(left.size()))];
  }
  LeaveWithoutFlag(PresentPlayer(without));
}

void VkVersusCaptureTheFlagMode::OnPlayerTouched(VkCharacter* pAssailant, VkCharacter* pVictim) {
  Theft t;
  if (!StealItem(pAssailant, pVictim, t)) return;
  VkPlayer* thief = t.thief;
  VkPlayer* victim = t.victim;
  ++_flagsLost[static_cast<size_t>(victim->PlayerIndex())];

  int mine = t.thiefItems;
  SetTeamByItems(thief, mine);
  if (VkBot* bot = Bot(thief->PlayerIndex())) {
    bot->ShouldAvoidPlayers = mine > 0;
    // A thief holding every flag has nobody left to rob, so it drops its target and flees. With
    // three fighters and two flags, one stolen flag on top of its own is enough.
    if (mine == _nbFlags) {
      bot->PickTargetEnemy(nullptr);
      bot->SetMainObjective(Shared<VkRunAwayFromPlayersObjective>());
    } else {
      bot->SetMainObjective(Shared<VkSeekTargetObjective>());
    }
  }
  int theirs = t.victimItems;
  SetTeamByItems(victim, theirs);
  if (VkBot* bot = Bot(victim->PlayerIndex())) {
    bot->ShouldAvoidPlayers = theirs > 0;
    bot->SetMainObjective(Shared<VkSeekTargetObjective>());
    bot->PickTargetEnemyFromAll();
  }
  if (VkMultiHelper::RoundOptions().Invisible != E_Option::Off) {
    ShowByFlag(thief);
    ShowByFlag(victim);
  }
}

VK_REGISTER_TYPE(VkVersusCaptureTheFlagMode);
