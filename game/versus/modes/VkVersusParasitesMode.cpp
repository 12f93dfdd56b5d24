/*
 * Each countdown deals parasites, lets hits move them between the sets in _parasites, then
 * resolves them in timed waves. OnPlayerTouched keeps the bots' objectives, guns and caution in
 * step with what each one carries, and Deal sets them afresh for the next countdown. A fighter's
 * death only queues its set in _parasitesToRemove; ResolveAsync drops it once the waves are over,
 * so the set can finish biting.
 */
#include "game/versus/modes/VkVersusParasitesMode.h"

#include <algorithm>

#include "game/bots/VkBotLoops.h"
#include "game/bots/VkBotObjectives.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/look/VkCustomizedCharacter.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkVersusPlayer.h"
#include "platform/core/Time.h"

void VkVersusParasitesMode::InitPlayer(VkPlayer* pPlayer) {
  if (!pPlayer) return;
  pPlayer->SetIsInvincible(true);
  pPlayer->OnTouch.Add(this, &VkVersusParasitesMode::OnPlayerTouched);
}

void VkVersusParasitesMode::PostInit() {
  // Each fighter present gets an order 100 below the last, starting at 550; empty slots use none
  // up.
  int order = 550;
  for (int slot = 0; slot < NB_SLOTS; ++slot) {
    VkPlayer* player = PresentPlayer(slot);
    if (!player) continue;
    if (_parasitePrefab) {
      auto* look = player->GetComponentInChildren<VkCustomizedCharacter>(true);
      Transform* parent = look ? look->CostumeParent() : nullptr;
      GameObject* made = Instantiate(*_parasitePrefab, parent ? parent : &player->GetTransform());
      made->GetTransform().SetLocalPosition(Vec3(0, 0, 0));
      made->GetTransform().SetLocalScale(Vec2(1, 1));
      if (auto* set = made->GetComponentInChildren<VkParasites>(true)) {
        _parasites[static_cast<size_t>(slot)] = Ref<VkParasites>(set);
        // A slot beyond the end of the sound list gets a null bite sound.
        AudioSource* bite =
            slot < static_cast<int>(_attackSfxs.size()) ? _attackSfxs[static_cast<size_t>(slot)].Get() : nullptr;
        set->Init(player, bite, order);
      }
    }
    if (VkVersusPlayer* v = VkMultiHelper::GetPlayer(player)) {
      v->TagGunToKillPlayers();
      v->SetGunType(E_GunType::Give);
      v->UseHarmlessBullets(true);
    }
    // A team per slot makes everyone an enemy from the start.
    player->Team = slot;
    order -= 100;
  }
}

void VkVersusParasitesMode::StartLevel(std::vector<VkBot*>& pBots) {
  StartBots<VkShootLoop, VkSeekTargetObjective>(pBots);
  StartCycle();
}

void VkVersusParasitesMode::OnPlayerDied(VkPlayer* pPlayer) {
  // A ghost's death neither queues a set nor triggers the draw.
  if (!pPlayer || pPlayer->IsGhost()) return;
  int slot = pPlayer->PlayerIndex();
  if (slot >= 0 && slot < NB_SLOTS) _parasitesToRemove.push_back(slot);
  int free = DrawFreeBotOfLastTwo();
  // A negative draw leaves the bot flags alone; once set, they stay set for the rest of the round.
  if (free < 0) return;
  _onlyBots = true;
  _botFreeIndex = free;
}

void VkVersusParasitesMode::SetWinner(int pPlayerIndex, int pHeartsLost) {
  // A negative index means there is no winner to reward.
  if (pPlayerIndex >= 0 && pHeartsLost == 0) SetWinnerAchievement(pPlayerIndex, E_Achievements::VersusParasites);
}

void VkVersusParasitesMode::GiveParasites() {
  for (int slot : AvailablePlayers()) {
    VkPlayer* player = PresentPlayer(slot);
    if (!player) continue;
    if (VkParasites* set = Parasites(slot)) set->AddParasite();
    player->PlayAlertFeedback();
    // Carriers are the hidden ones, and at this point everyone carries.
    if (IsInvisibleRound()) ShowPlayer(player, false);
  }
}

void VkVersusParasitesMode::GiveTargetToBots() {
  for (int slot : AvailablePlayers()) {
    VkBot* bot = Bot(slot);
    VkPlayer* player = PresentPlayer(slot);
    if (!bot || !player) continue;
    // A bot that gave away its last parasite was left fleeing with its gun off, so both are
    // restored here.
    bot->SetMainObjective(Shared<VkSeekTargetObjective>());
    bot->PickTargetEnemyFromAll();
    bot->IsGunEnabled = true;
    // With one heart left there is nothing more to lose by coming close.
    bot->ShouldAvoidPlayers = !IsFreeBot(slot) && player->CurrentLife() > 1;
  }
}

