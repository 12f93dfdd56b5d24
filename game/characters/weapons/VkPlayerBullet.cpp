/*
 * Carries a bullet through flight, fall and recovery. Launch turns the hit trigger on and the
 * pickup trigger off. Deactivate ends the flight, at once after a wall or gradually through
 * SlowDownAsync, while ActivationAsync turns the pickup trigger on after a delay. GetBackByPlayer
 * then hands the bullet to the player's shooter. OnTriggerEnter2D reads a contact by whether the
 * hit trigger is on, so the triggers, _hasBeenShot and _canBePicked have to change in step.
 */
#include "game/characters/weapons/VkPlayerBullet.h"

#include <algorithm>
#include <cmath>

#include "game/characters/VkPlayer.h"
#include "game/core/settings/VkForcesData.h"
#include "game/core/fx/VkFxPlayers.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/fx/VkPooledFx.h"
#include "game/core/settings/VkSettings.h"
#include "game/core/audio/VkSfxPlayers.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "platform/core/Time.h"
#include "platform/core/Engine.h"

namespace {
const WorldReset::On kReset([] { VkPlayerBullet::OnNeedDeactivation.Clear(); });
}  // namespace

using MorvinEngine::Design::MnCoroutine;

namespace {
// Before a level sets the gravity and forces (a bare arena), the settings' normal ones hold, so a
// spent bullet still falls and bounces back from the walls.
Vec2 WallImpulse() {
  std::shared_ptr<VkForcesData> forces = VkGameManager::Instance()->ForcesOrDefault();
  return forces ? forces->BulletWallImpulseForce : Vec2{0, 0};
}
float SpentGravityScale() { return VkGameManager::Instance()->GravityScaleOrDefault(); }
// Takes the mask as a member pointer, so one helper serves whichever settings mask is passed;
// without settings nothing matches.
bool OnLayer(Collider2D* pCollider, int VkSettings::*pMask) {
  VkSettings* settings = VkSettings::Instance();
  return settings && LayerMask::Contains(settings->*pMask, pCollider->GetGameObject()->layer);
}
bool IsWall(Collider2D* pCollider) {
  VkSettings* settings = VkSettings::Instance();
  return settings && pCollider->GetGameObject()->CompareTag(settings->TagWall);
}
void Show(const Ref<SpriteRenderer>& pSprite, bool pShow) {
  if (SpriteRenderer* s = pSprite.Get()) s->SetEnabled(pShow);
}
}  // namespace

void VkPlayerBullet::Awake() {
  VkBullet::Awake();
  _touchedPlayers.reserve(4);  // one entry a fighter at most: no allocation in play
  // The first collider that is not a trigger becomes the solid one, which Launch turns on and
  // PickUpByGhost turns off.
  for (auto& c : GetGameObject()->Components())
    if (auto* collider = dynamic_cast<Collider2D*>(c.get()); collider && !collider->IsTrigger()) {
      _physicsCollider = Ref<Collider2D>(collider);
      break;
    }
  // One instance of the pickup effects is made here and replayed at each pickup, so none is
  // created during play.
  if (_pickUpPrefab) {
    GameObject* pickUp = Instantiate(*_pickUpPrefab);
    if (pickUp) {
      _pickUpFx = Ref<ParticleSystem>(pickUp->GetComponentInChildren<ParticleSystem>(true));
      _pickUpSfx = Ref<AudioSource>(pickUp->GetComponentInChildren<AudioSource>(true));
    }
  }
  if (SpriteRenderer* sprite = _bulletSprite.Get()) {
    if (SpriteRenderer* arrow = _arrowSprite.Get()) arrow->SetColor(sprite->Color());
    if (SpriteRenderer* outline = _outlineSprite.Get()) outline->SetColor(sprite->Color());
  }
  HideArrow();
  // The effects play where they were started, whatever the bullet does next.
  if (VkSpecialEffect* bounce = _bounceEffect.Get()) bounce->GetGameObject()->SetParent(nullptr, true);
  if (ParticleSystem* land = _landVfx.Get()) {
    // Keeps the effect's own object, which OnCollisionEnter2D moves to the landing point now that
    // it no longer follows the bullet.
    _landVfxParent = Ref<GameObject>(land->GetGameObject());
    land->GetGameObject()->SetParent(nullptr, true);
  }
  SetHitTrigger(false);
  // Until this is set, Deactivate leaves the body alone and DisableSprite reports false.
  _hasBeenInit = true;
}

