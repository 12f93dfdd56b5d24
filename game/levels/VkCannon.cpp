/*
 * The cannon leads one marker and one ball through a shot. SetTargets gives the marker its player,
 * SetTarget shows it, AcquireTarget freezes it and computes the arc to that spot, and Shoot
 * launches the ball and times the marker's removal by the flight. AcquireTarget has to come before
 * Shoot, which sets neither target nor parameters itself. When the ball hits something it raises
 * OnExplode, and the cannon answers by removing the marker and deactivating the ball.
 */
#include "game/levels/VkCannon.h"

#include <cmath>
#include <string>

#include "game/characters/VkPlayer.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/fx/VkFxManager.h"
#include "game/core/fx/VkPooledFx.h"
#include "game/core/settings/VkSettings.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"

namespace {
void PlayAtPitch(AudioSource* pSource, float pMin, float pMax) {
  if (!pSource) return;
  pSource->SetPitch(Random::Range(pMin, pMax));
  pSource->Play();
}
// A null pColor leaves the effect's own colours, and nothing plays if Spawn returns no effect.
void PlayFx(const Ref<MorvinEngine::Design::MnPool>& pPool, Vec3 pAt, const Color* pColor) {
  VkPooledFx* fx = VkFxManager::Spawn(pPool, pAt);
  if (!fx) return;
  if (pColor) fx->ApplyColor(*pColor);
  fx->Play();
}
}  // namespace

// ---------------------------------------------------------------- marker

const int VkTarget::TRIGGER_PLAY = Animator::StringToHash("PLAY");
const int VkTarget::TRIGGER_STOP = Animator::StringToHash("STOP");

void VkTarget::Awake() {
  _animator = Ref<Animator>(GetGameObject()->GetComponent<Animator>());
  _sfx = Ref<AudioSource>(GetGameObject()->GetComponent<AudioSource>());
}

void VkTarget::Update() {
  // Where the player stands in the arena, whatever the marker hangs from.
  if (GameObject* player = _player.Get()) GetTransform().SetPosition(player->GetTransform().Position());
}

void VkTarget::Play() {
  // An inactive marker ignores the call, which is why SetTarget activates the object first.
  if (!GetGameObject()->ActiveInHierarchy()) return;
  // A timed Reset left from the previous shot would hide the marker in the middle of the new aim.
  _resetRoutine.Stop();
  SetEnabled(true);
  PlayAtPitch(_sfx.Get(), 0.95f, 1.05f);
  // Puts the marker on the player at once instead of showing it for a frame at its old place.
  Update();
}

void VkTarget::Stop() {
  if (!GetGameObject()->ActiveInHierarchy()) return;
  PlayAtPitch(_sfx.Get(), 1.95f, 2.05f);
  if (Animator* animator = _animator.Get()) animator->SetTrigger(TRIGGER_STOP);
  // Without Update the marker no longer follows, but its object stays active and in view.
  SetEnabled(false);
}

void VkTarget::Reset(float pDuration) { _resetRoutine.Start(ResetAsync(pDuration), true); }

Routine VkTarget::ResetAsync(float pDuration) {
  // Game time, as the ball flies: under a speed-up the marker stays until the ball lands.
  co_await WaitForSeconds(pDuration);
  if (GetGameObject()->ActiveInHierarchy()) Reset();
}

// The timer, the ball's impact and VkCannon::Stop all end here. The first to come switches the
// object off, and the others then return at the check.
void VkTarget::Reset() {
  if (!GetGameObject()->ActiveInHierarchy()) return;
  _resetRoutine.Stop();
  if (Animator* animator = _animator.Get()) animator->SetTrigger(TRIGGER_PLAY);
  GetGameObject()->SetActive(false);
}

// ---------------------------------------------------------------- ball

void VkCannonball::Awake() {
  MnPredictableProjectileWithGravity::Awake();
  if (GameObject* sprite = Sprite.Get()) {
    _sign = sprite->GetTransform().LocalScale().x < 0 ? -1 : 1;
    _spriteRenderer = Ref<SpriteRenderer>(sprite->GetComponent<SpriteRenderer>());
  }
  _collider = Ref<Collider2D>(GetGameObject()->GetComponent<Collider2D>());
  _trail = Ref<TrailRenderer>(GetGameObject()->GetComponent<TrailRenderer>());
  // Read before Deactivate, which sets the trail's time to 0; GetReadyToLaunch restores it from
  // this copy.
  if (TrailRenderer* trail = _trail.Get()) _trailTime = trail->Time;
  Deactivate();
}

