/*
 * The pet's life is one coroutine, started by Begin or SetTarget: it sleeps with its colliders
 * off, wakes, grows and bursts, while Update separately trails the target. A contact or a call to
 * Explode can cut this short, but each ending goes through Blow, which raises OnExplode once until
 * Begin arms the pet again. The collider flag doubles as the awake state. The leash swaps the
 * gun's sprite and switches the gun off while shown, and its LateUpdate redraws the line and keeps
 * the gun off.
 */
#include "game/versus/modes/VkAlienPet.h"

#include "game/characters/VkPlayer.h"
#include "game/characters/weapons/VkGun.h"
#include "game/core/audio/VkSfxPlayers.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/fx/VkFxManager.h"
#include "game/core/fx/VkPooledFx.h"
#include "game/versus/modes/VkHazardHits.h"
#include "game/versus/modes/VkVersusGameMode.h"
#include "platform/core/Time.h"

// The pet stays unseen and untouchable until Begin; _exploded also starts true, so a call to
// Explode before then raises nothing.
void VkAlienPet::Awake() {
  EnableColliders(false);
  if (SpriteRenderer* shadow = _shadow.Get()) shadow->SetEnabled(false);
  if (SpriteRenderer* r = _renderer.Get()) r->SetEnabled(false);
}

void VkAlienPet::EnableColliders(bool pEnable) {
  _collidersOn = pEnable;
  for (const Ref<Collider2D>& c : _colliders)
    if (Collider2D* collider = c.Get()) collider->SetEnabled(pEnable);
}

void VkAlienPet::SetSprite(const std::vector<std::shared_ptr<Sprite>>& pSprites) {
  // A colour index outside the list leaves the current sprite in place.
  int color = VkVersusGameMode::ColorIndex(_playerIndex);
  if (SpriteRenderer* r = _renderer.Get(); r && color >= 0 && color < static_cast<int>(pSprites.size()))
    r->SetSprite(pSprites[static_cast<size_t>(color)]);
}

void VkAlienPet::Begin(int pPlayerIndex, GameObject* pTarget) {
  // Only Begin clears this flag; SetTarget hands over a live pet and does not revive an exploded
  // one.
  _exploded = false;
  if (SpriteRenderer* shadow = _shadow.Get()) shadow->SetEnabled(true);
  _following = true;
  if (SpriteRenderer* r = _renderer.Get()) r->SetEnabled(true);
  SetTarget(pPlayerIndex, pTarget, true);
}

void VkAlienPet::SetTarget(int pPlayerIndex, GameObject* pTarget, bool pInit) {
  _playerIndex = pPlayerIndex;
  _target = Ref<GameObject>(pTarget);
  SetSprite(_sleepingSprites);
  GetTransform().SetLocalScale(Vec2(_scaleMin, _scaleMin));
  // Each new owner restarts the whole cycle. With the default values the first sleep lasts 2
  // seconds and the one after a handover 1 second.
  _growCoroutine.Start(ActivateAsync(pInit ? _inactiveDuration : _fastInactiveDuration), true);
}

Routine VkAlienPet::ActivateAsync(float pInactivateDuration) {
  EnableColliders(false);
  co_await WaitForSeconds(pInactivateDuration);
  if (AudioSource* sfx = _wakeUpSfx.Get()) {
    sfx->SetPitch(VkRandomPitch::Draw());
    sfx->Play();
  }
  EnableColliders(true);
  SetSprite(_awakeSprites);
  if (AudioSource* loop = _loopSfx.Get()) {
    loop->SetPitch(_pitchMin);
    loop->SetLoop(true);
    loop->Play();
  }
  // Grows to its full size, then bursts.
  for (float t = _growDuration; t > 0; t -= static_cast<float>(Time::DeltaTime())) {
    // The time left runs down, so k goes from 1 to 0 and the Lerp arguments are in reverse order.
    // With the defaults, 4 of 8 seconds left give k = 0.5, a scale of 1.1 and a pitch of 1.5. A
    // duration of 0 skips the loop and bursts at once.
    float k = _growDuration > 0 ? t / _growDuration : 0;
    float scale = Mathf::Lerp(_scaleMax, _scaleMin, k);
    GetTransform().SetLocalScale(Vec2(scale, scale));
    if (AudioSource* loop = _loopSfx.Get()) loop->SetPitch(Mathf::Lerp(_pitchMax, _pitchMin, k));
    co_await NextFrame();
  }
  // The last pass of the loop still has some time left, so the exact full size is set here.
  GetTransform().SetLocalScale(Vec2(_scaleMax, _scaleMax));
  // The run ends here: it must not stop itself.
  Blow(false, false);
}