// The event is static, so a bullet left in it would still be called after its destruction.
void VkPlayerBullet::OnDestroy() { Unsubscribe(); }

// The flag keeps a bullet that is launched twice without a deactivation from being registered
// twice.
void VkPlayerBullet::Subscribe() {
  if (_subscribed) return;
  OnNeedDeactivation.Add(this, &VkPlayerBullet::HandleNeedDeactivation);
  _subscribed = true;
}

void VkPlayerBullet::Unsubscribe() {
  if (!_subscribed) return;
  OnNeedDeactivation.Remove(this, &VkPlayerBullet::HandleNeedDeactivation);
  _subscribed = false;
}

VkPlayer* VkPlayerBullet::Player() const { return VkCharacter::PlayerOf(_character.Get()); }

bool VkPlayerBullet::IsActive() const {
  BoxCollider2D* hit = _enemyCollider.Get();
  return hit && hit->Enabled() && _character && GetGameObject()->ActiveInHierarchy();
}

VkPooledFx* VkPlayerBullet::OverrideImpactVfx() const { return _overrideImpactVfx.Get(); }
void VkPlayerBullet::SetOverrideImpactVfx(VkPooledFx* pFx) { _overrideImpactVfx = Ref<VkPooledFx>(pFx); }

void VkPlayerBullet::SetHitTrigger(bool pOn) {
  if (BoxCollider2D* c = _enemyCollider.Get()) c->SetEnabled(pOn);
}
void VkPlayerBullet::SetPickupTrigger(bool pOn) {
  if (BoxCollider2D* c = _playerCollider.Get()) c->SetEnabled(pOn);
}
void VkPlayerBullet::SetShadow(bool pShow) { Show(_shadowSprite, pShow); }

void VkPlayerBullet::ShowArrow(bool pShow) {
  Show(_arrowSprite, pShow);
  Show(_outlineSprite, pShow);
  if (Animator* animator = _arrowAnimator.Get()) animator->SetEnabled(pShow);
}

void VkPlayerBullet::HideArrow() {
  // The routine is stopped first; otherwise an arrow still waiting for its delay would appear
  // after being hidden.
  _arrowRoutine.Stop();
  ShowArrow(false);
}

void VkPlayerBullet::SetBulletColor(Color pColor) {
  VkBullet::SetBulletColor(pColor);
  if (SpriteRenderer* arrow = _arrowSprite.Get()) arrow->SetColor(pColor);
  if (SpriteRenderer* outline = _outlineSprite.Get()) outline->SetColor(pColor);
}

// The hit trigger also takes the pickup trigger's width, or 1 when there is none. A pickup trigger
// of 0.5 by 1 given height 2 makes both 0.5 by 2.
void VkPlayerBullet::SetTriggerHeight(float pHeight) {
  BoxCollider2D* pickUp = _playerCollider.Get();
  float width = pickUp ? pickUp->Size().x : 1;
  if (pickUp) pickUp->SetSize({width, pHeight});
  if (BoxCollider2D* hit = _enemyCollider.Get()) hit->SetSize({width, pHeight});
}

