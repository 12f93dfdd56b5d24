/*
 * Runs the rocket's timed life on top of VkHomingRocket. Begin sets the speed and the time left
 * and launches; the armed routine then counts down to Explode, while Deactivate cuts that
 * countdown and ends in SwitchOff with no burst. The digits and the time left are counted apart,
 * so SetTimeLeft moves the burst without changing what the label shows.
 */
#include "game/levels/VkRocket.h"

#include <string>

#include "game/characters/VkPlayer.h"
#include "platform/core/Time.h"

void VkRocket::Awake() {
  VkHomingRocket::Awake();
  if (AudioSource* tick = _countdownSfx.Get()) {
    Transform* parent = tick->GetTransform().Parent();
    _countdownParent = parent ? Ref<GameObject>(parent->GetGameObject()) : Ref<GameObject>();
    // Detached, the tick no longer follows the rocket; UpdateCountdownDisplay moves it to its old
    // parent before each play.
    tick->GetTransform().SetParent(static_cast<Transform*>(nullptr));
  }
}

void VkRocket::Update() {
  VkHomingRocket::Update();
  // The digits read upright whichever way the rocket turns.
  if (WorldLabel* label = _counterLabel.Get()) label->GetTransform().SetRotation(0);
}

void VkRocket::Begin(float pDelay, Vec3 pStartPosition, VkPlayer* pPlayer) {
  _currentSpeed = _normalSpeed;
  _timeLeft = static_cast<float>(_duration);
  Launch(pDelay, pStartPosition, pPlayer);
  GetTransform().SetRotation(AngleToTarget());
}

void VkRocket::UpdateCountdownDisplay(int pValue) {
  if (WorldLabel* label = _counterLabel.Get()) label->SetText(std::to_string(pValue));
  if (AudioSource* tick = _countdownSfx.Get()) {
    if (GameObject* at = _countdownParent.Get()) tick->GetTransform().SetPosition(at->GetTransform().Position());
    tick->Play();
  }
}

Routine VkRocket::ArmedAsync() {
  if (WorldLabel* label = _counterLabel.Get()) {
    label->SetText(std::to_string(_duration));
    label->SetEnabled(true);
  }
  _timeLeft = static_cast<float>(_duration);
  int shown = _duration;
  float counter = 0;
  for (;;) {
    // Tested before the digits change: when both run out in the same frame, the rocket bursts
    // without showing 0.
    if (_timeLeft <= 0) {
      Explode();
      co_return;
    }
    // One step a frame at most.
    if (counter >= 1) {
      // The remainder is kept: a frame of 2.5 s leaves 1.5, so the label catches up on the next
      // frame.
      counter -= 1;
      UpdateCountdownDisplay(--shown);
    }
    float dt = static_cast<float>(Time::DeltaTime());
    counter += dt;
    _timeLeft -= dt;
    co_await NextFrame();
  }
}

VkCharacter* VkRocket::Hit(Collider2D* pCollider) {
  VkCharacter* character = pCollider ? pCollider->GetComponentInParent<VkCharacter>() : nullptr;
  if (character) character->Touch(Target(), 1, false, E_DeathType::Rocket, std::string());
  return character;
}

void VkRocket::Deactivate() { _activation.Start(LeaveAsync(), true); }

Routine VkRocket::LeaveAsync() {
  _currentSpeed = _leaveSpeed;
  // Without this the countdown could still reach Explode during the delay below.
  _armed.Stop();
  co_await WaitForSeconds(_deactivationDelay);
  SwitchOff();
}

void VkRocket::SwitchOff() {
  VkHomingRocket::SwitchOff();
  if (WorldLabel* label = _counterLabel.Get()) label->SetEnabled(false);
}

VK_REGISTER_TYPE(VkRocket);
