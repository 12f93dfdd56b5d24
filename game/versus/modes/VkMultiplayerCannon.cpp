/*
 * Fires cannonballs at fighters and turns each landing into a hit with its sounds and effects. A
 * cannon hands out its balls in list order by a running count that Reset sets back; each ball
 * keeps its target, marks the landing point and leaves the arc to the base projectile. Explode
 * then applies the hit and switches ball and marker off, ready for the next shot.
 */
#include "game/versus/modes/VkMultiplayerCannon.h"

#include "game/characters/VkPlayer.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/fx/VkFxManager.h"
#include "game/core/fx/VkPooledFx.h"
#include "platform/core/Time.h"

namespace {
void PlayAtPitch(AudioSource* pSource, float pMin, float pMax) {
  if (!pSource) return;
  pSource->SetPitch(Random::Range(pMin, pMax));
  pSource->Play();
}
}  // namespace

void VkMultiplayerCannonball::Awake() {
  MnPredictableProjectile::Awake();
  // Explode switches the ball off before this sound plays; as a child it would go inactive with
  // the ball.
  if (AudioSource* sfx = _cannonballImpactSfx.Get()) sfx->GetTransform().SetParent(static_cast<Transform*>(nullptr));
  if (SpriteRenderer* marker = _targetSpriteRenderer.Get()) {
    marker->GetTransform().SetParent(static_cast<Transform*>(nullptr));
    marker->GetGameObject()->SetActive(false);
  }
  GetGameObject()->SetActive(false);
}

void VkMultiplayerCannonball::Shoot(Vec3 pPosition, VkPlayer* pPlayer) {
  GetGameObject()->SetActive(true);
  _player = Ref<VkPlayer>(pPlayer);
  GetTransform().SetPosition(pPosition);
  // Taken once, so the fighter can leave the marker while the ball is in the air. With no target
  // the ball aims at its own start.
  Vec3 target = pPlayer ? pPlayer->GetTransform().Position() : pPosition;
  TargetTransform = Ref<GameObject>();
  TargetPosition = target;
  if (SpriteRenderer* marker = _targetSpriteRenderer.Get()) {
    marker->GetTransform().SetPosition(target);
    marker->GetGameObject()->SetActive(true);
    if (pPlayer) marker->SetColor(VkGameManager::Instance()->GetPlayerColor(pPlayer->PlayerIndex()));
  }
  PlayAtPitch(_targetSfx.Get(), 1.95f, 2.05f);
  // Comes last because the arc depends on the start and target set above, and on the TimeOfFlight
  // the cannon stored before calling.
  ComputeParameters();
}

Vec3 VkMultiplayerCannonball::ComputePosition(float pTime) {
  if (GameObject* sprite = _spriteTransform.Get()) {
    Transform& t = sprite->GetTransform();
    // The spin goes by frame time, not by pTime: at 15 degrees per second a 0.02 s frame turns the
    // sprite 0.3 degrees.
    t.SetLocalRotation(t.LocalRotation() - _ballRotationSpeed * static_cast<float>(Time::DeltaTime()));
  }
  Vec3 at = MnPredictableProjectile::ComputePosition(pTime);
  // The arc is solved in world space: the ball hangs under its turning cannon.
  GetTransform().SetPosition(at);
  return at;
}

void VkMultiplayerCannonball::Explode() {
  VkPlayer* target = _player.Get();
  // The hit lands where the target is now, even away from the marker; if the target is gone, the
  // ball's own position serves.
  Vec3 at = target ? target->GetTransform().Position() : GetTransform().Position();
  GetGameObject()->SetActive(false);
  GetTransform().SetPosition(at);
  if (AudioSource* sfx = _cannonballImpactSfx.Get()) {
    sfx->GetTransform().SetPosition(at);
    PlayAtPitch(sfx, 0.9f, 1.1f);
  }
  if (target) {
    if (_changeInvincible) {
      // The shield has to be down before Touch. A survivor is invincible afterwards, while a
      // fighter left with no heart is not given it back.
      target->SetIsInvincible(false);
      target->Touch(nullptr, 1, true, E_DeathType::Cannon, std::string());
      if (target->CurrentLife() >= 1) target->SetIsInvincible(true);
    } else {
      target->Touch(nullptr, 1, false, E_DeathType::Cannon, std::string());
    }
  }
  if (VkFxManager* fx = VkFxManager::Instance()) {
    if (VkPooledFx* impact = VkFxManager::Spawn(fx->RangeImpactFxs, at)) {
      impact->ApplyColor(_attackColor);
      impact->Play();
    }
    if (VkPooledFx* blast = VkFxManager::Spawn(fx->CannonballFxs, GetTransform().Position())) blast->Play();
  }
  if (SpriteRenderer* marker = _targetSpriteRenderer.Get()) marker->GetGameObject()->SetActive(false);
}

void VkMultiplayerCannon::Rotate(float pRotationZ) {
  Transform* mount = GetTransform().Parent();
  bool mirrored = mount && mount->LossyScale().x < 0;
  // A mirrored parent flips the turn on screen, so 30 is stored as -30 there.
  GetTransform().SetLocalRotation(mirrored ? -pRotationZ : pRotationZ);
}

VkMultiplayerCannonball* VkMultiplayerCannon::Shoot(VkPlayer* pTarget, float pShotDuration) {
  // The count is both the shots fired since Reset and the index of the next ball: with two balls,
  // the third call returns null.
  if (_count < 0 || _count >= static_cast<int>(Cannonballs.size())) return nullptr;
  VkMultiplayerCannonball* ball = Cannonballs[static_cast<size_t>(_count)].Get();
  if (!ball) return nullptr;
  // Set before the ball's Shoot, which computes the arc.
  ball->TimeOfFlight = pShotDuration;
  Vec3 muzzle = Pivot ? Pivot->GetTransform().Position() : GetTransform().Position();
  ball->GetTransform().SetPosition(muzzle);
  ball->Shoot(muzzle, pTarget);
  if (_count == 0) {
    if (ParticleSystem* fx = ShootFx.Get()) fx->Play();
    PlayAtPitch(ShootSfx.Get(), 0.9f, 1.1f);
  }
  ++_count;
  return ball;
}

VK_REGISTER_TYPE(VkMultiplayerCannonball);
VK_REGISTER_TYPE(VkMultiplayerCannon);
