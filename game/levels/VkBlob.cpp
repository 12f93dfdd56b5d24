/*
 * Launch places the blob, shows it and starts the growth coroutine; from then on FixedUpdate moves
 * it and the trigger callbacks turn it. The timer in GrowAsync and a player's touch both end in
 * Explode, which leaves the blob as hidden and disabled as Init does, so it can be launched again.
 * Being enabled is thus what marks a blob in flight.
 */
#include "game/levels/VkBlob.h"

#include <string>

#include "game/characters/VkPlayer.h"
#include "game/core/audio/VkSfxPlayers.h"
#include "game/core/fx/VkFxManager.h"
#include "game/core/fx/VkPooledFx.h"
#include "platform/core/Time.h"

void VkBlob::Init() {
  if (SpriteRenderer* r = _renderer.Get()) r->SetEnabled(false);
  if (SpriteRenderer* s = _shadow.Get()) s->SetEnabled(false);
  EnableColliders(false);
  SetEnabled(false);
}

void VkBlob::EnableColliders(bool pEnable) {
  for (const Ref<Collider2D>& c : _colliders)
    if (Collider2D* collider = c.Get()) collider->SetEnabled(pEnable);
}

void VkBlob::SetScale(float pScale) { GetTransform().SetLocalScale(Vec2(pScale, pScale)); }

void VkBlob::Launch(Vec3 pStartPosition, float pDuration) {
  GetTransform().SetLocalPosition(pStartPosition);
  _duration = pDuration;
  // A start at x = -6 gives (1, 1), one at x = 6 gives (-1, 1), and x = 0 goes left. The vector is
  // not normalised: _speed holds for each axis, so 3 makes about 4.24 along the diagonal.
  _direction = Vec2(pStartPosition.x < 0 ? 1.0f : -1.0f, 1);
  _isIn = false;
  if (AudioSource* loop = _loopSfx.Get()) {
    loop->SetPitch(_pitchMin);
    loop->SetLoop(true);
    loop->Play();
  }
  if (SpriteRenderer* r = _renderer.Get()) r->SetEnabled(true);
  if (SpriteRenderer* s = _shadow.Get()) s->SetEnabled(true);
  SetEnabled(true);
  EnableColliders(true);
  _growth.Start(GrowAsync(), true);
}

Routine VkBlob::GrowAsync() {
  for (float t = _duration; t > 0; t -= static_cast<float>(Time::DeltaTime())) {
    // With _duration 4 and t down to 1, grown is 0.75, and a range of 0.5 to 2 gives a scale of
    // 1.625. A zero duration skips the loop, so it never divides.
    float grown = 1 - t / _duration;
    SetScale(Mathf::Lerp(_scaleMin, _scaleMax, grown));
    if (AudioSource* loop = _loopSfx.Get()) loop->SetPitch(Mathf::Lerp(_pitchMin, _pitchMax, grown));
    co_await NextFrame();
  }
  // The last frame seldom lands on exactly zero, so the full size is set here.
  SetScale(_scaleMax);
  Explode();
}

void VkBlob::FixedUpdate() {
  Vec2 step = _direction * (_speed * Time::FixedDeltaTime());
  GetTransform().Translate(Vec3(step.x, step.y, 0));
}

void VkBlob::OnTriggerExit2D(Collider2D* pCollider) {
  // Leaving a wall's trigger counts as having come in, so the wall crossed on the way in does not
  // turn the blob back.
  if (!_isIn && pCollider && pCollider->GetGameObject()->layer == _wallLayer) _isIn = true;
}

void VkBlob::OnTriggerEnter2D(Collider2D* pCollider) {
  if (!pCollider || !Enabled()) return;
  int layer = pCollider->GetGameObject()->layer;
  if (layer == _groundLayer) {
    _direction.y = -_direction.y;
  } else if (layer == _wallLayer) {
    if (_isIn) _direction.x = -_direction.x;
  } else if (layer == _playerLayer) {
    VkPlayer* player = pCollider->GetComponentInParent<VkPlayer>();
    if (!player) return;
    player->Touch(nullptr, 1, false, E_DeathType::Rocket, std::string());
    Explode();
    Vec3 at = player->GetTransform().Position();
    if (VkFxManager* fx = VkFxManager::Instance())
      if (VkPooledFx* impact = VkFxManager::Spawn(fx->RangeImpactFxs, at)) {
        impact->ApplyColor(_atqColor);
        impact->Play();
      }
    if (AudioSource* sfx = _attackSfx.Get()) {
      sfx->GetTransform().SetPosition(at);
      sfx->SetPitch(VkRandomPitch::Draw());
      sfx->Play();
    }
  }
}

void VkBlob::Explode() {
  if (AudioSource* loop = _loopSfx.Get()) loop->SetLoop(false);
  // After a touch the growth would otherwise run on and explode a second time.
  _growth.Stop();
  if (SpriteRenderer* s = _shadow.Get()) s->SetEnabled(false);
  EnableColliders(false);
  if (SpriteRenderer* r = _renderer.Get()) r->SetEnabled(false);
  SetEnabled(false);
  if (AudioSource* pop = _popSfx.Get()) {
    pop->SetPitch(VkRandomPitch::Draw());
    pop->Play();
  }
  if (ParticleSystem* vfx = _explodeVfx.Get()) vfx->Play();
}

VK_REGISTER_TYPE(VkBlob);
