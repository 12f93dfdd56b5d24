#pragma once
// The versus homing rocket: once armed it accelerates twice while it steers after its target,
// and it costs the first fighter it touches a heart. Bots see it as an obstacle.
#include "game/bots/VkBotInterfaces.h"
#include "game/versus/modes/VkHomingRocket.h"

class VkMultiRocket : public VkHomingRocket, public VkIObstacle {
 public:
  float _startSpeed = 2;
  float _speedMax = 3.5f;
  float _fastSpeedMax = 5;
  float _startRotationSpeed = 1.5f;
  float _rotationSpeedMax = 2.5f;
  float _rotationFastSpeedMax = 3.5f;
  float _delayBeforeSpeedUp = 2;
  float _duration = 3;
  float _intermediateDelay = 3;
  float _fastDuration = 3;
  Vec2 _obstacleSize{};
  float _radius = 0.5f;
  Vec2 _triggerOffset{};

  template <typename F> static void Describe(F& f) {
    VkHomingRocket::Describe(f);
    f.Field("StartSpeed", &VkMultiRocket::_startSpeed, {0, 100});
    f.Field("SpeedMax", &VkMultiRocket::_speedMax, {0, 100});
    f.Field("FastSpeedMax", &VkMultiRocket::_fastSpeedMax, {0, 100});
    f.Field("StartRotationSpeed", &VkMultiRocket::_startRotationSpeed, {0, 100});
    f.Field("RotationSpeedMax", &VkMultiRocket::_rotationSpeedMax, {0, 100});
    f.Field("RotationFastSpeedMax", &VkMultiRocket::_rotationFastSpeedMax, {0, 100});
    f.Field("DelayBeforeSpeedUp", &VkMultiRocket::_delayBeforeSpeedUp, {0, 60});
    f.Field("Duration", &VkMultiRocket::_duration, {0, 60});
    f.Field("IntermediateDelay", &VkMultiRocket::_intermediateDelay, {0, 60});
    f.Field("FastDuration", &VkMultiRocket::_fastDuration, {0, 60});
    f.Field("ObstacleSize", &VkMultiRocket::_obstacleSize);
    f.Field("Radius", &VkMultiRocket::_radius, {0, 10});
    f.Field("TriggerOffset", &VkMultiRocket::_triggerOffset);
  }

  // Launches from pStartPosition after pDelay seconds, pointing down, and speeds up twice once armed.
  void Begin(float pDelay, Vec3 pStartPosition, VkPlayer* pPlayer);

  bool IsActive() const override { return GetGameObject()->ActiveInHierarchy(); }
  Vec2 Position() const override { return GetTransform().Position().XY(); }
  Vec2 LookDirection() const override { return GetTransform().Right(); }
  Vec2 Size() const override { return _obstacleSize; }
  float Radius() const override { return _radius; }
  bool Intersects(const VkBot& pBot) const override;

 protected:
  Routine ArmedAsync() override;
  // A living fighter of the round: one forced heart through the mode's invincibility.
  VkCharacter* Hit(Collider2D* pCollider) override;
  // A ghost or a dead target.
  bool HasLost(const VkPlayer& pPlayer) const override;
};
