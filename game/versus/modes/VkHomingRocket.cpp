/*
 * Takes a rocket from launch to burst. Launch starts a routine that waits, blinks and then arms;
 * Update turns and moves the rocket while it steers, and the derived ArmedAsync runs beside it
 * once armed. A hit or a lost target ends in Explode. Two flags keep the phases apart: _steering
 * lets it move, _collidersOn lets it hurt, and only the first is set while it blinks.
 */
#include "game/versus/modes/VkHomingRocket.h"

#include <cmath>

#include "game/characters/VkPlayer.h"
#include "game/core/audio/VkSfxPlayers.h"
#include "game/core/fx/VkFxManager.h"
#include "game/core/fx/VkPooledFx.h"
#include "game/versus/modes/VkVersusGameMode.h"
#include "platform/core/Time.h"

namespace {
// Turns the short way round by folding the difference into -180 to 180: from 350 to 10 gives
// fmod(200, 360) - 180 = 20, not -340. Adding 540 keeps the fmod argument positive for differences
// above -540.
float LerpAngle(float pFrom, float pTo, float pT) {
  float delta = std::fmod(pTo - pFrom + 540.0f, 360.0f) - 180.0f;
  return pFrom + delta * Mathf::Clamp01(pT);
}
}  // namespace

void VkHomingRocket::Awake() {
  EnableColliders(false);
  if (SpriteRenderer* shadow = _shadow.Get()) shadow->SetEnabled(false);
}

void VkHomingRocket::EnableColliders(bool pEnable) {
  if (SpriteRenderer* r = _renderer.Get()) r->SetEnabled(pEnable);
  _steering = pEnable;
  _collidersOn = pEnable;
  for (const Ref<Collider2D>& c : _colliders)
    if (Collider2D* collider = c.Get()) collider->SetEnabled(pEnable);
}

void VkHomingRocket::Launch(float pDelay, Vec3 pStartPosition, VkPlayer* pPlayer) {
  _exploded = false;
  GetTransform().SetPosition(pStartPosition);
  SetTarget(pPlayer);
  // A relaunch must end the previous flight's armed routine, or it would run on during the new
  // delay.
  _armed.Stop();
  _activation.Start(ActivateAsync(pDelay), true);
  if (AudioSource* sfx = _engineSfx.Get()) sfx->Play();
  if (ParticleSystem* vfx = _engineVfx.Get()) vfx->Play();
  if (SpriteRenderer* shadow = _shadow.Get()) shadow->SetEnabled(true);
}

void VkHomingRocket::SetTarget(VkPlayer* pPlayer) {
  _playerTarget = Ref<VkPlayer>(pPlayer);
  _target = pPlayer ? Ref<GameObject>(pPlayer->GetGameObject()) : Ref<GameObject>();
  if (!pPlayer) return;
  int color = VkVersusGameMode::ColorIndex(pPlayer->PlayerIndex());
  // A colour index outside the sprite list leaves the current sprite on.
  if (SpriteRenderer* r = _renderer.Get(); r && color >= 0 && color < static_cast<int>(_rocketSprites.size()))
    r->SetSprite(_rocketSprites[static_cast<size_t>(color)]);
}

void VkHomingRocket::SetTarget(GameObject* pTarget) {
  // With no fighter stored, Update skips the HasLost check and only follows the object.
  _playerTarget = Ref<VkPlayer>();
  _target = Ref<GameObject>(pTarget);
}

float VkHomingRocket::AngleToTarget() const {
  const GameObject* target = _target.Get();
  // Without a target its own angle is returned, which means no turn.
  if (!target) return GetTransform().Rotation();
  Vec2 d = target->GetTransform().Position().XY() - GetTransform().Position().XY();
  return std::atan2(d.y, d.x) * 57.29578f;
}

void VkHomingRocket::Update() {
  if (!_steering || _exploded || !_target.Get()) return;
  // A target gone from play leaves nothing to chase.
  if (const VkPlayer* player = _playerTarget.Get(); player && HasLost(*player)) {
    Explode();
    return;
  }
  float dt = static_cast<float>(Time::DeltaTime());
  Transform& t = GetTransform();
  // The rate is a share of the remaining angle: at 3 and a 0.02 s frame, 6% of it, so 90 degrees
  // off turns by 5.4. The step is then taken along the new heading, which bends the path.
  t.SetRotation(LerpAngle(t.Rotation(), AngleToTarget(), _rotationSpeed * dt));
  Vec2 step = t.Right() * (_currentSpeed * dt);
  t.Translate(Vec3(step.x, step.y, 0));
}

Routine VkHomingRocket::ActivateAsync(float pDelay) {
  EnableColliders(false);
  co_await WaitForSeconds(pDelay);
  // Flying, blinking and harmless.
  _steering = true;
  float blink = _blinkFreq;
  for (float t = _inactiveDuration; t > 0; t -= static_cast<float>(Time::DeltaTime())) {
    blink -= static_cast<float>(Time::DeltaTime());
    if (blink < 0) {
      blink = _blinkFreq;
      // The sprite is still hidden from the delay, so the first toggle shows it.
      if (SpriteRenderer* r = _renderer.Get()) r->SetEnabled(!r->Enabled());
    }
    co_await NextFrame();
  }
  if (AudioSource* sfx = _readySfx.Get()) {
    sfx->SetPitch(VkRandomPitch::Draw());
    sfx->Play();
  }
  // This also shows the sprite, which the last blink may have left hidden.
  EnableColliders(true);
  _armed.Start(ArmedAsync(), true);
}

void VkHomingRocket::OnTriggerEnter2D(Collider2D* pCollider) {
  // Contacts queued in the step of a burst, or while it is harmless, hit nobody.
  if (_exploded || !_collidersOn) return;
  // Hit both chooses and hurts; on null the rocket flies on.
  VkCharacter* victim = Hit(pCollider);
  if (!victim) return;
  _exploded = true;
  if (VkFxManager* fx = VkFxManager::Instance())
    if (VkPooledFx* impact = VkFxManager::Spawn(fx->RangeImpactFxs, victim->GetTransform().Position())) {
      impact->ApplyColor(_attackColor);
      impact->Play();
    }
  Explode();
}

void VkHomingRocket::SwitchOff() {
  if (SpriteRenderer* shadow = _shadow.Get()) shadow->SetEnabled(false);
  // A pending activation left running would arm the rocket again later.
  _activation.Stop();
  _armed.Stop();
  EnableColliders(false);
  if (AudioSource* sfx = _engineSfx.Get()) sfx->Stop();
  if (ParticleSystem* vfx = _engineVfx.Get()) vfx->Stop();
}

void VkHomingRocket::Explode() {
  _exploded = true;
  SwitchOff();
  // Raised last, so listeners find the rocket already off and marked as exploded.
  OnExplode.Invoke();
}
