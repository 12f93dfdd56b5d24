/*
 * Runs a mine from drop to blast on one coroutine slot, where the idle pulse, the fuse and the
 * explosion take turns. Launch resets the state and starts the fuse; the fuse or a touch calls
 * Explode, which grows the blast, holds it and returns the mine to its pool. Trigger events pass
 * first through the owner check, which lets the owner walk off a fresh mine without setting it
 * off. _hasExplode ends that grace and prevents a second explosion.
 */
#include "game/characters/weapons/VkMine.h"

#include <vector>

#include "game/characters/VkCharacter.h"
#include "game/core/settings/VkSettings.h"
#include "game/core/audio/VkSfxPlayers.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics2D.h"
#include "platform/core/Time.h"

namespace {
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return Vec3::Lerp(a, b, t); }
}  // namespace

void VkMine::Awake() {
  VkBullet::Awake();
  if (_returnToPoolOnTouch)
    Log::Warning("VkMine: " + GetGameObject()->name +
                 " returns to its pool on touch and will not explode from a touch");
  if (GameObject* body = _mineSprite.Get()) {
    Vec2 s = body->GetTransform().LocalScale();
    _from = Vec3(s.x, s.y, 1);
  }
  // The percentage is of the rest scale: 120 turns a body scale of 1 into 1.2, and 100 leaves the
  // pulse invisible.
  _to = _from * (_percentageGrow / 100);
  _updateCoroutine.Start(Pulse());
}

void VkMine::SetBodyScale(Vec3 pScale) {
  if (GameObject* body = _mineSprite.Get()) body->GetTransform().SetLocalScale({pScale.x, pScale.y});
}

Routine VkMine::Pulse() {
  while (true) {
    bool waited = false;
    float t = _growDuration;
    while (t > 0) {
      // t runs down, so the blend starts at _from and approaches _to. With a zero duration the
      // loop is skipped and the division never happens.
      SetBodyScale(Lerp(_to, _from, t / _growDuration));
      co_await NextFrame();
      waited = true;
      t -= Time::DeltaTime();
    }
    SetBodyScale(_to);
    for (t = _waitDuration; t > 0; t -= Time::DeltaTime()) {
      co_await NextFrame();
      waited = true;
    }
    for (t = _shrinkDuration; t > 0; t -= Time::DeltaTime()) {
      // The ends are swapped here, so the body goes from _to back to _from.
      SetBodyScale(Lerp(_from, _to, t / _shrinkDuration));
      co_await NextFrame();
      waited = true;
    }
    SetBodyScale(_from);
    for (t = _frequency; t > 0; t -= Time::DeltaTime()) {
      co_await NextFrame();
      waited = true;
    }
    // Every phase at 0: one pulse a frame rather than a frozen game.
    if (!waited) co_await NextFrame();
  }
}

void VkMine::Launch(VkCharacter* pCharacter, Color pAttackColor, int pDamages, float pSpeed, int pDirection,
                    Vec3 pStart, const std::string& pOpponent, float pDistance) {
  VkBullet::Launch(pCharacter, pAttackColor, pDamages, pSpeed, pDirection, pStart, pOpponent, pDistance);
  _hasExplode = false;
  _ownerContacts = 0;
  // A mine that lands clear of its owner gives no grace: the owner's first contact can set it off.
  _ownerHasLeft = !OverlapsOwner();
  if (SpriteRenderer* blast = _explosionSprite.Get()) blast->GetTransform().SetLocalScale({0, 0});
  // The blast area stays off while armed, or it would register touches at blast range.
  SetBlastColliders(false);
  if (GameObject* body = _mineSprite.Get()) body->SetActive(true);
  _updateCoroutine.Start(Pulse());
  // The sound leaves the mine when it explodes: it comes back on each launch. A sound on the
  // mine's own object stays where it is.
  if (AudioSource* sfx = _sfx.Get(); sfx && sfx->GetGameObject() != GetGameObject()) {
    sfx->GetGameObject()->SetParent(GetGameObject(), false);
    sfx->GetTransform().SetLocalPosition(Vec3(0, 0, 0));
  }
  if (ParticleSystem* radius = _radiusFx.Get()) {
    radius->GetGameObject()->SetActive(true);
    radius->Play();
  }
  // The fuse replaces the pulse: the body stands at its rest scale while armed.
  _updateCoroutine.Start(WaitForExplosion());
  if (MorvinEngine::UI::MnPulseUI* pulse = _pulsedMine.Get()) pulse->Play();
  if (SpriteRenderer* shadow = _shadow.Get()) shadow->SetEnabled(true);
}

Routine VkMine::WaitForExplosion() {
  co_await CountDownFromNextFrame(_lifeTime);
  // Explode puts another routine in the slot this one runs in, so it has to stay the last step.
  Explode();
}

bool VkMine::CanTouch(VkCharacter* pCharacter) { return pCharacter && pCharacter->CanBeTouched(); }

