/*
 * Carries a projectile from launch to contact and back to its pool. Launch fills in the shot's
 * state and detaches the object, then each fixed step moves it through Advance until a trigger
 * contact decides what was hit. Characters are tested before walls, and a contact that ends the
 * flight goes through Deactivate. The touch and deactivate steps are virtual, so a derived bullet
 * can change them and keep the contact rules.
 */
#include "game/characters/weapons/VkBullet.h"

#include <cmath>

#include "game/characters/VkCharacter.h"
#include "game/core/fx/VkFxManager.h"
#include "game/core/fx/VkPooledFx.h"
#include "game/core/settings/VkSettings.h"
#include "game/core/audio/VkSfxManager.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"

namespace {
// The pointer to member lets one null check serve each of the layer masks. Without settings the
// mask is empty and matches no layer.
int MaskOf(int VkSettings::*pMask) {
  VkSettings* settings = VkSettings::Instance();
  return settings ? settings->*pMask : 0;
}
float DisabledFactor() {
  VkSettings* settings = VkSettings::Instance();
  return settings ? settings->DisabeldColorFactor : 0.5f;
}
// Alpha is set to 1 whatever it was: at a factor of 0.5, (1, 0.6, 0.2) becomes (0.5, 0.3, 0.1),
// fully opaque.
Color Dimmed(Color pColor) {
  float f = DisabledFactor();
  return Color(pColor.r * f, pColor.g * f, pColor.b * f, 1);
}
}  // namespace

void VkBullet::Awake() {
  _bulletSprite = Ref<SpriteRenderer>(GetComponent<SpriteRenderer>());
  _body = Ref<Rigidbody2D>(GetComponent<Rigidbody2D>());
  Vec2 scale = GetTransform().LocalScale();
  // Signs are dropped, so a scale of -2 by 1 is kept as 2 by 1 and Launch does not bring a
  // mirrored sprite back.
  _ownScale = Vec2(std::abs(scale.x), std::abs(scale.y));
  SetTrailColor(_trailColor);
  if (SpriteRenderer* sprite = _bulletSprite.Get()) {
    _enabledColor = sprite->Color();
    _disabledColor = Dimmed(sprite->Color());
  }
}

void VkBullet::SetTrailColor(Color pColor) {
  if (TrailRenderer* trail = _trail.Get()) {
    trail->StartColor = pColor;
    trail->EndColor = Color(pColor.r, pColor.g, pColor.b, 0);
  }
}

void VkBullet::SetBulletColor(Color pColor) {
  if (SpriteRenderer* sprite = _bulletSprite.Get()) sprite->SetColor(pColor);
  _enabledColor = pColor;
  _disabledColor = Dimmed(pColor);
}

VkCharacter* VkBullet::Character() const { return _character.Get(); }
void VkBullet::SetCharacter(VkCharacter* pCharacter) { _character = Ref<VkCharacter>(pCharacter); }

void VkBullet::Launch(VkCharacter* pCharacter, Color pAttackColor, int pDamages, float pSpeed, int pDirection,
                      Vec3 pStart, const std::string& pOpponent, float) {
  _character = Ref<VkCharacter>(pCharacter);
  _attackColor = pAttackColor;
  _damages = pDamages;
  _speed = pSpeed;
  _direction = pDirection;
  GetGameObject()->SetParent(nullptr, true);
  // Detached, it would keep the holder's squash and stretch, and add it up shot after shot.
  GetTransform().SetLocalScale(_ownScale);
  // For a start at x = 3 and a _halfSize of 0.5, the bullet begins at 3.5 flying right and at 2.5
  // flying left.
  GetTransform().SetPosition(pStart + Vec3(static_cast<float>(pDirection) * _halfSize, 0, 0));
  _opponent = pOpponent;
  // Switched on once the bullet stands at its start, so a trail that was off does not draw the
  // jump there.
  if (TrailRenderer* trail = _trail.Get()) {
    trail->SetEnabled(true);
    trail->Emitting = true;
  }
}

void VkBullet::FixedUpdate() {
  // Direction 0 is the state before the first launch: the bullet rests where it is.
  if (_direction == 0) return;
  Advance(Time::FixedDeltaTime() * _speed);
}