// Resets what the previous flight, fall or ghost left behind, since the same object is shot again
// and again. The base launch runs first and this class's state is laid over it.
void VkPlayerBullet::Launch(VkCharacter* pCharacter, Color pAttackColor, int pDamages, float pSpeed, int pDirection,
                            Vec3 pStart, const std::string& pOpponent, float pDistance) {
  VkBullet::Launch(pCharacter, pAttackColor, pDamages, pSpeed, pDirection, pStart, pOpponent, pDistance);
  _slowDownRoutine.Stop();
  HideArrow();

  Subscribe();
  if (TrailRenderer* trail = _trail.Get()) trail->Clear();
  if (Collider2D* solid = _physicsCollider.Get()) solid->SetEnabled(true);
  // Undoes the freeze and kinematic type set by PickUpByGhost and the gravity set by MakePickable,
  // so the bullet flies level again.
  if (Rigidbody2D* body = _body.Get()) {
    body->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
    body->SetBodyType(RigidbodyType2D::Dynamic);
    body->SetGravityScale(0);
    body->SetVelocity({0, 0});
  }
  SetHitTrigger(true);
  SetPickupTrigger(false);

  _canBePicked = false;
  _hasBeenShot = true;
  if (SpriteRenderer* sprite = _bulletSprite.Get()) sprite->SetColor(_enabledColor);
  SetShadow(true);
  // Forgetting the fighters hit by the last shot lets this one hit them again.
  _touchedPlayers.clear();
  _hasTouchedCharacter = false;

  _traveledDistanceLeft = pDistance;
  // A distance of 0 or less means no range limit here, and FixedUpdate leaves the movement to the
  // base class.
  _isShortRange = pDistance > 0;
}

void VkPlayerBullet::FixedUpdate() {
  if (_isShortRange && _traveledDistanceLeft > 0) {
    // The step is cut to what is left of the range. At speed 10 and a fixed step of 0.02 s it is
    // 0.2, but with 0.05 left it is 0.05, so the bullet ends exactly at its range.
    float step = std::min(_traveledDistanceLeft, Time::FixedDeltaTime() * _speed);
    _traveledDistanceLeft -= step;
    if (_traveledDistanceLeft <= 0) {
      Deactivate(false, true);  // stops the body: its last step comes after
      _isShortRange = false;
    }
    Advance(step);
    return;
  }
  VkBullet::FixedUpdate();
}

void VkPlayerBullet::OnTriggerEnter2D(Collider2D* pCollider) {
  if (!pCollider) return;
  BoxCollider2D* hit = _enemyCollider.Get();
  // Hit trigger on means in flight or slowing down; a player is then the owner, who may catch it,
  // or a target.
  if (hit && hit->Enabled()) {
    if (VkPlayer* player = pCollider->GetComponentInParent<VkPlayer>()) {
      VkPlayer* owner = Player();
      if (owner && owner->PlayerIndex() == player->PlayerIndex()) {
        // This is how the owner catches a bullet that is still slowing down: SlowDownAsync sets
        // _canBePicked while the hit trigger stays on.
        if (_canBePicked) GetBackByPlayer(player);
        return;
      }
      int slot = player->PlayerIndex();
      if (!_canHarmPlayer || std::find(_touchedPlayers.begin(), _touchedPlayers.end(), slot) != _touchedPlayers.end())
        return;
      // Noted by player index before the hit is handled, so a second collider of the same fighter
      // does not count as another hit in this shot.
      _touchedPlayers.push_back(slot);
    }
    BaseTriggerEnter(pCollider);
    return;
  }
  // GetBackByPlayer clears the flag, so a bullet already taken back ignores walls and players
  // until it is shot again.
  if (!_hasBeenShot) return;
  if (!OnLayer(pCollider, &VkSettings::CharacterLayerMask) && IsWall(pCollider)) {
    TouchWall(true);
    return;
  }
  if (VkPlayer* player = pCollider->GetComponentInParent<VkPlayer>()) {
    // A spent bullet without an owning player can be taken only when _canBePickedByEveryone is
    // set.
    VkPlayer* owner = Player();
    if (_canBePickedByEveryone || (owner && owner->PlayerIndex() == player->PlayerIndex())) GetBackByPlayer(player);
  }
}

void VkPlayerBullet::OnTriggerExit2D(Collider2D* pCollider) {
  BoxCollider2D* hit = _enemyCollider.Get();
  if (hit && hit->Enabled()) BaseTriggerExit(pCollider);
}