void VkVersusParasitesMode::OnPlayerTouched(VkCharacter* pAssailant, VkCharacter* pVictim) {
  VkPlayer* giver = RoundFighter(pAssailant);
  VkPlayer* taker = RoundFighter(pVictim);
  if (!giver || !taker || giver == taker) return;
  VkParasites* from = Parasites(giver->PlayerIndex());
  VkParasites* to = Parasites(taker->PlayerIndex());
  // A giver with nothing to pass changes nothing, neither counts nor bot behaviour.
  if (!from || !to || from->ParasitesCount() == 0) return;
  from->RemoveParasite();
  to->AddParasite();
  int left = from->ParasitesCount();
  if (VkBot* bot = Bot(giver->PlayerIndex())) {
    // The gun is only of use while there is a parasite left to give.
    bot->IsGunEnabled = left > 0;
    if (left > 0) {
      // A bot keeps its distance while its load would not kill it: 1 parasite against 3 hearts
      // avoids the others, 3 against 3 does not. Among the last bots the load no longer counts and
      // the free bot alone comes close.
      bot->ShouldAvoidPlayers = _onlyBots ? !IsFreeBot(giver->PlayerIndex()) : left < giver->CurrentLife();
    } else {
      bot->SetMainObjective(Shared<VkRunAwayFromPlayersObjective>());
      bot->ShouldAvoidPlayers = false;
    }
  }
  if (VkBot* bot = Bot(taker->PlayerIndex())) {
    bot->SetMainObjective(Shared<VkSeekTargetObjective>());
    bot->IsGunEnabled = true;
    // The same test for the taker, on its new count: going from 1 to 2 with 2 hearts ends the
    // caution. Among the last bots it stays cautious only while the giver still carries something.
    bot->ShouldAvoidPlayers =
        _onlyBots ? left > 0 && !IsFreeBot(taker->PlayerIndex()) : to->ParasitesCount() < taker->CurrentLife();
  }
  if (VkMultiHelper::RoundOptions().Invisible != E_Option::Off) {
    // The giver reappears once its last parasite is gone, while the taker now carries one and
    // vanishes.
    ShowPlayer(giver, left == 0);
    ShowPlayer(taker, false);
  }
}

void VkVersusParasitesMode::SetScale(float pScale) {
  for (int slot : AvailablePlayers())
    if (VkParasites* set = Parasites(slot)) set->SetScale(Vec2(pScale, pScale));
}

void VkVersusParasitesMode::UnFreezeAll() {
  for (int slot = 0; slot < NB_SLOTS; ++slot)
    if (VkPlayer* player = PresentPlayer(slot)) player->UnFreeze();
}

void VkVersusParasitesMode::BeginCountdown() {
  if (AudioSource* eat = _eatSfx.Get()) {
    eat->SetLoop(true);
    eat->SetPitch(_pitchMin);
    eat->Play();
  }
}

void VkVersusParasitesMode::CountdownProgress(float pT) {
  // Both values run backwards in pT: with the default settings 1 gives scale 0.4 and pitch 1, 0.5
  // gives 0.7 and 1.5, and 0 gives 1 and 2.
  SetScale(Mathf::Lerp(_scaleMax, _scaleMin, pT));
  if (AudioSource* eat = _eatSfx.Get()) eat->SetPitch(Mathf::Lerp(_pitchMax, _pitchMin, pT));
}

Routine VkVersusParasitesMode::CountdownOverAsync() {
  SetScale(_scaleMax);
  co_return;
}

Routine VkVersusParasitesMode::ResolveAsync() {
  // The largest MaxDamage among the living fighters sets the number of waves; with none, no wave
  // is dealt.
  int waves = 0;
  for (int slot : AvailablePlayers())
    if (VkParasites* set = Parasites(slot)) waves = std::max(waves, set->MaxDamage());
  // Only the looping stops here, so the sound is not cut off at once.
  if (AudioSource* eat = _eatSfx.Get()) eat->SetLoop(false);
  for (int wave = 0;; ++wave) {
    // The wait also follows the last wave: 2 waves take three delays, 1.8 seconds by default, and
    // 0 waves still take one.
    co_await WaitForSeconds(_parasitesExplosionDelay);
    if (wave >= waves) break;
    // The sets of fighters killed by an earlier wave still bite, at no cost.
    for (int slot = 0; slot < NB_SLOTS; ++slot)
      if (VkParasites* set = Parasites(slot)) set->DealDamage(wave, _explosionPool);
  }
  // Safe to drop only after the waves, since DealDamage above still reads these sets; a slot
  // queued twice is merely emptied twice.
  for (int slot : _parasitesToRemove) _parasites[static_cast<size_t>(slot)] = Ref<VkParasites>();
  _parasitesToRemove.clear();

  // With nobody left alive, everyone present is unfrozen and the interval before the next
  // countdown is skipped.
  if (AvailablePlayers().empty()) {
    UnFreezeAll();
    HideLabel();
    co_return;
  }
  // The loop walks a copy, so changes to the list of living fighters cannot disturb it.
  for (int slot : std::vector<int>(AvailablePlayers())) {
    VkParasites* set = Parasites(slot);
    VkPlayer* player = PresentPlayer(slot);
    if (!set || !player) continue;
    player->UnFreeze();
    if (VkBot* bot = Bot(slot)) {
      bot->ShouldAvoidPlayers = true;
      bot->UnFreeze();
    }
    // Parasites do not carry over: the next deal starts from an empty set.
    set->Clear();
  }
  HideLabel();
  co_await WaitForSeconds(_intervalDelay);
}

VK_REGISTER_TYPE(VkVersusParasitesMode);
