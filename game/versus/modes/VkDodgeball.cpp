#include "game/versus/modes/VkDodgeball.h"

#include <cmath>
#include <string>

#include "game/bots/VkBot.h"
#include "game/characters/VkPlayer.h"
#include "game/core/audio/VkSfxPlayers.h"
#include "game/core/fx/VkFxManager.h"
#include "game/core/fx/VkPooledFx.h"
#include "game/core/settings/VkSettings.h"
#include "game/core/utils/VkMath.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/modes/VkHazardHits.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"

namespace {
// Past the walls for sure: a ball that missed them is gone all the same.
constexpr float kOutOfArena = 8;

void PlayImpact(Vec3 pAt, Color pColor) {
  if (VkFxManager* fx = VkFxManager::Instance())
    if (VkPooledFx* impact = VkFxManager::Spawn(fx->RangeImpactFxs, pAt)) {
      impact->ApplyColor(pColor);
      impact->Play();
    }
}
}  // namespace

void VkDodgeball::Shoot(Vec3 pPosition, int pDirection, int pVerticalDirection) {
  GetTransform().SetPosition(pPosition);
  _direction = pDirection;
  _verticalDirection = pVerticalDirection;
  _isActive = true;
  if (TrailRenderer* trail = _trailRenderer.Get()) trail->Clear();
  _spin = _rotatingSpeed * static_cast<float>(-pDirection);
}

void VkDodgeball::Deactivate() {
  _isActive = false;
  GetGameObject()->SetActive(false);
}

void VkDodgeball::Update() {
  if (GameObject* spinner = _rotatingObject.Get()) {
    Transform& t = spinner->GetTransform();
    t.SetLocalRotation(t.LocalRotation() + _spin * static_cast<float>(Time::DeltaTime()));
  }
}

void VkDodgeball::FixedUpdate() {
  if (_direction == 0) return;
  // Straight across: the vertical direction only tells the bots.
  GetTransform().Translate(Vec3(Time::FixedDeltaTime() * static_cast<float>(_direction) * _speed, 0, 0));
  if (_isActive && std::fabs(GetTransform().Position().x) > kOutOfArena) Deactivate();
}

void VkDodgeball::OnTriggerEnter2D(Collider2D* pCollider) {
  // One player at most: contacts of the same step after the first find it spent.
  if (!_isActive) return;
  VkPlayer* player = VkHazardVictim(pCollider);
  if (!player) return;
  if (!_isCoop) {
    // Still blinking from a ball: it explodes without hurting.
    bool blinkingFromBall = player->DeathType() == E_DeathType::Dodgeball && !player->CanBeTouched();
    if (!blinkingFromBall) {
      OnShootPlayer.Invoke(player);
      VkHurtThroughInvincibility(player, E_DeathType::Dodgeball);
      PlayImpact(player->GetTransform().Position(), _attackColor);
    }
  } else {
    if (player->CanBeTouched()) PlayImpact(player->GetTransform().Position(), _attackColor);
    player->Touch(nullptr, 1, false, E_DeathType::Dodgeball, std::string());
  }
  if (VkPooledFx* blast = VkFxManager::Spawn(VkMultiHelper::RocketExplosionPool, GetTransform().Position()))
    blast->Play();
  Deactivate();
}

void VkDodgeball::OnTriggerExit2D(Collider2D* pCollider) {
  VkSettings* settings = VkSettings::Instance();
  if (!_isActive || !pCollider || !settings ||
      !LayerMask::Contains(settings->WallLayerMask, pCollider->GetGameObject()->layer))
    return;
  // Only the far wall: the ball leaves its own side's wall as it is fired.
  float x = pCollider->GetTransform().Position().x;
  if ((x > 0 ? 1 : -1) == _direction) Deactivate();
}

bool VkDodgeball::Intersects(const VkBot& pBot) const {
  Vec2 p = Position();
  Vec2 bot = pBot.PlayerPosition().XY();
  for (Vec2 c : {p, p + Vec2(_offset, 0), p - Vec2(_offset, 0)})
    if (VkMath::CircleIntersects(bot, c, VkBot::PLAYER_RADIUS, _radius)) return true;
  return false;
}

void VkDodgeballCannon::Shoot(VkDodgeball* pDodgeball, int pVerticalDirection) {
  if (!pDodgeball) return;
  GameObject* muzzle = _shootTransform.Get();
  pDodgeball->Shoot(muzzle ? muzzle->GetTransform().Position() : GetTransform().Position(), _direction,
                    pVerticalDirection);
  if (AudioSource* sfx = _sfx.Get()) {
    sfx->SetPitch(VkRandomPitch::Draw());
    sfx->Play();
  }
  if (ParticleSystem* vfx = _vfx.Get()) vfx->Play();
}

VK_REGISTER_TYPE(VkDodgeball);
VK_REGISTER_TYPE(VkDodgeballCannon);