// The owner hears of the first character touched in a launch only; the base class handles every
// touch.
void VkPlayerBullet::TouchCharacter(VkCharacter* pCharacter) {
  if (!_hasTouchedCharacter) {
    _hasTouchedCharacter = true;
    if (VkCharacter* owner = _character.Get()) owner->FireOnTouchCharacter(pCharacter);
  }
  VkBullet::TouchCharacter(pCharacter);
}

// An override effect is one object, recoloured, moved and replayed for each impact instead of the
// base effect.
void VkPlayerBullet::SpawnImpactVfx(Vec3 pPosition) {
  if (VkPooledFx* fx = _overrideImpactVfx.Get()) {
    fx->ApplyColor(_attackColor);
    fx->GetTransform().SetPosition(pPosition);
    if (fx->Fx) fx->Fx->Play();
    return;
  }
  VkBullet::SpawnImpactVfx(pPosition);
}

void VkPlayerBullet::TouchWall(bool pPlayEffects) {
  VkBullet::TouchWall(pPlayEffects);
  Vec2 force = WallImpulse();
  // The push goes against the flight: with a force of (3, 2), a bullet flying in direction 1 gets
  // (-3, 2) and one in direction -1 gets (3, 2).
  if (Rigidbody2D* body = _body.Get())
    body->AddForce({force.x * static_cast<float>(-_direction), force.y}, ForceMode2D::Impulse);
}

void VkPlayerBullet::MakePickable() {
  _canBePicked = true;
  if (Rigidbody2D* body = _body.Get()) body->SetGravityScale(SpentGravityScale());
}

// Leaves the event, stops the body and picks one of two endings: after a wall the bullet loses its
// speed and falls at once, otherwise it slows down first. The pickup countdown is started only
// when pEnableCollider is set.
void VkPlayerBullet::Deactivate(bool pTouchWall, bool pEnableCollider) {
  Unsubscribe();
  if (!_hasBeenInit) return;
  StopBody();
  if (pEnableCollider) _activationRoutine.Start(ActivationAsync());
  if (pTouchWall) {
    if (SpriteRenderer* sprite = _bulletSprite.Get()) sprite->SetColor(_disabledColor);
    // From here until ActivationAsync ends, neither trigger is on, so the bullet can neither hit
    // nor be picked up.
    SetHitTrigger(false);
    _speed = 0;
    _slowDownRoutine.Stop();
    MakePickable();
    return;
  }
  // A slowdown already running is kept; restarting it would take the reduced speed as the new
  // start and stretch the stop.
  if (!_slowDownRoutine.IsRunning()) _slowDownRoutine.Start(SlowDownAsync());
}

Routine VkPlayerBullet::ActivationAsync() {
  VkSettings* settings = VkSettings::Instance();
  co_await CountDownFromNextFrame(settings ? settings->BulletActivationDelay : 1);
  SetPickupTrigger(true);
}

// Lowers the speed in a straight line: from 10 over 1 s it is 5 when 0.5 s are left. The hit
// trigger stays on until the end, so a slowing bullet still hurts. A duration of 0 skips the loop
// and its division.
Routine VkPlayerBullet::SlowDownAsync() {
  _canBePicked = true;
  VkSettings* settings = VkSettings::Instance();
  const float duration = settings ? settings->BulletSlowDownDuration : 1;
  const float startSpeed = _speed;
  float t = duration;
  while (t > 0) {
    _speed = startSpeed * (t / duration);
    t -= Time::DeltaTime();
    co_await NextFrame();
  }
  _speed = 0;
  SetHitTrigger(false);
  if (SpriteRenderer* sprite = _bulletSprite.Get()) sprite->SetColor(_disabledColor);
  MakePickable();
}

Routine VkPlayerBullet::ArrowAsync() {
  co_await WaitForSeconds(_showArrowDelay);
  ShowArrow(true);
}