namespace {
bool Overlap(const Rect& a, const Rect& b) {
  // Strict comparisons mean that areas sharing just an edge do not overlap: x 0 with width 1 and x
  // 1 are apart. A zero width never overlaps.
  return a.width > 0 && b.width > 0 && a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
         b.y < a.y + a.height;
}
}  // namespace

bool VkMine::OverlapsOwner() const {
  VkCharacter* owner = _character.Get();
  auto* own = GetComponent<Collider2D>();
  if (!owner || !own) return false;
  // Brings the physics side up to date with moved transforms; otherwise the bounds could still
  // describe the places before the drop.
  Physics2D::SyncTransforms();
  Rect area = own->Bounds();
  std::vector<Collider2D*> colliders;
  owner->GetGameObject()->GetComponents<Collider2D>(colliders);
  for (Collider2D* c : colliders)
    if (Overlap(area, c->Bounds())) return true;
  return false;
}

// Tells whether a contact belongs to the owner's grace period and should be ignored, and keeps the
// contact count as it does so. Once the owner has left or the mine has exploded it returns false,
// and the owner is treated like anyone else.
bool VkMine::IsOwnerStillOnIt(Collider2D* pCollider, bool pEntering) {
  if (_hasExplode || _ownerHasLeft) return false;
  VkCharacter* owner = _character.Get();
  if (!owner || pCollider->GetComponentInParent<VkCharacter>() != owner) return false;
  // An owner with two colliders on the mine counts up to 2 and has left after both exits. An exit
  // that was never matched by an entry also ends the grace.
  _ownerContacts += pEntering ? 1 : -1;
  if (_ownerContacts <= 0) _ownerHasLeft = true;
  return true;
}

void VkMine::OnTriggerExit2D(Collider2D* pCollider) {
  if (pCollider) IsOwnerStillOnIt(pCollider, false);
}

void VkMine::OnTriggerEnter2D(Collider2D* pCollider) {
  if (!pCollider || IsOwnerStillOnIt(pCollider, true)) return;
  // Runs even after the explosion, so contacts with the blast still reach the base handling; the
  // check below merely stops them from starting another blast.
  BaseTriggerEnter(pCollider);
  VkSettings* settings = VkSettings::Instance();
  // Without settings no layer is known as a wall, so a wall contact would set the mine off too.
  bool wall = settings && LayerMask::Contains(settings->WallLayerMask, pCollider->GetGameObject()->layer);
  // A mine sent back to its pool by the contact itself stays there.
  if (!wall && !_hasExplode && GetGameObject()->ActiveInHierarchy()) Explode();
}

void VkMine::Explode() { _updateCoroutine.Start(UpdateExplosion()); }

Routine VkMine::UpdateExplosion() {
  if (SpriteRenderer* shadow = _shadow.Get()) shadow->SetEnabled(false);
  if (MorvinEngine::UI::MnPulseUI* pulse = _pulsedMine.Get()) pulse->Stop();
  if (ParticleSystem* radius = _radiusFx.Get()) {
    radius->Stop();
    radius->GetGameObject()->SetActive(false);
  }
  SpriteRenderer* blast = _explosionSprite.Get();
  if (blast) {
    blast->SetColor(Color::White());
    blast->GetTransform().SetLocalScale({0, 0});
  }
  // Must precede switching on the blast colliders: from here the owner is no longer filtered out
  // and a contact cannot restart the explosion.
  _hasExplode = true;
  if (AudioSource* sfx = _sfx.Get()) {
    // Plays on after the mine is gone.
    if (sfx->GetGameObject() != GetGameObject()) sfx->GetGameObject()->SetParent(nullptr, true);
    sfx->SetPitch(VkRandomPitch::Draw());
    sfx->Play();
  }
  if (ParticleSystem* fx = _fx.Get()) fx->Play();
  if (GameObject* body = _mineSprite.Get()) body->SetActive(false);
  SetBlastColliders(true);

  float t = _explosionDuration;
  while (t > 0) {
    // Grows from _startRange to _range: from 1 to 3, half the time left gives 2. A duration of 0
    // goes straight to the full size below.
    float scale = _range + (_startRange - _range) * (t / _explosionDuration);
    if ((blast = _explosionSprite.Get())) blast->GetTransform().SetLocalScale({scale, scale});
    co_await NextFrame();
    t -= Time::DeltaTime();
  }
  // Fetched again because the sprite may have been destroyed during the frames waited.
  if ((blast = _explosionSprite.Get())) {
    blast->GetTransform().SetLocalScale({_range, _range});
    blast->SetColor(Color::Black());
  }
  co_await CountDownFromNextFrame(_explosionStayDuration);
  ReturnToPool();
}

void VkMine::ReturnToPool() {
  // Ends a running fuse or pulse so that a pooled mine cannot go off later. The explosion routine
  // calls this about itself, which is why it does so as its final step.
  _updateCoroutine.Stop();
  SetBlastColliders(false);
  // Listeners are told before the base class takes the mine back.
  _onReturnToPool.Invoke();
  VkBullet::ReturnToPool();
}

VK_REGISTER_TYPE(VkMine);
