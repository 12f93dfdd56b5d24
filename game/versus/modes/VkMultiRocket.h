#pragma once
// A homing rocket: it waits, blinks harmlessly, turns dangerous and accelerates twice while it
// steers after its target; it explodes on the first fighter it touches. Bots see it as an
// obstacle.
#include <memory>
#include <optional>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "game/bots/VkBotInterfaces.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

class VkPlayer;

class VkMultiRocket : public Component, public VkIObstacle {
 public:
  float _startSpeed = 2;
  float _speedMax = 3.5f;
  float _fastSpeedMax = 5;
  float _startRotationSpeed = 1.5f;
  float _rotationSpeedMax = 2.5f;
  float _rotationFastSpeedMax = 3.5f;
  float _inactiveDuration = 1.5f;
  float _delayBeforeSpeedUp = 2;
  float _duration = 3;
  float _intermediateDelay = 3;
  float _fastDuration = 3;
  float _blinkFreq = 0.12f;
  Ref<SpriteRenderer> _renderer;
  std::vector<std::shared_ptr<Sprite>> _rocketSprites;  // by colour index
  std::vector<Ref<Collider2D>> _colliders;
  Ref<ParticleSystem> _engineVfx;
  Ref<AudioSource> _engineSfx;
  Ref<AudioSource> _readySfx;
  Ref<SpriteRenderer> _shadow;
  Vec2 _obstacleSize{};
  float _radius = 0.5f;
  Vec2 _triggerOffset{};
  Color _attackColor = Color::White();

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("StartSpeed", &VkMultiRocket::_startSpeed);
    f.Field("SpeedMax", &VkMultiRocket::_speedMax);
    f.Field("FastSpeedMax", &VkMultiRocket::_fastSpeedMax);
    f.Field("StartRotationSpeed", &VkMultiRocket::_startRotationSpeed);
    f.Field("RotationSpeedMax", &VkMultiRocket::_rotationSpeedMax);
    f.Field("RotationFastSpeedMax", &VkMultiRocket::_rotationFastSpeedMax);
    f.Field("InactiveDuration", &VkMultiRocket::_inactiveDuration);
    f.Field("DelayBeforeSpeedUp", &VkMultiRocket::_delayBeforeSpeedUp);
    f.Field("Duration", &VkMultiRocket::_duration);
    f.Field("IntermediateDelay", &VkMultiRocket::_intermediateDelay);
    f.Field("FastDuration", &VkMultiRocket::_fastDuration);
    f.Field("BlinkFreq", &VkMultiRocket::_blinkFreq);
    f.Field("Renderer", &VkMultiRocket::_renderer);
    f.Field("RocketSprites", &VkMultiRocket::_rocketSprites);
    f.Field("Colliders", &VkMultiRocket::_colliders);
    f.Field("EngineVfx", &VkMultiRocket::_engineVfx);
    f.Field("EngineSfx", &VkMultiRocket::_engineSfx);
    f.Field("ReadySfx", &VkMultiRocket::_readySfx);
    f.Field("Shadow", &VkMultiRocket::_shadow);
    f.Field("ObstacleSize", &VkMultiRocket::_obstacleSize);
    f.Field("Radius", &VkMultiRocket::_radius);
    f.Field("TriggerOffset", &VkMultiRocket::_triggerOffset);
    f.Field("AttackColor", &VkMultiRocket::_attackColor);
  }

  // Raised once per launch, when it explodes.
  Event<> OnExplode;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D* pCollider) override;

  // Launches from pStartPosition after pDelay seconds.
  void Begin(float pDelay, Vec3 pStartPosition, VkPlayer* pPlayer);
  void SetTarget(VkPlayer* pPlayer);
  void Explode();
  // The sprite, the steering and the colliders together.
  void EnableColliders(bool pEnable);

  VkPlayer* Target() const { return _playerTarget.Get(); }
  float CurrentSpeed() const { return _currentSpeed; }
  float RotationSpeed() const { return _rotationSpeed; }
  bool IsSteering() const { return _steering; }
  bool IsDangerous() const { return _collidersOn; }
  bool HasExploded() const { return _exploded; }

  bool IsActive() const override { return GetGameObject()->ActiveInHierarchy(); }
  Vec2 Position() const override { return GetTransform().Position().XY(); }
  Vec2 LookDirection() const override { return GetTransform().Right(); }
  Vec2 Size() const override { return _obstacleSize; }
  float Radius() const override { return _radius; }
  bool Intersects(const VkBot& pBot) const override;

 private:
  Routine SpeedUpAsync(float pDelay);

  MorvinEngine::Design::MnCoroutine _speedUpCoroutine{this};
  Ref<VkPlayer> _playerTarget;
  float _currentSpeed = 0;
  float _rotationSpeed = 0;
  bool _steering = false;
  bool _collidersOn = false;
  // From the blast to the next launch: contacts of the same step hit nobody else.
  bool _exploded = true;
};
