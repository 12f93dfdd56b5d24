/*
 * Gives the homing rocket its speed curve, its victims and its danger test for bots. Begin resets
 * the rates and launches; the base class then calls ArmedAsync, HasLost and Hit during the flight.
 * Speed and turning rate rise together in two ramps with a pause between them.
 */
#include "game/versus/modes/VkMultiRocket.h"

#include "game/characters/VkPlayer.h"
#include "game/versus/modes/VkHazardHits.h"
#include "platform/core/Time.h"

void VkMultiRocket::Begin(float pDelay, Vec3 pStartPosition, VkPlayer* pPlayer) {
  _currentSpeed = _startSpeed;
  _rotationSpeed = _startRotationSpeed;
  Launch(pDelay, pStartPosition, pPlayer);
  // The rocket flies along its right axis, so -90 points it down; Launch sets only the position.
  GetTransform().SetRotation(-90);
}

bool VkMultiRocket::HasLost(const VkPlayer& pPlayer) const {
  return pPlayer.IsGhost() || pPlayer.State() == E_CharacterState::Dead;
}

Routine VkMultiRocket::ArmedAsync() {
  co_await WaitForSeconds(_delayBeforeSpeedUp);
  for (float t = _duration; t > 0; t -= static_cast<float>(Time::DeltaTime())) {
    // Since t counts down, the end value comes first: from 4 to 8, half the time left gives 6.
    _currentSpeed = Mathf::Lerp(_speedMax, _startSpeed, t / _duration);
    _rotationSpeed = Mathf::Lerp(_rotationSpeedMax, _startRotationSpeed, t / _duration);
    co_await NextFrame();
  }
  // The loop stops short of the exact maximum, and a zero duration skips it entirely; this sets
  // the end values in both cases.
  _currentSpeed = _speedMax;
  _rotationSpeed = _rotationSpeedMax;
  co_await WaitForSeconds(_intermediateDelay);
  for (float t = _fastDuration; t > 0; t -= static_cast<float>(Time::DeltaTime())) {
    _currentSpeed = Mathf::Lerp(_fastSpeedMax, _speedMax, t / _fastDuration);
    _rotationSpeed = Mathf::Lerp(_rotationFastSpeedMax, _rotationSpeedMax, t / _fastDuration);
    co_await NextFrame();
  }
  _currentSpeed = _fastSpeedMax;
  _rotationSpeed = _rotationFastSpeedMax;
}

VkCharacter* VkMultiRocket::Hit(Collider2D* pCollider) {
  VkPlayer* player = VkHazardVictim(pCollider);
  if (player) VkHurtThroughInvincibility(player, E_DeathType::Rocket);
  // Null keeps the rocket flying; a fighter makes the base class burst it.
  return player;
}

bool VkMultiRocket::Intersects(const VkBot& pBot) const {
  const Transform& t = GetTransform();
  return VkHazardIntersects(t.Position().XY(), t.Right(), t.Up(), _triggerOffset, _radius, pBot);
}

VK_REGISTER_TYPE(VkMultiRocket);