void VkCannonball::Deactivate() {
  if (TrailRenderer* trail = _trail.Get()) {
    // An emptied trail draws no streak from the last impact to the muzzle when the ball is moved
    // back.
    trail->Time = 0;
    trail->Clear();
  }
  if (Collider2D* collider = _collider.Get()) collider->SetEnabled(false);
  if (SpriteRenderer* sprite = _spriteRenderer.Get()) sprite->SetEnabled(false);
  if (SpriteRenderer* shadow = Shadow.Get()) shadow->SetEnabled(false);
  _updateAsync.Stop();
}

void VkCannonball::GetReadyToLaunch() {
  if (Collider2D* collider = _collider.Get()) collider->SetEnabled(true);
  if (SpriteRenderer* sprite = _spriteRenderer.Get()) sprite->SetEnabled(true);
  if (SpriteRenderer* shadow = Shadow.Get()) shadow->SetEnabled(true);
  if (TrailRenderer* trail = _trail.Get()) trail->Time = _trailTime;
}

// The collider's enabled flag doubles as the ball's armed state: GetReadyToLaunch sets it and
// Deactivate clears it.
bool VkCannonball::IsReady() const {
  const Collider2D* collider = _collider.Get();
  return collider && collider->Enabled();
}

Vec3 VkCannonball::ComputePosition(float pTime) {
  if (GameObject* sprite = Sprite.Get()) {
    Transform& t = sprite->GetTransform();
    // The spin rides on the position query, one frame's worth per call, so a second call in a
    // frame would double it. At 15 degrees per second a frame of 0.02 s turns the sprite 0.3
    // degrees, the other way round if it is mirrored.
    t.SetLocalRotation(t.LocalRotation() - static_cast<float>(_sign) * Time::DeltaTime() * BallRotationSpeed);
  }
  return MnPredictableProjectileWithGravity::ComputePosition(pTime);
}

void VkCannonball::OnTriggerEnter2D(Collider2D* pCollider) {
  // Once the cannon has deactivated the ball, a further contact stops here, so one shot does not
  // explode twice.
  if (!pCollider || !IsReady()) return;
  Vec3 impact = GetTransform().Position();
  VkSettings* settings = VkSettings::Instance();
  VkFxManager* fx = VkFxManager::Instance();
  if (settings && LayerMask::Contains(settings->CharacterLayerMask, pCollider->GetGameObject()->layer)) {
    if (VkCharacter* character = pCollider->GetComponentInParent<VkCharacter>()) {
      if (character->CanBeTouched()) {
        if (fx) PlayFx(fx->CqcFxs, character->GetTransform().Position(), &AttackColor);
        // The impact moves onto a character who can be touched, so the explosion below appears on
        // him and not at the ball's edge.
        impact = character->GetTransform().Position();
      }
      bool inGame = VkGameManager::Instance()->IsInGame;
      // Outside a running game the touch is still passed on, but with 0 damage.
      character->Touch(nullptr, inGame ? Damages : 0, false, E_DeathType::Cannon, std::string());
    }
  } else if (fx) {
    // The ground effect is set at height 0 beneath the ball, however high the contact was.
    PlayFx(fx->ChickenGroundExplosionFxs, Vec3(impact.x, 0, impact.z), nullptr);
  }
  if (fx) PlayFx(fx->CannonballFxs, impact, nullptr);
  OnExplode.Invoke();
}

// ---------------------------------------------------------------- cannon

void VkCannon::Awake() {
  for (const Ref<VkTarget>& t : Targets)
    if (VkTarget* target = t.Get()) target->GetGameObject()->SetActive(false);
  VkCannonball* ball = CannonBall.Get();
  if (ball) {
    ball->OnExplode.Add(this, &VkCannon::CanonBallExplode);
    _cannonballHeight = ball->Height;
  }
  const std::vector<int>& colors = VkGameManager::Instance()->PlayerColorIndexs;
  int color = colors.empty() ? 0 : colors[0];
  // A first colour of 2 picks Targets[2]. An index outside the list falls back to Targets[0], and
  // an empty list leaves _target empty, which the other methods check for.
  if (color >= 0 && color < static_cast<int>(Targets.size())) _target = Targets[static_cast<size_t>(color)];
  else if (!Targets.empty()) _target = Targets[0];
}

void VkCannon::OnDestroy() {
  if (VkCannonball* ball = CannonBall.Get()) ball->OnExplode.Remove(this, &VkCannon::CanonBallExplode);
}

