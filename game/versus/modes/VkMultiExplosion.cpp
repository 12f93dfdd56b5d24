#include "game/versus/modes/VkMultiExplosion.h"

#include <algorithm>

#include "game/characters/VkPlayer.h"
#include "game/core/audio/VkSfxPlayers.h"
#include "game/core/settings/VkSettings.h"
#include "platform/core/Time.h"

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
  _updateCoroutine.emplace(this);
}

void VkMultiExplosion::OnDisable() {
  SetColliders(false);
  _inside.clear();
}

void VkMultiExplosion::SetColliders(bool pOn) {
  if (Collider2D* c = _explosionCollider.Get()) c->SetEnabled(pOn);
  if (Collider2D* c = _playerExplosionCollider.Get()) c->SetEnabled(pOn);
}

bool VkMultiExplosion::HasHit(int pSlot) const {
  return std::find(_explodedCharacters.begin(), _explodedCharacters.end(), pSlot) != _explodedCharacters.end();
}

void VkMultiExplosion::Explode(Vec3 pPosition) {
  // Who is still inside a blast that goes off again has not been hit by the new one.
  _explodedCharacters.clear();
  GetTransform().SetPosition(pPosition);
  if (!_updateCoroutine) _updateCoroutine.emplace(this);
  _updateCoroutine->Start(UpdateExplosion());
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
  auto* player = dynamic_cast<VkPlayer*>(pCharacter);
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

void VkMultiExplosion::RetryPlayersInside() {
  // Touching can end contacts: walk a copy, kept from frame to frame.
  _retry.clear();
  for (const Inside& i : _inside) _retry.push_back(i.player);
  for (const Ref<VkPlayer>& ref : _retry)
    if (VkPlayer* player = ref.Get(); player && !HasHit(player->PlayerIndex())) TouchCharacter(player);
}

Routine VkMultiExplosion::UpdateExplosion() {
  SpriteRenderer* blast = _explosionSprite.Get();
  if (blast) {
    blast->Color = Color::White();
    blast->GetTransform().SetLocalScale({_startRange, _startRange});
  }
  if (AudioSource* sfx = _sfx.Get()) {
    // Plays on after the explosion is gone.
    if (sfx->GetGameObject() != GetGameObject()) sfx->GetGameObject()->SetParent(nullptr, true);
    sfx->GetTransform().SetPosition(GetTransform().Position());
    sfx->SetPitch(VkRandomPitch::Draw());
    sfx->Play();
  }
  if (ParticleSystem* fx = _fx.Get()) fx->Play();
  SetColliders(true);

  for (float t = _explosionDuration; t > 0; t -= Time::DeltaTime()) {
    float scale = _range + (_startRange - _range) * (t / _explosionDuration);
    if ((blast = _explosionSprite.Get())) blast->GetTransform().SetLocalScale({scale, scale});
    co_await NextFrame();
    RetryPlayersInside();
  }
  if ((blast = _explosionSprite.Get())) blast->Color = Color::Black();
  for (float t = _explosionStayDuration; t > 0; t -= Time::DeltaTime()) {
    co_await NextFrame();
    RetryPlayersInside();
  }
  GetGameObject()->SetActive(false);
}

VK_REGISTER_TYPE(VkMultiExplosion);