void VkBullet::Advance(float pDistance) {
  Rigidbody2D* body = _body.Get();
  // A static, disabled or unsimulated body would not be carried by a velocity, so those cases take
  // the transform path below.
  auto simulated = [body] {
    return body && body->IsActiveAndEnabled() && body->Simulated() && body->BodyType() != RigidbodyType2D::Static;
  };
  if (pDistance == 0) {
    // The body is stopped only if Advance was driving it; a velocity it got elsewhere is left
    // alone.
    if (_drivesBody && simulated()) StopBody();
    _drivesBody = false;
    return;
  }
  // Right turns with the object, so a rotated bullet flies along its own axis, and a direction of
  // -1 flies it backwards along that axis.
  Vec2 step = GetTransform().Right() * (pDistance * static_cast<float>(_direction));
  if (!simulated()) {
    GetTransform().Translate(Vec3(step, 0));
    return;
  }
  // The step is turned into a speed: 0.2 units in a fixed step of 0.02 seconds give 10 units per
  // second.
  body->SetVelocity(step / Time::FixedDeltaTime());
  _drivesBody = true;
}

void VkBullet::StopBody() {
  if (Rigidbody2D* body = _body.Get()) body->SetVelocity({0, 0});
  _drivesBody = false;
}

bool VkBullet::CanTouch(VkCharacter*) { return true; }

void VkBullet::OnTriggerEnter2D(Collider2D* pCollider) { BaseTriggerEnter(pCollider); }
void VkBullet::OnTriggerExit2D(Collider2D* pCollider) { BaseTriggerExit(pCollider); }

void VkBullet::BaseTriggerEnter(Collider2D* pCollider) {
  if (!pCollider) return;
  GameObject* other = pCollider->GetGameObject();
  if (LayerMask::Contains(MaskOf(&VkSettings::CharacterLayerMask), other->layer)) {
    VkCharacter* character = pCollider->GetComponentInParent<VkCharacter>();
    // A collider on a character layer with no character above it ends here and is not tried as a
    // wall.
    if (!character) return;
    // CanTouch only decides whether the hit counts; a refused character still ends the flight when
    // _returnToPoolOnTouch is set.
    if (CanTouch(character)) TouchCharacter(character);
    if (_returnToPoolOnTouch) Deactivate(false, true);
    return;
  }
  VkSettings* settings = VkSettings::Instance();
  // Both flags, the layer and the tag must agree. The settings are checked before their tag is
  // read.
  if (_triggerOnEnter && _returnToPoolOnTouch &&
      LayerMask::Contains(MaskOf(&VkSettings::WallBulletLayerMask), other->layer) && settings &&
      other->CompareTag(settings->TagWall))
    TouchWall(true);
}

// Leaving a collider on a wall layer ends the flight whatever the two flags say, and without an
// impact effect. It reads a different mask from the one used on entry.
void VkBullet::BaseTriggerExit(Collider2D* pCollider) {
  if (pCollider && LayerMask::Contains(MaskOf(&VkSettings::WallLayerMask), pCollider->GetGameObject()->layer))
    Deactivate(true, true);
}

void VkBullet::TouchWall(bool pPlayEffects) {
  if (pPlayEffects)
    if (VkFxManager* fx = VkFxManager::Instance()) fx->SpawnWallShotImpaxFx(GetTransform().Position());
  Deactivate(true, true);
}

// The character must not be null; BaseTriggerEnter has checked it before the call.
void VkBullet::TouchCharacter(VkCharacter* pCharacter) {
  SpawnImpactVfx(pCharacter->GetTransform().Position());
  SpawnImpactSfx();
  pCharacter->Touch(_character.Get(), _damages, false, DeathType(), _opponent);
}

void VkBullet::SpawnImpactSfx() {
  if (VkSfxManager* sfx = VkSfxManager::Instance()) VkSfxManager::PlayFrom(sfx->ImpactSfx, GetTransform().Position());
}

void VkBullet::SpawnImpactVfx(Vec3 pPosition) {
  VkFxManager* manager = VkFxManager::Instance();
  if (!manager) return;
  if (VkPooledFx* fx = VkFxManager::Spawn(manager->RangeImpactFxs, pPosition)) {
    fx->ApplyColor(_attackColor);
    fx->Play();
  }
}

// Both flags are ignored here and matter only to overrides.
void VkBullet::Deactivate(bool, bool) { ReturnToPool(); }

// The object is kept, not destroyed, and holds its last direction, speed and damages until the
// next Launch overwrites them.
void VkBullet::ReturnToPool() {
  GetGameObject()->SetActive(false);
  GetTransform().SetAsLastSibling();
}

VK_REGISTER_TYPE(VkBullet);