void VkPlayerBullet::HandleNeedDeactivation() {
  // Listeners are told before the state changes, so they still see the bullet as it was in play.
  OnForceDeactivate.Invoke(this);
  Deactivate(true, true);
}

void VkPlayerBullet::ForceDeactivate() {
  OnForceDeactivate.Invoke(this);
  SetPickupTrigger(false);
  Deactivate(true, false);
}

void VkPlayerBullet::OnCollisionEnter2D(const Collision2D&) {
  Vec3 at = GetTransform().Position();
  // By the side walls it is sent back toward the middle, so it never rests out of reach;
  // anywhere else it lands.
  if (std::abs(at.x) >= SIDE_WALL_X) {
    if (VkSpecialEffect* bounce = _bounceEffect.Get()) bounce->PlayFrom(at);
    Vec2 force = WallImpulse();
    float side = at.x > 0 ? 1.0f : -1.0f;
    // With a force of (3, 2), the right side gives (-3, 2) and the left side (3, 2), both toward
    // the middle and up.
    if (Rigidbody2D* body = _body.Get()) body->AddForce({-force.x * side, force.y}, ForceMode2D::Impulse);
    return;
  }
  if (GameObject* holder = _landVfxParent.Get()) holder->GetTransform().SetPosition(at);
  if (ParticleSystem* land = _landVfx.Get()) land->Play();
  _arrowRoutine.Start(ArrowAsync());
}

void VkPlayerBullet::PlayPickUpEffects() {
  if (AudioSource* sfx = _pickUpSfx.Get()) {
    sfx->SetPitch(VkRandomPitch::Draw());
    sfx->Play();
  }
  if (ParticleSystem* fx = _pickUpFx.Get()) {
    fx->GetTransform().SetPosition(GetTransform().Position());
    fx->Play();
  }
}

// Puts the bullet out of play before the shooter gets it, and raises OnGotBack last. With no
// player or no shooter the state is still reset and the event still raised.
void VkPlayerBullet::GetBackByPlayer(VkPlayer* pPlayer) {
  Ghost.Reset();
  SetHitTrigger(false);
  _canBePicked = false;
  _hasBeenShot = false;
  PlayPickUpEffects();
  HideArrow();
  SetShadow(false);
  if (auto* gun = pPlayer ? pPlayer->ShooterInChildren() : nullptr) gun->GetBackPlayerBullet(this);
  OnGotBack.Invoke(this);
}

// Freezes the bullet for carrying: no solid collider, no triggers, no gravity and a kinematic
// body, all of which Launch sets again. The slowdown is stopped first, as it would go on writing
// _speed and end by restoring gravity.
void VkPlayerBullet::PickUpByGhost(Component* pGhost) {
  Ghost = Ref<Component>(pGhost);
  _slowDownRoutine.Stop();
  _speed = 0;
  if (Collider2D* solid = _physicsCollider.Get()) solid->SetEnabled(false);
  if (Rigidbody2D* body = _body.Get()) {
    body->SetVelocity({0, 0});
    body->SetConstraints(RigidbodyConstraints2D::FreezeAll);
    body->SetBodyType(RigidbodyType2D::Kinematic);
    body->SetGravityScale(0);
  }
  _hasBeenShot = true;
  SetHitTrigger(false);
  SetPickupTrigger(false);
  PlayPickUpEffects();
  HideArrow();
  SetShadow(false);
}

// The sprite's own state serves as the guard, so a second call in a row returns false and changes
// nothing.
bool VkPlayerBullet::DisableSprite() {
  SpriteRenderer* sprite = _bulletSprite.Get();
  if (!_hasBeenInit || !sprite || !sprite->Enabled()) return false;
  sprite->SetEnabled(false);
  SetShadow(false);
  if (TrailRenderer* trail = _trail.Get()) {
    trail->Clear();
    trail->SetEnabled(false);
  }
  HideArrow();
  return true;
}

VK_REGISTER_TYPE(VkPlayerBullet);
