/*
 * Runs a jump chain in which the first jump is an ordinary one and the later ones are jetpack
 * bursts. _jumpCount picks the kind: DoJump raises it, while TouchGround and ResetJump hand it to
 * the base controller's chain helpers. A burst starts the engine's particles and sound, and
 * EngineAsync stops them after a delay. The trigger callbacks gate all of this through _canJump,
 * depending on contact with the ground layer.
 */
#include "game/characters/look/VkJetpackController.h"

#include "game/characters/VkPlayer.h"
#include "game/core/settings/VkForcesData.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/settings/VkSettings.h"
#include "game/core/audio/VkSfxPlayers.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Collider2D.h"

namespace {
void PlayAtRandomPitch(AudioSource* pSfx) {
  if (!pSfx) return;
  pSfx->SetPitch(VkRandomPitch::Draw());
  pSfx->Play();
}

bool IsGroundLayer(const Collider2D* pOther) {
  VkSettings* settings = VkSettings::Instance();
  return pOther && settings && pOther->GetGameObject()->layer == settings->GroundLayer;
}
}  // namespace

bool VkJetpackController::IsJumping() const { return VkMoveController::IsJumping(Animator.Get()); }

// Read from the particles and not from a flag, so without JetpackVfx the engine never counts as
// running.
bool VkJetpackController::IsEngineRunning() const {
  ParticleSystem* vfx = JetpackVfx.Get();
  return vfx && vfx->IsEmitting();
}

void VkJetpackController::Awake() { VkMoveController::Awake(); }

void VkJetpackController::Init(VkCharacter* pCharacter) {
  VkMoveController::Init(pCharacter);
  VkGameManager* gm = VkGameManager::Instance();
  const std::shared_ptr<VkForcesData>& forces = gm->ForcesData();
  // Without forces data a burst still clears the vertical speed and plays its effects, but adds no
  // lift.
  _jetpackForce = forces ? forces->JetpackForce : 0;
  if (JetpackVfx) {
    auto* player = VkCharacter::PlayerOf(pCharacter);
    int index = player ? player->PlayerIndex() : 0;
    JetpackVfx->StartColor = gm->GetPlayerColor(index);
    Color dark = gm->GetDarkPlayerColor(index);
    if (ParticleSystem* burst = BurstVfx.Get()) burst->StartColor = dark;
    for (auto& v : ColoredVfxs)
      if (ParticleSystem* vfx = v.Get()) vfx->StartColor = dark;
  }
  StopEngine();
}

void VkJetpackController::StartEngine() {
  ParticleSystem* vfx = JetpackVfx.Get();
  if (!vfx) return;
  vfx->Play();
  PlayAtRandomPitch(JetpackSfx.Get());
}

void VkJetpackController::StopEngine() {
  ParticleSystem* vfx = JetpackVfx.Get();
  if (!vfx) return;
  vfx->Stop();
  if (AudioSource* sfx = JetpackSfx.Get()) sfx->Stop();
}

Routine VkJetpackController::EngineAsync() {
  // Waits in real time, so slowed or paused game time does not stretch the effects.
  co_await WaitForSecondsRealtime(EngineFxsDelay);
  StopEngine();
}

void VkJetpackController::DoJump() {
  if (!_canJump || IsWaitingToDoubleJump()) return;
  Rigidbody2D* body = _rigidBody2D.Get();
  VkCharacter* character = Character();
  if (_jumpCount == 0) {
    SpawnJumpSmokeFx();
    _isGrounded = false;
    if (body) body->SetVelocity({body->Velocity().x, 0});
    if (character) character->Jump(0);
    VkMoveController::SetJumping(Animator.Get(), true);
    PlayAtRandomPitch(JumpSfx.Get());
    StartJumpWaits();
    OnJump.Invoke();
    OnAnyJump.Invoke(Player());
  } else {
    // The impulse adds to the present speed, so the vertical part is cleared first: a fall at -6
    // would otherwise leave 4 of a push worth 10. Sideways speed is kept.
    if (body) body->SetVelocity({body->Velocity().x, 0});
    if (character) character->Jump(_jetpackForce, ForceMode2D::Impulse);
    // OnJump belongs to the first jump; a burst is announced through OnAnyJump alone.
    OnAnyJump.Invoke(Player());
    StartEngine();
    if (ParticleSystem* burst = BurstVfx.Get()) {
      burst->Play();
      PlayAtRandomPitch(BurstSfx.Get());
    }
    _engineRoutine.Start(EngineAsync(), true);
  }
  // Raised last, so listeners called above still see the count from before this jump.
  ++_jumpCount;
}

bool VkJetpackController::TouchGround() { return TouchGroundEndingChain(_jumpCount, Animator.Get()); }

void VkJetpackController::ResetJump() { ResetJumpChain(_jumpCount, Animator.Get()); }

// Reviving counts as a landing, which ends any chain left from before.
void VkJetpackController::Revive() { TouchGround(); }

void VkJetpackController::OnTriggerEnter2D(Collider2D* pOther) {
  if (!IsGroundLayer(pOther)) return;
  // Entering ground stops vertical motion and bars jumping until a ground collider is left again.
  if (Rigidbody2D* body = _rigidBody2D.Get()) body->SetVelocity({body->Velocity().x, 0});
  _canJump = false;
}

void VkJetpackController::OnTriggerExit2D(Collider2D* pOther) {
  if (IsGroundLayer(pOther)) _canJump = true;
}

VK_REGISTER_TYPE(VkJetpackController);