void VkAlienPet::Update() {
  if (!_following) return;
  GameObject* target = _target.Get();
  if (!target) return;
  Transform& t = GetTransform();
  Vec3 to = target->GetTransform().Position();
  // Only the goal's x is limited; the pet keeps following in y when its holder stands beyond the
  // limit.
  to.x = Mathf::Clamp(to.x, -_maxX, _maxX);
  // Each frame covers a share of the remaining gap: speed 3 at 1/60 s gives 5%. The clamp to 1
  // keeps a long frame from overshooting the target.
  t.SetPosition(Vec3::Lerp(t.Position(), Vec3(to.x, to.y, t.Position().z),
                           Mathf::Clamp01(_speed * static_cast<float>(Time::DeltaTime()))));
}

void VkAlienPet::Explode(bool pTouchedPlayer) { Blow(pTouchedPlayer, true); }

void VkAlienPet::Blow(bool pTouchedPlayer, bool pStopRoutine) {
  if (_exploded) return;
  // Set before the event is raised, so a listener that calls Explode again returns at once.
  _exploded = true;
  if (AudioSource* loop = _loopSfx.Get()) loop->SetLoop(false);
  // Only a call from outside the coroutine stops it; the natural burst runs inside it and simply
  // ends.
  if (pStopRoutine) _growCoroutine.Stop();
  if (SpriteRenderer* shadow = _shadow.Get()) shadow->SetEnabled(false);
  EnableColliders(false);
  if (SpriteRenderer* r = _renderer.Get()) r->SetEnabled(false);
  _following = false;
  OnExplode.Invoke(pTouchedPlayer);
}

void VkAlienPet::OnTriggerEnter2D(Collider2D* pCollider) {
  // Contacts queued in the step of a blast, or while it sleeps, hit nobody.
  if (_exploded || !_collidersOn) return;
  VkPlayer* player = VkHazardVictim(pCollider);
  // The holder is immune to its own pet.
  if (!player || player->PlayerIndex() == _playerIndex) return;
  VkHurtThroughInvincibility(player, E_DeathType::Rocket);
  Vec3 at = player->GetTransform().Position();
  Explode(true);
  if (VkFxManager* fx = VkFxManager::Instance())
    if (VkPooledFx* impact = VkFxManager::Spawn(fx->RangeImpactFxs, at)) {
      impact->ApplyColor(VkGameManager::Instance()->GetDarkPlayerColor(_playerIndex));
      impact->Play();
    }
}

Vec2 VkAlienPet::LookDirection() const {
  GameObject* target = _target.Get();
  return target ? target->GetTransform().Position().XY() - Position() : Vec2{};
}

bool VkAlienPet::Intersects(const VkBot& pBot) const {
  const Transform& t = GetTransform();
  return VkHazardIntersects(t.Position().XY(), t.Right(), t.Up(), _triggerOffset, _radius, pBot);
}

void VkAlienLeash::Init(VkGun* pGun, SpriteRenderer* pGunRenderer, std::shared_ptr<Sprite> pLeashSprite,
                        GameObject* pAlien, Color pColor) {
  if (LineRenderer* line = _lineRenderer.Get()) line->Color = pColor;
  _gun = Ref<VkGun>(pGun);
  _gunRenderer = Ref<SpriteRenderer>(pGunRenderer);
  _leashSprite = std::move(pLeashSprite);
  _alienTransform = Ref<GameObject>(pAlien);
  // Remembered so that Hide can put it back; Init must therefore run while the renderer still
  // shows the gun, not the leash.
  _gunSprite = pGunRenderer ? pGunRenderer->Sprite() : nullptr;
  // Hidden, but the gun stays as the round set it: off until the round hands the guns out.
  _shown = false;
  GetGameObject()->SetActive(false);
}

void VkAlienLeash::UpdateLine() {
  LineRenderer* line = _lineRenderer.Get();
  GameObject* alien = _alienTransform.Get();
  if (!line || !alien) return;
  if (line->PositionCount() < 2) line->SetPositionCount(2);
  line->SetPosition(0, line->GetTransform().Position());
  line->SetPosition(1, alien->GetTransform().Position());
}

void VkAlienLeash::Show() {
  _shown = true;
  // The ends are placed before activation, so the line does not appear at its old position.
  UpdateLine();
  GetGameObject()->SetActive(true);
  if (SpriteRenderer* r = _gunRenderer.Get(); r && _leashSprite) r->SetSprite(_leashSprite);
  if (VkGun* gun = _gun.Get()) gun->SetWeaponEnabled(false);
}

void VkAlienLeash::Hide() {
  _shown = false;
  GetGameObject()->SetActive(false);
  if (SpriteRenderer* r = _gunRenderer.Get(); r && _gunSprite) r->SetSprite(_gunSprite);
  // The gun comes on whatever its state was before Show.
  if (VkGun* gun = _gun.Get()) gun->SetWeaponEnabled(true);
}

void VkAlienLeash::LateUpdate() {
  UpdateLine();
  // The round hands every gun out after its start: the holder's stays off.
  if (VkGun* gun = _gun.Get(); gun && _shown && gun->WeaponEnabled()) gun->SetWeaponEnabled(false);
}

VK_REGISTER_TYPE(VkAlienPet);
VK_REGISTER_TYPE(VkAlienLeash);
