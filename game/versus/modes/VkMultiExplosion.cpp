#include "game/versus/modes/VkMultiExplosion.h"

#include <algorithm>

#include "game/characters/VkPlayer.h"
#include "game/core/settings/VkSettings.h"

namespace {
VkPlayer* PlayerOf(Collider2D* pCollider) {
  VkSettings* settings = VkSettings::Instance();
  if (!pCollider || !settings || !LayerMask::Contains(settings->CharacterLayerMask, pCollider->GetGameObject()->layer))
    return nullptr;
  return pCollider->GetComponentInParent<VkPlayer>();
}
}  // namespace

void VkMultiExplosion::Awake() {
  VkBullet::Awake();
  // Room for every fighter, so that a blast allocates nothing.
  _explodedCharacters.reserve(4);
  _inside.reserve(4);
  _retry.reserve(4);
}

void VkMultiExplosion::OnDisable() {
  SetBlastColliders(false);
  _inside.clear();
}

bool VkMultiExplosion::HasHit(int pSlot) const {
  return std::find(_explodedCharacters.begin(), _explodedCharacters.end(), pSlot) != _explodedCharacters.end();
}

void VkMultiExplosion::Explode(Vec3 pPosition) {
  // Who is still inside a blast that goes off again has not been hit by the new one.
  _explodedCharacters.clear();
  GetTransform().SetPosition(pPosition);
  _updateCoroutine.Start(Blast(_startRange));
}

void VkMultiExplosion::OnTriggerEnter2D(Collider2D* pCollider) {
  if (VkPlayer* player = PlayerOf(pCollider)) {
    auto it = std::find_if(_inside.begin(), _inside.end(), [&](const Inside& i) { return i.player.Get() == player; });
    if (it == _inside.end()) _inside.push_back({Ref<VkPlayer>(player), 1});
    else ++it->contacts;
  }
  BaseTriggerEnter(pCollider);
}

void VkMultiExplosion::OnTriggerExit2D(Collider2D* pCollider) {
  if (VkPlayer* player = PlayerOf(pCollider)) {
    auto it = std::find_if(_inside.begin(), _inside.end(), [&](const Inside& i) { return i.player.Get() == player; });
    if (it != _inside.end() && --it->contacts <= 0) _inside.erase(it);
  }
  BaseTriggerExit(pCollider);
}

void VkMultiExplosion::TouchCharacter(VkCharacter* pCharacter) {
  auto* player = VkCharacter::PlayerOf(pCharacter);
  if (!player) {
    VkBullet::TouchCharacter(pCharacter);
    return;
  }
  // Ghosts are out of the round.
  if (player->IsGhost()) return;
  int slot = player->PlayerIndex();
  if (_rememberCharacters && HasHit(slot)) return;
  // One the blast cannot reach yet is not remembered: it is tried again while it stays inside.
  bool reachable = player->CurrentLife() > 0 && (_forceExplosion || player->CanBeTouched());
  if (!reachable) return;
  if (!HasHit(slot)) _explodedCharacters.push_back(slot);
  SpawnImpactSfx();
  SpawnImpactVfx(player->GetTransform().Position());
  bool invincible = player->IsInvincible();
  player->SetIsInvincible(false);
  player->Touch(nullptr, 1, _forceExplosion, _deathType, std::string());
  player->SetIsInvincible(invincible);
}

void VkMultiExplosion::OnBlastFrame() {
  // Touching can end contacts: walk a copy, kept from frame to frame.
  _retry.clear();
  for (const Inside& i : _inside) _retry.push_back(i.player);
  for (const Ref<VkPlayer>& ref : _retry)
    if (VkPlayer* player = ref.Get(); player && !HasHit(player->PlayerIndex())) TouchCharacter(player);
}

VK_REGISTER_TYPE(VkMultiExplosion);
