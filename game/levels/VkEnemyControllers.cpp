#include "game/levels/VkEnemyControllers.h"

#include <algorithm>
#include <cmath>

#include "game/characters/VkCharacter.h"
#include "game/characters/weapons/VkGun.h"
#include "game/core/audio/VkSfxPlayers.h"
#include "game/core/settings/VkSettings.h"
#include "game/levels/VkEnemy.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

// ---------------------------------------------------------------- shooter

bool VkAutoShooterController::IsWall(const Collider2D* pCollider) {
  VkSettings* settings = VkSettings::Instance();
  return pCollider && settings && LayerMask::Contains(settings->WallLayerMask, pCollider->GetGameObject()->layer);
}

void VkAutoShooterController::Awake() {
  VkCharacterController::Awake();
  // One handle for every life, made with the enemy (its pool's copies are made while the level
  // loads): made at the first shot, it would cost a play frame an allocation.
  _shootCoroutine.emplace(this);
  Init(Character());
  if (VkGun* gun = Gun.Get(); gun && !gun->Character.Get()) gun->Character = _character;
  // The effects stay where they are in the world; each shot puts them back at their anchors.
  if (!ShotFxs.empty())
    for (const Ref<ParticleSystem>& p : Particles) {
      ParticleSystem* fx = p.Get();
      Transform* parent = fx ? fx->GetTransform().Parent() : nullptr;
      _particlesFxParents.emplace_back(parent ? parent->GetGameObject() : nullptr);
      if (fx) fx->GetGameObject()->SetParent(static_cast<GameObject*>(nullptr), true);
    }
}

void VkAutoShooterController::OnTriggerExit2D(Collider2D* pCollider) {
  if (_counter != 0 || !IsWall(pCollider)) return;
  _counter = 1;
  if (_shootCoroutine) _shootCoroutine->Start(ShootAsync());
}

void VkAutoShooterController::OnTriggerEnter2D(Collider2D* pCollider) {
  if (_counter != 1 || !IsWall(pCollider)) return;
  _counter = 2;
  if (_shootCoroutine) _shootCoroutine->Stop();
  // Caught standing at the far wall, it would stay there for ever and its wave would never end.
  if (VkCharacter* c = Character(); c && c->Direction() == 0 && _previousDirection != 0)
    c->SetDirection(_previousDirection);
}

Routine VkAutoShooterController::ShootAsync() {
  co_await CountDown(FirstShootingDelay);
  while (true) {
    VkCharacter* c = Character();
    if (!c) co_return;
    _previousDirection = c->Direction();
    c->SetDirection(0);
    co_await CountDown(StayDuration);
    Shoot();
    co_await CountDown(ShootingCooldown);
    if (VkCharacter* walker = Character()) walker->SetDirection(_previousDirection);
    co_await CountDown(ShootingDelay);
  }
}

void VkAutoShooterController::Shoot() {
  VkGun* gun = Gun.Get();
  if (gun) {
    Vec3 p = gun->GetTransform().Position();
    float dx = p.x - GetTransform().Position().x;
    gun->Shoot(_previousDirection, p, nullptr, 0);
    if (ShootBothSide) gun->Shoot(-_previousDirection, p - Vec3(2 * dx, 0, 0), nullptr, 0);
  }
  // One muzzle effect per side, turned in the world: the first sprays along the shot, the second
  // the other way. An effect sprays up at rotation 0, so along +x at -90.
  if (ShotFxs.size() >= 2) {
    float forward = _previousDirection == 1 ? -90.0f : 90.0f;
    if (ParticleSystem* fx = ShotFxs[0].Get()) fx->GetTransform().SetRotation(forward);
    if (ParticleSystem* fx = ShotFxs[1].Get()) fx->GetTransform().SetRotation(-forward);
  }
  for (size_t i = 0; i < Particles.size(); ++i) {
    ParticleSystem* fx = Particles[i].Get();
    if (!fx) continue;
    if (i < _particlesFxParents.size())
      if (GameObject* anchor = _particlesFxParents[i].Get()) {
        Transform& t = fx->GetTransform();
        fx->GetGameObject()->SetParent(anchor, false);
        t.SetLocalPosition(Vec3(0, 0, 0));
        t.SetLocalScale(Vec2(1, 1));
        t.SetLocalRotation(0);
        fx->GetGameObject()->SetParent(static_cast<GameObject*>(nullptr), true);
      }
    fx->StartSpeed = std::fabs(fx->StartSpeed);
    fx->Play();
  }
  for (const Ref<ParticleSystem>& p : ShotFxs)
    if (ParticleSystem* fx = p.Get()) fx->Play();
}

void VkAutoShooterController::Revive() {
  VkCharacterController::Revive();
  _previousDirection = 0;
  _counter = 0;
  if (_shootCoroutine) _shootCoroutine->Stop();
}

void VkTeleportShooterController::Awake() {
  VkAutoShooterController::Awake();
  _startSign = sign;
}

// Carried over from the last life, the turn would send an enemy that died in its other lane
// through the floor or the ceiling: each life starts toward the other lane.
void VkTeleportShooterController::Revive() {
  VkAutoShooterController::Revive();
  sign = _startSign;
}

void VkTeleportShooterController::Shoot() {
  Vec3 p = GetTransform().Position();
  GetTransform().SetPosition(Vec3(p.x, p.y + static_cast<float>(sign) * JUMP_HEIGHT, p.z));
  sign = -sign;
  VkAutoShooterController::Shoot();
}

