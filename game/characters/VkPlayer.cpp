/*
 * Handles a fighter's hits, blinking, death, revival, freezing and shared damage. The
 * four-argument Touch and Die both end in TouchPlayer, which announces the hit through OnBeTouched
 * and zeroes the two blink timers. While the state is Touched, Update advances those timers
 * through Blink, until Reactivate closes the phase. Linked partners listen to the same OnBeTouched
 * event, which is how a hit spreads. Die and Freeze shut the input router; Revive and UnFreeze
 * open it again.
 */
#include "game/characters/VkPlayer.h"

#include <vector>

#include "game/characters/VkCharacterController.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/services/VkServiceManager.h"
#include "game/core/settings/VkSettings.h"
#include "game/characters/look/VkCamera.h"
#include "game/characters/look/VkCustomizedCharacter.h"
#include "game/characters/look/VkFighterMarks.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "platform/core/Time.h"

namespace {
constexpr int MAX_LIFE_FOR_HEART = 3;

// Seconds between two toggles of the body; 0.1 stands in when no settings instance exists.
float BlinkSpeed() {
  VkSettings* s = VkSettings::Instance();
  return s ? s->BlinkSpeed : 0.1f;
}
float BlinkDuration() {
  VkSettings* s = VkSettings::Instance();
  return s ? s->BlinkDuration : 0.75f;
}
}  // namespace

void VkPlayer::Awake() {
  VkCharacter::Awake();
  IsInvisible = false;
  if (Rigidbody2D* body = _rigidbody2D.Get()) body->SetGravityScale(VkGameManager::Instance()->GravityScale);
}

void VkPlayer::Update() {
  VkCharacter::Update();
  if (_state == E_CharacterState::Touched) Blink();
}

void VkPlayer::Blink() {
  float dt = Time::DeltaTime();
  _touchedTime += dt;
  _blinkedTime += dt;
  float speed = BlinkSpeed();
  if (_blinkedTime > speed) {
    // Subtracting the interval instead of zeroing keeps the overshoot, so the rhythm doesn't drift
    // with the frame rate. At most one toggle happens per frame.
    _blinkedTime -= speed;
    if (GameObject* body = Body.Get()) body->SetActive(!body->ActiveSelf());
  }
  if (_touchedTime > BlinkDuration()) {
    _touchedTime = 0;
    _blinkedTime = 0;
    // The toggles may stop on a hidden body: at 0.1 s steps over 0.75 s there are about seven, an
    // odd number. It is therefore forced visible before the phase ends.
    if (GameObject* body = Body.Get()) body->SetActive(true);
    Reactivate();
  }
}

VkManualShooterController* VkPlayer::ShooterInChildren() {
  VkManualShooterController* s = _shooterInChildren.Get();
  // The cached shooter is reused only while it is alive and still under this player; otherwise the
  // children are searched again, and a null result is looked up anew on the next call.
  if (s && !s->IsDestroying() && s->GetTransform().IsChildOf(&GetTransform())) return s;
  s = GetComponentInChildren<VkManualShooterController>(true);
  _shooterInChildren = Ref<VkManualShooterController>(s);
  return s;
}

void VkPlayer::Touch(VkCharacter* pAssailant, int pDamages, bool pForce, E_DeathType pDeathType,
                     const std::string& pData) {
  // Invincibility only zeroes the damages; the hit still goes through the base class with its
  // force flag and death type.
  VkCharacter::Touch(pAssailant, _isInvincible ? 0 : pDamages, pForce, pDeathType, pData);
}

void VkPlayer::Touch(VkCharacter*, int pDamages, E_DeathType pDeathType, const std::string& pData) {
  TouchPlayer(pDamages, pDeathType, pData);
}

void VkPlayer::TouchPlayer(int pDamages, E_DeathType pDeathType, const std::string&) {
  if (pDeathType != E_DeathType::Player)
    if (VkCamera* camera = VkGameManager::Instance()->Camera()) camera->Shake();
  // Listeners receive the opposite of the facing direction, and run before the blink timers
  // restart.
  OnBeTouched.Invoke(this, pDamages, -_direction, pDeathType);
  _touchedTime = 0;
  _blinkedTime = 0;
}

