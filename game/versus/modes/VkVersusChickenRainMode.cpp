/*
 * Drops waves of chickens into columns and keeps the bots informed of where none will land.
 * SpawnChicken clears the column map and each Drop marks its column as taken, so NotifyBotsAsync,
 * which starts after the wave, reads a finished map. The first chicken of a wave also reports its
 * explosion, which sends the bots back to shooting. Fighters carry harmless stun guns, and
 * HandleChickenTouchPlayer lifts their invincibility just long enough for a chicken to hurt them.
 */
#include "game/versus/modes/VkVersusChickenRainMode.h"

#include <algorithm>

#include "game/bots/VkBotLoops.h"
#include "game/bots/VkBotObjectives.h"
#include "game/characters/VkPlayer.h"
#include "game/core/fx/VkFxManager.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkVersusPlayer.h"
#include "platform/core/Time.h"

void VkVersusChickenRainMode::PreInit() {
  ResetTouchedByChickens();
  _chickenCount = 1;
  for (auto* spawner : {_leftSpawner.Get(), _rightSpawner.Get()})
    if (spawner) spawner->OnSpawnChicken.Add(this, &VkVersusChickenRainMode::AddExtraChicken);
  _extraChickens.reserve(2);
  // The spawners' two extra chickens may fall beside the most of the rain.
  if (VkFxManager* fx = VkFxManager::Instance()) fx->ReserveChickenFxs(_chickenCountMax + 2);
  // Created once and shared, so that changing the bots' loops twice per wave allocates no new
  // loop.
  _goToSpotLoop = std::make_shared<VkOnlyGoToSpotLoop>();
  _shootLoop = std::make_shared<VkShootLoop>();
}

void VkVersusChickenRainMode::PostInit() {
  for (int slot = 0; slot < NB_SLOTS; ++slot) {
    VkPlayer* player = PresentPlayer(slot);
    if (!player) continue;
    if (VkVersusPlayer* v = VkMultiHelper::GetPlayer(player)) {
      v->TagGunToKillPlayers();
      v->UseHarmlessBullets(true);
      v->SetGunType(E_GunType::Stun);
    }
    // A team per slot makes every fighter an opponent of all the others.
    player->Team = slot;
  }
}

void VkVersusChickenRainMode::StartLevel(std::vector<VkBot*>& pBots) {
  StartBots<VkShootLoop, VkSeekTargetObjective>(pBots);
  // The loop is created only in PreInit, so a missing one shows that PreInit has not run; without
  // it the bots would be handed an empty loop.
  if (!_goToSpotLoop) PreInit();
  _spawnRoutine.Start(SpawnChickenAsync());
  _incrementRoutine.Start(IncrementChickenCounterAsync());
  StartInvisible();
}

void VkVersusChickenRainMode::End() {
  _spawnRoutine.Stop();
  _incrementRoutine.Stop();
}

void VkVersusChickenRainMode::AddExtraChicken(E_ChickenType pChickenType) {
  // A column asked for several times between two waves still gets a single extra chicken.
  if (std::find(_extraChickens.begin(), _extraChickens.end(), pChickenType) == _extraChickens.end())
    _extraChickens.push_back(pChickenType);
}

Routine VkVersusChickenRainMode::SpawnChickenAsync() {
  while (true) {
    SpawnChicken(_chickenCount);
    // Started again with each wave, so the delay counts from the latest drop.
    _notifyRoutine.Start(NotifyBotsAsync());
    co_await WaitForSeconds(_chickenFrequency);
  }
}

Routine VkVersusChickenRainMode::IncrementChickenCounterAsync() {
  while (_chickenCount < _chickenCountMax) {
    co_await WaitForSeconds(_incrementFrequency);
    IncrementChickenCounter();
  }
}

