#include "game/versus/modes/VkMultiRocket.h"

#include <cmath>

#include "game/characters/VkPlayer.h"
#include "game/core/audio/VkSfxPlayers.h"
#include "game/core/fx/VkFxManager.h"
#include "game/core/fx/VkPooledFx.h"
#include "game/versus/modes/VkHazardHits.h"
#include "game/versus/modes/VkVersusGameMode.h"
#include "platform/core/Time.h"

namespace {
float LerpAngle(float pFrom, float pTo, float pT) {
  float delta = std::fmod(pTo - pFrom + 540.0f, 360.0f) - 180.0f;
  return pFrom + delta * Mathf::Clamp01(pT);
}
}  // namespace

void VkMultiRocket::Awake() {
  EnableColliders(false);
  if (SpriteRenderer* shadow = _shadow.Get()) shadow->SetEnabled(false);
}

void VkMultiRocket::EnableColliders(bool pEnable) {
  if (SpriteRenderer* r = _renderer.Get()) r->SetEnabled(pEnable);
  _steering = pEnable;
  _collidersOn = pEnable;
  for (const Ref<Collider2D>& c : _colliders)
    if (Collider2D* collider = c.Get()) collider->SetEnabled(pEnable);
}

void VkMultiRocket::Begin(float pDelay, Vec3 pStartPosition, VkPlayer* pPlayer) {
  _exploded = false;
  GetTransform().SetPosition(pStartPosition);
  GetTransform().SetRotation(-90);
  SetTarget(pPlayer);
  _speedUpCoroutine.Start(SpeedUpAsync(pDelay), true);
  if (AudioSource* sfx = _engineSfx.Get()) sfx->Play();
  if (ParticleSystem* vfx = _engineVfx.Get()) vfx->Play();
  if (SpriteRenderer* shadow = _shadow.Get()) shadow->SetEnabled(true);
}

void VkMultiRocket::SetTarget(VkPlayer* pPlayer) {
  _playerTarget = Ref<VkPlayer>(pPlayer);
  if (!pPlayer) return;
  int color = VkVersusGameMode::ColorIndex(pPlayer->PlayerIndex());
  if (SpriteRenderer* r = _renderer.Get(); r && color >= 0 && color < static_cast<int>(_rocketSprites.size()))
    r->Sprite = _rocketSprites[static_cast<size_t>(color)];
}

void VkMultiRocket::Update() {
  if (!_steering || _exploded) return;
  VkPlayer* target = _playerTarget.Get();
  if (!target) return;
  // A target gone from the round leaves nothing to chase: the rocket bursts and the next one comes.
  if (target->IsGhost() || target->State() == E_CharacterState::Dead) {
    Explode();
    return;
  }
  float dt = static_cast<float>(Time::DeltaTime());
  Transform& t = GetTransform();
  Vec2 d = target->GetTransform().Position().XY() - t.Position().XY();
  float desired = std::atan2(d.y, d.x) * 57.29578f;
  t.SetRotation(LerpAngle(t.Rotation(), desired, _rotationSpeed * dt));
  Vec2 step = t.Right() * (_currentSpeed * dt);
  t.Translate(Vec3(step.x, step.y, 0));
}

Routine VkMultiRocket::SpeedUpAsync(float pDelay) {
  EnableColliders(false);
  co_await WaitForSeconds(pDelay);
  // Harmless flight, blinking.
  _steering = true;
  _currentSpeed = _startSpeed;
  _rotationSpeed = _startRotationSpeed;
  float blink = _blinkFreq;
  for (float t = _inactiveDuration; t > 0; t -= static_cast<float>(Time::DeltaTime())) {
    blink -= static_cast<float>(Time::DeltaTime());
    if (blink < 0) {
      blink = _blinkFreq;
      if (SpriteRenderer* r = _renderer.Get()) r->SetEnabled(!r->Enabled());
    }
    co_await NextFrame();
  }
  if (AudioSource* sfx = _readySfx.Get()) {
    sfx->SetPitch(VkRandomPitch::Draw());
    sfx->Play();
  }
  EnableColliders(true);
  co_await WaitForSeconds(_delayBeforeSpeedUp);
  for (float t = _duration; t > 0; t -= static_cast<float>(Time::DeltaTime())) {
    _currentSpeed = Mathf::Lerp(_speedMax, _startSpeed, t / _duration);
    _rotationSpeed = Mathf::Lerp(_rotationSpeedMax, _startRotationSpeed, t / _duration);
    co_await NextFrame();
  }
  _currentSpeed = _speedMax;
  _rotationSpeed = _rotationSpeedMax;
  co_await WaitForSeconds(_intermediateDelay);
  for (float t = _fastDuration; t > 0; t -= static_cast<float>(Time::DeltaTime())) {
    _currentSpeed = Mathf::Lerp(_fastSpeedMax, _speedMax, t / _fastDuration);
    _rotationSpeed = Mathf::Lerp(_rotationFastSpeedMax, _rotationSpeedMax, t / _fastDuration);
    co_await NextFrame();
  }
  _currentSpeed = _fastSpeedMax;
  _rotationSpeed = _rotationFastSpeedMax;
}

void VkMultiRocket::OnTriggerEnter2D(Collider2D* pCollider) {
  // Contacts queued in the step of a blast, or while it is harmless, hit nobody.
  if (_exploded || !_collidersOn) return;
  VkPlayer* player = VkHazardVictim(pCollider);
  if (!player) return;
  _exploded = true;
  VkHurtThroughInvincibility(player, E_DeathType::Rocket);
  if (VkFxManager* fx = VkFxManager::Instance())
    if (VkPooledFx* impact = VkFxManager::Spawn(fx->RangeImpactFxs, player->GetTransform().Position())) {
      impact->ApplyColor(_attackColor);
      impact->Play();
    }
  Explode();
}

void VkMultiRocket::Explode() {
  _exploded = true;
  if (SpriteRenderer* shadow = _shadow.Get()) shadow->SetEnabled(false);
  _speedUpCoroutine.Stop();
  EnableColliders(false);
  if (AudioSource* sfx = _engineSfx.Get()) sfx->Stop();
  if (ParticleSystem* vfx = _engineVfx.Get()) vfx->Stop();
  OnExplode.Invoke();
}

bool VkMultiRocket::Intersects(const VkBot& pBot) const {
  const Transform& t = GetTransform();
  return VkHazardIntersects(t.Position().XY(), t.Right(), t.Up(), _triggerOffset, _radius, pBot);
}

VK_REGISTER_TYPE(VkMultiRocket);