void VkPlayer::Die(VkCharacter* pAssailant, E_DeathType pDeathType, const std::string& pData) {
  VkCharacter::Die(pAssailant, pDeathType, pData);
  OnDie.Invoke(this, pDeathType, pData);
  // The heart display and linked partners count a death as one lost heart.
  TouchPlayer(1, pDeathType, pData);
  // Shut last, so unforced moves are refused from here until Revive or UnFreeze.
  _playerInputManager.SetEnabled(false);
}

void VkPlayer::Revive() {
  VkCharacter::Revive();
  SetDirection(1);
  Touch(nullptr, 0, true, E_DeathType::None, std::string());
  _playerInputManager.SetEnabled(true);
}

void VkPlayer::ApplySkin(int pIndex, bool pUseSpringLegs, bool pIsInverted) {
  _playerIndex = pIndex;
  if (auto* look = GetComponent<VkCustomizedCharacter>())
    AttackColor = look->ApplySkin(this, pIndex, pUseSpringLegs, pIsInverted);
}

void VkPlayer::StartLevel(int pDirection) {
  // The facing is set before the controllers' Init, so they can already read it there.
  SetDirection(pDirection);
  std::vector<VkCharacterController*> controllers;
  GetGameObject()->GetComponents(controllers);
  for (VkCharacterController* c : controllers) c->Init(this);
}

void VkPlayer::Freeze(bool pFromGun, VkPlayer* pAssailant) {
  // Puts the timer past the end of the phase, so a blinking player is made visible and reactivated
  // on its next Blink instead of staying half hidden while frozen.
  _touchedTime = BlinkDuration() + 1;
  if (::Animator* a = Animator.Get()) a->SetSpeed(0);
  if (Rigidbody2D* body = _rigidbody2D.Get())
    body->SetConstraints(RigidbodyConstraints2D::FreezePosition | RigidbodyConstraints2D::FreezeRotation);
  _playerInputManager.SetEnabled(false);
  SetSpeedFactor(0);
  if (pFromGun && pAssailant && !pAssailant->IsBot)
    if (VkIAchievements* achievements = VkServiceManager::Instance()->Achievements())
      achievements->IncrementValue(E_Achievements::VersusStun, 1);
}

void VkPlayer::UnFreeze() {
  if (::Animator* a = Animator.Get()) a->SetSpeed(1);
  // Position is released but rotation stays locked, so physics can't tip the fighter over.
  if (Rigidbody2D* body = _rigidbody2D.Get()) body->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
  _playerInputManager.SetEnabled(true);
  SetSpeedFactor(1);
}

void VkPlayer::LinkPlayer(VkPlayer* pOther) {
  if (!pOther || pOther == this) return;
  // The link works both ways: each player listens to the other's hits and keeps a reference for
  // OnDestroy.
  OnBeTouched.Add(pOther, &VkPlayer::HandleLinkPlayerTouched);
  pOther->OnBeTouched.Add(this, &VkPlayer::HandleLinkPlayerTouched);
  _linkedPlayers.push_back(pOther);
  pOther->_linkedPlayers.push_back(this);
}

void VkPlayer::HandleLinkPlayerTouched(VkPlayer* pPlayer, int pDamages, int, E_DeathType pDeathType) {
  // Shared damage carries the Player type, and this test stops it from echoing. If A is hit, B
  // takes the damage as Player; B's own event then reaches A, which ignores it.
  if (pDeathType == E_DeathType::Player) return;
  Touch(pPlayer, pDamages, true, E_DeathType::Player, std::string());
}

void VkPlayer::OnDestroy() {
  VkCharacter::OnDestroy();
  for (auto& other : _linkedPlayers)
    if (VkPlayer* p = other.Get()) p->OnBeTouched.RemoveTarget(this);
  _linkedPlayers.clear();
}

void VkPlayer::PlayAlertFeedback() {
  if (VkAlertFeedback* alert = AlertFeedback.Get()) alert->Play(this);
}

bool VkPlayer::GiveOneHeart() {
  if (_currentLife == MAX_LIFE_FOR_HEART || _currentLife <= 0) return false;
  ++_currentLife;
  // Raised after the increment, so listeners read the new life count.
  OnHeartReceived.Invoke(this);
  return true;
}

VK_REGISTER_TYPE(VkPlayer);
