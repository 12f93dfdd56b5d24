/*
 * Holds the rules that versus modes build on, keyed by slot. StartBots records each bot in _bots
 * as it starts them, and the duel check later looks one up there; arming and hiding go from a slot
 * to its fighter through PresentPlayer, then to its versus player. The slots still in play are set
 * from outside and only read here.
 */
#include "game/versus/modes/VkVersusGameMode.h"

#include "game/characters/VkPlayer.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/services/VkServiceManager.h"
#include "game/core/settings/VkSettings.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkVersusPlayer.h"
#include "platform/core/Time.h"

namespace {
VkVersusPlayer* VersusOf(VkCharacter* pCharacter) {
  auto* player = VkCharacter::PlayerOf(pCharacter);
  return player ? VkMultiHelper::GetPlayer(player) : nullptr;
}

void ShowForBlink(VkCharacter* pCharacter) {
  VkSettings* settings = VkSettings::Instance();
  if (VkVersusPlayer* v = VersusOf(pCharacter); v && settings) v->ShowFor(settings->BlinkDuration);
}
}  // namespace

VkPlayer* VkVersusGameMode::PresentPlayer(int pSlot) {
  const auto& players = VkGameManager::Instance()->Players();
  return pSlot >= 0 && pSlot < static_cast<int>(players.size()) ? players[pSlot].Get() : nullptr;
}

bool VkVersusGameMode::IsInvisibleRound() { return VkMultiHelper::RoundOptions().Invisible == E_Option::On; }

// A non-null result has a slot from 0 to NB_SLOTS - 1, so callers may index the per-slot arrays
// with it unchecked.
VkPlayer* VkVersusGameMode::RoundFighter(VkCharacter* pCharacter) {
  auto* player = VkCharacter::PlayerOf(pCharacter);
  if (!player || player->IsGhost()) return nullptr;
  int slot = player->PlayerIndex();
  return slot >= 0 && slot < NB_SLOTS ? player : nullptr;
}

// The colour is returned as stored, with no upper bound, so callers must check it against their
// own table.
int VkVersusGameMode::ColorIndex(int pSlot) {
  const std::vector<int>& colors = VkGameManager::Instance()->PlayerColorIndexs;
  return pSlot >= 0 && pSlot < static_cast<int>(colors.size()) ? colors[static_cast<size_t>(pSlot)] : pSlot;
}

void VkVersusGameMode::ShowPlayer(VkPlayer* pPlayer, bool pShow) {
  if (VkVersusPlayer* v = VkMultiHelper::GetPlayer(pPlayer)) v->Show(pShow);
}

void VkVersusGameMode::StartBots(std::vector<VkBot*>& pBots, const std::function<void(VkBot&, VkPlayer&)>& pStart) {
  for (VkBot* bot : pBots) {
    VkPlayer* player = bot ? bot->Player() : nullptr;
    if (!player) continue;
    int slot = player->PlayerIndex();
    // Stored before pStart runs, so the callback can already find the bot by slot. A bot outside
    // the slots is still started but cannot be looked up.
    if (slot >= 0 && slot < NB_SLOTS) _bots[slot] = bot;
    pStart(*bot, *player);
  }
}

void VkVersusGameMode::StartBots(std::vector<VkBot*>& pBots, const LoopFactory& pLoop,
                                 const ObjectiveFactory& pObjective) {
  StartBots(pBots, [&](VkBot& pBot, VkPlayer&) {
    pBot.PickTargetEnemyFromAll();
    pBot.BeginMatch(pLoop(), pObjective());
    pBot.ShouldAvoidPlayers = true;
  });
}

void VkVersusGameMode::ArmEveryoneForThemselves(E_GunType pType) {
  for (int slot = 0; slot < NB_SLOTS; ++slot) {
    VkPlayer* player = PresentPlayer(slot);
    if (!player) continue;
    player->Team = slot;
    if (VkVersusPlayer* v = VkMultiHelper::GetPlayer(player)) {
      v->TagGunToKillPlayers();
      v->SetGunType(pType);
    }
  }
}

void VkVersusGameMode::StartInvisible() {
  if (VkMultiHelper::RoundOptions().Invisible == E_Option::Off) return;
  for (int slot = 0; slot < NB_SLOTS; ++slot)
    if (VkPlayer* player = PresentPlayer(slot))
      if (VkVersusPlayer* v = VkMultiHelper::GetPlayer(player)) v->Show(false);
}

void VkVersusGameMode::SubscribeRevealHandlers(VkPlayer* pPlayer) {
  if (!pPlayer || !IsInvisibleRound()) return;
  pPlayer->OnTouch.Add(this, &VkVersusGameMode::OnPlayerTouched);
  pPlayer->OnKill.Add(this, &VkVersusGameMode::OnPlayerKilled);
}

void VkVersusGameMode::OnPlayerTouched(VkCharacter* pAssailant, VkCharacter* pVictim) {
  ShowForBlink(pAssailant);
  // The victim's blinking would give it away.
  if (VkVersusPlayer* victim = VersusOf(pVictim)) victim->Show(false);
}

void VkVersusGameMode::OnPlayerKilled(VkCharacter* pAssailant, VkCharacter*) { ShowForBlink(pAssailant); }

// The dead fighter's slot must already be out of the list when this is asked. From 0, 2 and 3, the
// death of 0 leaves 2 and 3; if both are bots, the index drawn is 0 or 1 and the answer slot 2 or
// 3. A human among them, or a slot with no fighter, gives -1.
int VkVersusGameMode::DrawFreeBotOfLastTwo() const {
  const std::vector<int>& left = _availablePlayers;
  if (left.size() != 2) return -1;
  for (int slot : left) {
    VkPlayer* player = PresentPlayer(slot);
    if (!player || !player->IsBot) return -1;
  }
  return left[static_cast<size_t>(Random::Range(0, 2))];
}

void VkVersusGameMode::CheckTwoBotsLeft() {
  // With no duel the draw is -1, for which Bot returns null and nothing changes.
  if (VkBot* bot = Bot(DrawFreeBotOfLastTwo())) bot->ShouldAvoidPlayers = false;
}

void VkVersusGameMode::SetWinnerAchievement(int pPlayerIndex, E_Achievements pAchievement) {
  VkPlayer* winner = PresentPlayer(pPlayerIndex);
  if (!winner || winner->IsBot) return;
  // The stat is set to 1 rather than raised, so winning this way again leaves it the same.
  if (VkIAchievements* achievements = VkServiceManager::Instance()->Achievements())
    achievements->SetStatValue(pAchievement, 1);
}
