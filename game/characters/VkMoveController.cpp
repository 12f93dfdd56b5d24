/*
 * Turns move, jump and dash requests into changes on the character, its body and the dash
 * controller, under flags that ground contact renews. Pressing the facing side dashes and pressing
 * the other side turns. HandleCollision leads to the virtual TouchGround, through which derived
 * jump controllers also end their chain. Init must run before play, since it registers with the
 * player's input and puts the dash controller at rest.
 */
#include "game/characters/VkMoveController.h"

#include "game/characters/VkPlayer.h"
#include "game/core/fx/VkFxManager.h"
#include "game/core/fx/VkPooledFx.h"
#include "game/core/settings/VkSettings.h"
#include "game/core/audio/VkSfxPlayers.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"

namespace {
// Hashed once: fighters set it on every landing.
const int IS_JUMPING = ::Animator::StringToHash("isJumping");

// Gives null without a manager, which SpawnFx accepts by showing nothing.
MorvinEngine::Design::MnPool* FxPool(VkFxManager::Pool VkFxManager::*pPool) {
  VkFxManager* fx = VkFxManager::Instance();
  return fx ? (fx->*pPool).Get() : nullptr;
}
}  // namespace

void VkMoveController::SpawnFx(MorvinEngine::Design::MnPool* pPool, GameObject* pPosition, const Component& pOwner) {
  if (!pPool) return;
  Vec3 at = pPosition ? pPosition->GetTransform().Position() : pOwner.GetTransform().Position();
  if (VkPooledFx* effect = VkFxManager::Spawn(pPool, at)) effect->Play();
}

Vec2 VkMoveController::Velocity() const {
  Rigidbody2D* body = _rigidBody2D.Get();
  return body ? body->Velocity() : Vec2();
}

bool VkMoveController::IsDashing() const {
  VkDoubleController* dash = DoubleController.Get();
  return dash && dash->Enabled();
}

VkPlayer* VkMoveController::Player() const { return VkCharacter::PlayerOf(_character.Get()); }

void VkMoveController::Awake() {
  VkCharacterController::Awake();
  _rigidBody2D = GetComponent<Rigidbody2D>();
}

void VkMoveController::Init(VkCharacter* pCharacter) {
  VkCharacterController::Init(pCharacter);
  if (VkPlayer* player = VkCharacter::PlayerOf(pCharacter)) player->PlayerInputManager()->SetMoveController(this);
  else Log::Error("VkMoveController: " + GetGameObject()->name + " moves players only");
  // An enabled dash controller would read as a dash in progress and block new ones.
  if (VkDoubleController* dash = DoubleController.Get()) dash->SetEnabled(false);
}

void VkMoveController::MoveLeft() { Move(-1); }
void VkMoveController::MoveRight() { Move(1); }

void VkMoveController::Move(int pDirection) {
  VkCharacter* character = _character.Get();
  // A character stopped with direction 0 ignores both sides, so input cannot set it walking again.
  if (!character || character->Direction() == 0) return;
  if (character->Direction() == pDirection) {
    if (_allowHDash && !IsDashing()) Dash();
    return;
  }
  character->SetDirection(pDirection);
  if (pDirection < 0) OnMoveLeft.Invoke();
  else OnMoveRight.Invoke();
}

void VkMoveController::Dash() {
  // With NbDashsInAir at 1, the second dash of a flight is refused until TouchGround clears the
  // count; at 0, air dashes are not limited.
  if (!_isGrounded && NbDashsInAir >= 1) {
    if (_dashCount >= NbDashsInAir) return;
    ++_dashCount;
  }
  VkDoubleController* dash = DoubleController.Get();
  if (!dash || dash->Enabled()) return;
  dash->StartDash();
  OnHorizontalDash.Invoke(Player());
}

void VkMoveController::DashDown() {
  VkCharacter* character = _character.Get();
  if (!character || _hasVDashed || GetTransform().Position().y < GROUND_HEIGHT) return;
  float force = VkSettings::Instance() ? VkSettings::Instance()->DashForce : 1500.0f;
  // The negated force turns the jump impulse downward: 1500 gives (0, -1500).
  character->Jump(-force, ForceMode2D::Impulse);
  PlayDashFx(DashFx.Get(), DashSfx.Get());
  SpawnFx(FxPool(&VkFxManager::DashSmokeFxs), DashSmokePosition.Get(), *this);
  _hasVDashed = true;
  OnVerticalDash.Invoke(Player());
}