void VkCannon::SetTargets(int) {
  VkTarget* target = _target.Get();
  VkPlayer* player = VkGameManager::Instance()->Players()[0].Get();
  if (target) target->SetPlayer(player ? player->GetGameObject() : nullptr);
}

void VkCannon::Rotate(float pAngle) { GetTransform().SetLocalRotation(pAngle); }

float VkCannon::Angle() const {
  // fmod keeps the sign, so -30 stays -30 and becomes 330 below, while 725 gives 5.
  float a = std::fmod(GetTransform().LocalRotation(), 360.0f);
  return a < 0 ? a + 360 : a;
}

void VkCannon::SetTarget(int) {
  if (VkTarget* target = _target.Get()) {
    target->GetGameObject()->SetActive(true);
    target->Play();
  }
}

Vec3 VkCannon::Muzzle() const { return Pivot ? Pivot->GetTransform().Position() : GetTransform().Position(); }

void VkCannon::AcquireTarget() {
  VkTarget* target = _target.Get();
  // The marker is frozen before its position is read for the arc further down.
  if (target) target->Stop();
  VkCannonball* ball = CannonBall.Get();
  if (!ball) return;
  ball->GetTransform().SetPosition(Muzzle());
  ball->Stop();
  ball->Height = _cannonballHeight;
  ball->TargetTransform = Ref<GameObject>();
  // Without a marker the ball is aimed at the muzzle itself.
  ball->TargetPosition = target ? target->GetTransform().Position() : Muzzle();
  ball->ComputeParameters();
}

void VkCannon::Shoot() {
  VkCannonball* ball = CannonBall.Get();
  if (ball) {
    // The ball is moved before it is armed, so its collider and trail come on at the muzzle and
    // not where the last shot ended.
    ball->GetTransform().SetPosition(Muzzle());
    ball->GetReadyToLaunch();
    ball->Launch(false);
  }
  if (ParticleSystem* fx = ShootFx.Get()) fx->Play();
  PlayAtPitch(ShootSfx.Get(), 0.9f, 1.1f);
  // With no ball the delay is 0.
  if (VkTarget* target = _target.Get()) target->Reset(ball ? ball->TimeOfFlight() : 0);
}

void VkCannon::CanonBallExplode() {
  if (VkTarget* target = _target.Get()) target->Reset();
  VkCannonball* ball = CannonBall.Get();
  if (AudioSource* impact = CannonballImpact.Get()) {
    if (ball) impact->GetTransform().SetPosition(ball->GetTransform().Position());
    PlayAtPitch(impact, 0.9f, 1.1f);
  }
  if (ball) ball->Deactivate();
}

void VkCannon::Stop(float pMinAngle, float pMaxAngle, float pDuration) {
  GoBackToNormal(pMinAngle, pMaxAngle, pDuration);
  if (VkTarget* target = _target.Get()) target->Reset();
}

void VkCannon::GoBackToNormal(float pMinAngle, float pMaxAngle, float pDuration) {
  _goBack.Start(GoBackToNormalAsync(pMinAngle, pMaxAngle, pDuration), true);
}

Routine VkCannon::GoBackToNormalAsync(float pMinAngle, float pMaxAngle, float pDuration) {
  co_await WaitForSeconds(GoBackToNormalDelay);
  // The angle as it stands, taken the nearest way round to the swing.
  float angle = Angle();
  float middle = (pMinAngle + pMaxAngle) / 2;
  // Angle() reports -20 as 340. For a swing from -30 to 30 the middle is 0, -340 / 360 rounds to
  // -1, and the angle becomes -20 again.
  angle += 360.0f * std::round((middle - angle) / 360.0f);
  float span = pMaxAngle - pMinAngle;
  // In that example f is 10 / 60, about 0.17. A swing of no width gives 0, which skips the loop.
  float f = span != 0 ? Mathf::Clamp01((angle - pMinAngle) / span) : 0;
  // Starting at pDuration * f makes the first step match the present angle, so there is no jump
  // and the way back takes only its share of the time: 0.5 s of 3 in the example.
  for (float t = pDuration * f; t > 0; t -= static_cast<float>(Time::DeltaTime())) {
    Rotate(Mathf::Lerp(pMinAngle, pMaxAngle, t / pDuration));
    co_await NextFrame();
  }
  // The loop ends just short of the minimum, so the rest angle is set exactly.
  Rotate(pMinAngle);
}

VK_REGISTER_TYPE(VkTarget);
VK_REGISTER_TYPE(VkCannonball);
VK_REGISTER_TYPE(VkCannon);
