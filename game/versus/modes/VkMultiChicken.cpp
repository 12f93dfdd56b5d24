/*
 * Passes chicken contacts with players to listeners, and asks for extra chickens while a zone is
 * occupied. The zone keeps one entry per fighter with a count of its colliders inside. The first
 * entry starts the timer and the last one to go stops it; exits and deaths both end in Leave.
 */
#include "game/versus/modes/VkMultiChicken.h"

#include <algorithm>

#include "game/characters/VkPlayer.h"
#include "platform/physics/Collider2D.h"

void VkMultiChicken::TouchCharacter(VkCharacter* pCharacter) {
  if (auto* player = VkCharacter::PlayerOf(pCharacter))
    if (OnTouchPlayer) OnTouchPlayer.Invoke(player, this);
}

void VkExtraChickenSpawner::OnTriggerEnter2D(Collider2D* pCollider) {
  VkPlayer* player = pCollider ? pCollider->GetComponentInParent<VkPlayer>() : nullptr;
  if (!player || player->IsGhost() || player->State() == E_CharacterState::Dead) return;
  auto it = std::find_if(_players.begin(), _players.end(), [&](const Inside& i) { return i.player.Get() == player; });
  if (it != _players.end()) {
    // A fighter with two colliders counts 1, then 2, and leaves only when both are out. Returning
    // here also keeps the OnDie subscription single.
    ++it->contacts;
    return;
  }
  player->OnDie.Add(this, &VkExtraChickenSpawner::Unsubscribe);
  // Tested before the entry is added, so only the first fighter starts the timer; later ones join
  // the running interval.
  if (_players.empty()) { _routine.Start(SpawnAsync()); }
  _players.push_back({Ref<VkPlayer>(player), 1});
}

void VkExtraChickenSpawner::OnTriggerExit2D(Collider2D* pCollider) {
  VkPlayer* player = pCollider ? pCollider->GetComponentInParent<VkPlayer>() : nullptr;
  if (!player) return;
  auto it = std::find_if(_players.begin(), _players.end(), [&](const Inside& i) { return i.player.Get() == player; });
  if (it == _players.end()) return;
  if (--it->contacts <= 0) Leave(player);
}

// Death removes the fighter at once, however many contacts remain.
void VkExtraChickenSpawner::Unsubscribe(VkPlayer* pPlayer, E_DeathType, const std::string&) { Leave(pPlayer); }

void VkExtraChickenSpawner::Leave(VkPlayer* pPlayer) {
  // A fighter that died inside leaves once, and its colliders' exits later find nobody.
  auto it = std::find_if(_players.begin(), _players.end(), [&](const Inside& i) { return i.player.Get() == pPlayer; });
  if (it == _players.end()) return;
  _players.erase(it);
  pPlayer->OnDie.Remove(this, &VkExtraChickenSpawner::Unsubscribe);
  // Fighters destroyed meanwhile count no more.
  std::erase_if(_players, [](const Inside& i) { return !i.player.Get(); });
  if (_players.empty()) _routine.Stop();
}

Routine VkExtraChickenSpawner::SpawnAsync() {
  while (true) {
    // The wait comes first: at 3 seconds, requests come at about 3, 6 and 9, and a shorter visit
    // brings none.
    co_await WaitForSeconds(_waitSpawnDuration);
    if (OnSpawnChicken) OnSpawnChicken.Invoke(_chickenType);
  }
}

VK_REGISTER_TYPE(VkMultiChicken);
VK_REGISTER_TYPE(VkExtraChickenSpawner);