void VkMoveController::PlayDashFx(ParticleSystem* pFx, AudioSource* pSfx) {
  if (pFx) pFx->Play();
  if (pSfx) {
    pSfx->SetPitch(VkRandomPitch::Draw());
    pSfx->Play();
  }
}

void VkMoveController::HandleCollision(const Collision2D& pCollision) {
  GameObject* other = pCollision.Collider ? pCollision.Collider->GetGameObject() : pCollision.GameObject;
  if (!other) return;
  VkSettings* settings = VkSettings::Instance();
  int groundLayer = settings ? settings->GroundLayer : 1;
  int wallMask = settings ? settings->WallLayerMask : 0;
  if (other->layer == groundLayer) {
    // Contact while the wait runs is ignored, so the ground being left does not end the jump just
    // begun.
    if (!IsWaitingToLand()) TouchGround();
  } else if ((wallMask & (1 << other->layer)) != 0 && IsDashing()) {
    DoubleController->StopDash();
  }
}

bool VkMoveController::TouchGround() {
  // Height decides whether the contact is a landing. At or above GROUND_HEIGHT, jumping is
  // switched off and the other flags stay as they are.
  _canJump = GetTransform().Position().y < GROUND_HEIGHT;
  if (!_canJump) return false;
  // Must come before the flag is cleared, as only a landing after a downward dash leaves this
  // smoke.
  if (_hasVDashed) SpawnFx(FxPool(&VkFxManager::SmokeFxs), DashJumpSmokePosition.Get(), *this);
  _hasVDashed = false;
  if (Rigidbody2D* body = _rigidBody2D.Get()) body->SetVelocity(Vec2());
  _isGrounded = true;
  _dashCount = 0;
  return true;
}

void VkMoveController::DoJump() {
  if (_canJump) _canJump = false;
}

void VkMoveController::ResetJump() {
  // Renews the jump and the downward dash in mid-air; without this stop, a ground contact soon
  // after could still be ignored.
  _landWait.Stop();
  _canJump = true;
  _allowHDash = true;
  _hasVDashed = false;
}

bool VkMoveController::TouchGroundEndingChain(int& pJumpCount, ::Animator* pAnimator) {
  // The qualified call skips virtual dispatch: VkJumpController::TouchGround calls this method, so
  // a virtual call would recurse without end.
  bool landed = VkMoveController::TouchGround();
  if (landed) {
    pJumpCount = 0;
    SetJumping(pAnimator, false);
    // Comes after the count is cleared, so the automatic jump starts a new chain.
    if (_autoJump) Jump();
  }
  return landed;
}

void VkMoveController::ResetJumpChain(int& pJumpCount, ::Animator* pAnimator) {
  VkMoveController::ResetJump();
  // A count of 1 makes the next jump use the second force entry and the double jump event.
  pJumpCount = 1;
  SetJumping(pAnimator, true);
}

void VkMoveController::SetJumping(::Animator* pAnimator, bool pValue) {
  if (pAnimator) pAnimator->SetBool(IS_JUMPING, pValue);
}

bool VkMoveController::IsJumping(const ::Animator* pAnimator) { return pAnimator && pAnimator->GetBool(IS_JUMPING); }

void VkMoveController::SpawnJumpSmokeFx() {
  SpawnFx(FxPool(&VkFxManager::JumpSmokeFxs), JumpSmokePosition.Get(), *this);
}

void VkMoveController::StartJumpWaits() {
  // Both waits start together at the first jump: one holds back landing, the other the second
  // jump.
  _landWait.Start(WaitAsync(JumpCooldown));
  _doubleJumpWait.Start(WaitAsync(DoubleJumpDelay));
}

Routine VkMoveController::WaitAsync(float pSeconds) { co_await CountDownFromNextFrame(pSeconds); }

VK_REGISTER_TYPE(VkMoveController);
