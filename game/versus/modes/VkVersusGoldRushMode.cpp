/*
 * Deals gold for each countdown, lets thefts move it and steers the bots by who holds how much.
 * GiveFlags sets the total in _nbGold, against which thefts and the resolve are measured, while
 * the counts stay in the holders. _onlyBots, set when the last two are bots, changes how they
 * dodge after later thefts.
 */
#include "game/versus/modes/VkVersusGoldRushMode.h"

#include <algorithm>

#include "game/bots/VkBotLoops.h"
#include "game/bots/VkBotObjectives.h"
#include "game/characters/VkPlayer.h"
#include "game/versus/VkMultiHelper.h"
#include "platform/core/Time.h"

void VkVersusGoldRushMode::PreInit() {
  _onlyBots = false;
  ResetCountdown();
}

void VkVersusGoldRushMode::StartLevel(std::vector<VkBot*>& pBots) {
  StartBots<VkShootLoop, VkSeekTargetObjective>(pBots);
  for (VkBot* bot : pBots)
    if (bot) bot->SetTargetPickerOverride(this);
  StartCycle();
}

void VkVersusGoldRushMode::OnPlayerDied(VkPlayer* pPlayer) {
  if (!pPlayer || pPlayer->IsGhost()) return;
  ForgetHolder(pPlayer->PlayerIndex());
  int free = DrawFreeBotOfLastTwo();
  if (free < 0) return;
  // The draw is remembered, not just applied, because each deal and theft sets the bots' avoidance
  // again.
  _onlyBots = true;
  _botFreeIndex = free;
}

void VkVersusGoldRushMode::SetWinner(int pPlayerIndex, int pHeartLost) {
  if (pPlayerIndex >= 0 && pHeartLost == 0 && _hasAllGold)
    SetWinnerAchievement(pPlayerIndex, E_Achievements::VersusGoldRush);
}

int VkVersusGoldRushMode::MostGold() const {
  int most = 0;
  for (int slot = 0; slot < NB_SLOTS; ++slot)
    if (Holder(slot)) most = std::max(most, ItemCount(slot));
  return most;
}

void VkVersusGoldRushMode::BeforeResolve() {
  _resolveMax = MostGold();
  // Once false it stays false: with three fighters and 5 gold, a best of 4 at one resolve rules it
  // out for the later ones too.
  _hasAllGold = _hasAllGold && _resolveMax == _nbGold;
}

void VkVersusGoldRushMode::GiveFlags() {
  const std::vector<int>& left = SlotsLeftToDeal();
  // Two each, less one for the penalized fighter: four fighters share 2 + 2 + 2 + 1 = 7. The sum
  // counts on every slot left having a fighter and a holder.
  _nbGold = 2 * static_cast<int>(left.size()) - 1;
  int penalized = VkMultiHelper::PickPlayer(left, _previousPenalized);
  _previousPenalized = penalized;
  for (int slot : left) {
    VkPlayer* player = PresentPlayer(slot);
    if (!player) continue;
    if (VkFlagPoll* bucket = Holder(slot)) {
      bucket->GiveFlag();
      if (slot != penalized) bucket->GiveFlag();
    }
    player->PlayAlertFeedback();
    player->Team = slot;
    if (IsInvisibleRound()) ShowPlayer(player, slot != penalized);
  }
  for (int slot : left)
    if (VkBot* bot = Bot(slot)) {
      // The free one of the last two bots stops dodging the other, so their duel ends.
      bot->ShouldAvoidPlayers = !IsFreeBot(slot);
      bot->SetMainObjective(Shared<VkSeekTargetObjective>());
      bot->PickTargetEnemyFromAll();
    }
}

void VkVersusGoldRushMode::PickTargetForBot(VkBot& pBot) {
  VkPlayer* me = pBot.Player();
  int own = me ? me->PlayerIndex() : -1;
  int sum = 0;
  for (int slot = 0; slot < NB_SLOTS; ++slot)
    if (slot != own && Holder(slot)) sum += ItemCount(slot);
  // A slot's chance is its share of the others' gold. With 2, 1 and 2 in slots 1, 2 and 3, r runs
  // from 0 to 4: 0 and 1 pick slot 1, 2 picks slot 2, 3 and 4 pick slot 3. With no gold among
  // them, r < total never holds and the target is cleared.
  int r = sum > 0 ? Random::Range(0, sum) : 0;
  int total = 0;
  for (int slot = 0; slot < NB_SLOTS; ++slot) {
    if (slot == own || !Holder(slot)) continue;
    total += ItemCount(slot);
    if (r < total) {
      pBot.PickTargetEnemy(PresentPlayer(slot));
      return;
    }
  }
  pBot.PickTargetEnemy(nullptr);
}

void VkVersusGoldRushMode::OnPlayerTouched(VkCharacter* pAssailant, VkCharacter* pVictim) {
  Theft t;
  if (!StealItem(pAssailant, pVictim, t)) return;
  VkPlayer* thief = t.thief;
  VkPlayer* victim = t.victim;
  int a = t.thiefItems;
  int v = t.victimItems;

  SetTeamByItems(thief, a);
  if (VkBot* bot = Bot(thief->PlayerIndex())) {
    bot->ShouldAvoidPlayers = _onlyBots ? (a == _nbGold || !IsFreeBot(thief->PlayerIndex())) : a > 0;
    if (a == _nbGold) {
      bot->PickTargetEnemy(nullptr);
      bot->SetMainObjective(Shared<VkRunAwayFromPlayersObjective>());
    } else {
      bot->SetMainObjective(Shared<VkSeekTargetObjective>());
    }
  }
  SetTeamByItems(victim, v);
  if (VkBot* bot = Bot(victim->PlayerIndex())) {
    // In the bots' duel, a victim whose thief now has all the gold stops dodging and goes after
    // it. Otherwise, outside the duel, only a victim with gold left avoids players.
    bot->ShouldAvoidPlayers = _onlyBots ? (a != _nbGold && !IsFreeBot(victim->PlayerIndex())) : v > 0;
    bot->SetMainObjective(Shared<VkSeekTargetObjective>());
    bot->PickTargetEnemyFromAll();
  }
  if (VkMultiHelper::RoundOptions().Invisible != E_Option::Off) ShowHidePlayers();
}

void VkVersusGoldRushMode::ShowHidePlayers() {
  int most = MostGold();
  // Fighters tied for the most are all shown: with 2, 2 and 1, only the last is hidden.
  for (int slot = 0; slot < NB_SLOTS; ++slot)
    if (Holder(slot))
      if (VkPlayer* player = PresentPlayer(slot)) ShowPlayer(player, ItemCount(slot) == most);
}

VK_REGISTER_TYPE(VkVersusGoldRushMode);