// ---------------------------------------------------------------- hammer

void VkAutoHammerController::Awake() {
  VkCharacterController::Awake();
  _swingCoroutine.emplace(this);
  if (AudioSource* woosh = _wooshSfx.Get()) {
    Transform* parent = woosh->GetTransform().Parent();
    _wooshParent = Ref<GameObject>(parent ? parent->GetGameObject() : nullptr);
    if (VkCharacter* c = Character()) woosh->GetGameObject()->SetParent(c->GetGameObject(), true);
  }
}

void VkAutoHammerController::OnEnable() {
  if (_swingCoroutine) _swingCoroutine->Start(SwingAsync());
}

void VkAutoHammerController::OnDisable() {
  if (_swingCoroutine) _swingCoroutine->Stop();
}

void VkAutoHammerController::SetAngle(float pAngle) {
  if (GameObject* pivot = _handPivot.Get()) pivot->GetTransform().SetLocalRotation(pAngle);
}

void VkAutoHammerController::Woosh() {
  AudioSource* woosh = _wooshSfx.Get();
  if (!woosh) return;
  if (GameObject* anchor = _wooshParent.Get()) woosh->GetTransform().SetPosition(anchor->GetTransform().Position());
  woosh->SetPitch(VkRandomPitch::Draw());
  woosh->Play();
}

// The angle follows the time counted down so far, so a frame of no time leaves it where it is.
Routine VkAutoHammerController::SmashAsync(float pFrom, float pTo) {
  for (float t = _smashDuration; t > 0;) {
    co_await NextFrame();
    t -= Time::DeltaTime();
    SetAngle(pFrom + (pTo - pFrom) * std::clamp(1 - t / _smashDuration, 0.0f, 1.0f));
  }
  SetAngle(pTo);
}

Routine VkAutoHammerController::SwingAsync() {
  while (true) {
    Woosh();
    SetAngle(_fromAngle);
    co_await SmashAsync(_fromAngle, _toAngle);
    co_await CountDown(_waitingTime);
    Woosh();
    co_await SmashAsync(_toAngle, _fromAngle);
    co_await CountDown(_waitingTime);
    // A swing with no time at all must still give the frame back.
    if (_smashDuration <= 0 && _waitingTime <= 0) co_await NextFrame();
  }
}

// ---------------------------------------------------------------- jumper

void VkAutoJumpController::Awake() {
  _jumpCoroutine.emplace(this);
  if (!_enemy) _enemy = Ref<VkEnemy>(GetComponent<VkEnemy>());
  if (VkEnemy* enemy = _enemy.Get()) {
    enemy->OnRevive.Add(this, &VkAutoJumpController::Revive);
    _reviveSource = _enemy;
  }
}

void VkAutoJumpController::OnDestroy() {
  if (VkEnemy* enemy = _reviveSource.Get()) enemy->OnRevive.Remove(this, &VkAutoJumpController::Revive);
}

void VkAutoJumpController::Revive() {
  if (_jumpCoroutine) _jumpCoroutine->Stop();
}

void VkAutoJumpController::OnCollisionEnter2D(const Collision2D&) {
  if (_jumpCoroutine && !_jumpCoroutine->IsRunning()) _jumpCoroutine->Start(JumpAsync());
}

Routine VkAutoJumpController::JumpAsync() {
  VkEnemy* enemy = _enemy.Get();
  if (!enemy) co_return;
  int direction = enemy->Direction();
  enemy->SetDirection(0);
  co_await CountDown(_jumpDelay);
  if (VkEnemy* e = _enemy.Get()) {
    e->SetDirection(direction);
    e->Jump(0);
  }
  if (AudioSource* sfx = _jumpSfx.Get()) {
    sfx->SetPitch(VkRandomPitch::Draw());
    sfx->Play();
  }
  co_await CountDown(_jumpDelay);
}

// ---------------------------------------------------------------- bobbing

// Made with the flyer rather than at its first flight, which a pooled copy takes in play.
void VkTriangleMoveController::Awake() { _moveCoroutine.emplace(this); }

void VkTriangleMoveController::Start() {
  _started = true;
  _moveCoroutine->Start(MoveAsync());
}

// A flyer taken again from its pool bobs again.
void VkTriangleMoveController::OnEnable() {
  if (_started && _moveCoroutine) _moveCoroutine->Start(MoveAsync());
}

Routine VkTriangleMoveController::MoveAsync() {
  for (bool up = true;; up = !up) {
    float from = up ? _from : _to, to = up ? _to : _from;
    for (float t = _moveDuration; t > 0;) {
      SetHeight(from + (to - from) * std::clamp(1 - t / _moveDuration, 0.0f, 1.0f));
      t -= Time::DeltaTime();
      co_await WaitForFixedUpdate();
    }
    SetHeight(to);
  }
}

void VkTriangleMoveController::SetHeight(float pY) {
  Vec3 p = GetTransform().Position();
  GetTransform().SetPosition(Vec3(p.x, pY, p.z));
}

VK_REGISTER_TYPE(VkAutoShooterController);
VK_REGISTER_TYPE(VkTeleportShooterController);
VK_REGISTER_TYPE(VkAutoHammerController);
VK_REGISTER_TYPE(VkAutoJumpController);
VK_REGISTER_TYPE(VkTriangleMoveController);