void VkVersusChickenRainMode::SpawnChicken(int pCount) {
  _safeSpots.fill(true);
  _randomChickensPlaylist.ResetPlaylist();
  bool first = true;
  // The extras go first and through the same playlist as the random draws, so that the wave keeps
  // to distinct columns. They come on top of pCount: two extras and a count of 4 make six
  // chickens.
  for (E_ChickenType column : _extraChickens) {
    Drop(_randomChickensPlaylist.Spawn(column), first);
    first = false;
  }
  for (int i = 0; i < pCount; ++i) {
    Drop(_randomChickensPlaylist.Next(), first);
    first = false;
  }
  _extraChickens.clear();
}

void VkVersusChickenRainMode::Drop(E_ChickenType pColumn, bool pFirst) {
  MorvinEngine::Design::MnPool* pool = _chickenPool.Get();
  auto* chicken = pool ? pool->Spawn<VkMultiChicken>() : nullptr;
  if (!chicken) return;
  // Chickens come from a pool and may still hold the handler of an earlier drop, which would make
  // one landing count twice.
  chicken->OnTouchPlayer.Clear();
  chicken->OnTouchPlayer.Add(this, &VkVersusChickenRainMode::HandleChickenTouchPlayer);
  auto side = static_cast<E_StartPosition>(Random::Range(0, 2));
  // A fresh base: the chicken's orders stay as authored.
  int sortingBase = 0;
  chicken->Init(side, pColumn, sortingBase);
  chicken->LaunchChicken(0);
  // One chicken speaks for the wave, so the bots change loop once and not at every explosion.
  // Removing the handler before adding it keeps it single on a reused chicken.
  if (pFirst) {
    chicken->OnExplode.Remove(this, &VkVersusChickenRainMode::HandleChickenExploded);
    chicken->OnExplode.Add(this, &VkVersusChickenRainMode::HandleChickenExploded);
  }
  // Shifts column values from -3 to 3 onto indices 0 to 6: column -1 marks index 2 as unsafe. This
  // is reached only when a chicken was really spawned.
  int index = static_cast<int>(pColumn) + 3;
  if (index >= 0 && index < NB_COLUMNS) _safeSpots[static_cast<size_t>(index)] = false;
}

Routine VkVersusChickenRainMode::NotifyBotsAsync() {
  co_await WaitForSeconds(_botNotificationDelay);
  for (VkBot* bot : _bots)
    if (bot) {
      bot->FindChickenSafeSpot(_safeSpots);
      bot->SetBrainLoop(_goToSpotLoop, true);
    }
}

void VkVersusChickenRainMode::HandleChickenExploded(VkChicken* pChicken) {
  pChicken->OnExplode.Remove(this, &VkVersusChickenRainMode::HandleChickenExploded);
  for (VkBot* bot : _bots)
    if (bot) {
      // The safe spot is looked up again because the map may have changed since the bots were last
      // told.
      bot->FindChickenSafeSpot(_safeSpots);
      bot->SetBrainLoop(_shootLoop, true);
      bot->ResetFreeze();
    }
}

void VkVersusChickenRainMode::HandleChickenTouchPlayer(VkPlayer* pPlayer, VkMultiChicken* pChicken) {
  VkPlayer* player = RoundFighter(pPlayer);
  if (!player || player->DeathType() == E_DeathType::Chicken) return;
  // Limits a fighter to one chicken hit per frame, since LateUpdate clears the flags: two chickens
  // landing together cost it one damage, not two.
  bool& touched = _hasBeenTouchedByChiken[static_cast<size_t>(player->PlayerIndex())];
  if (touched) return;
  touched = true;
  // Touch has to happen between these two switches; the fighter is invincible again before
  // anything else can hit it.
  player->SetIsInvincible(false);
  player->Touch(nullptr, 1, true, E_DeathType::Chicken, std::string());
  player->SetIsInvincible(true);
  pChicken->SpawnAttackFx(player);
}

VK_REGISTER_TYPE(VkVersusChickenRainMode);
