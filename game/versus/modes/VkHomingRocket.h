#pragma once
// What the versus rocket and the story levels' rocket share: launched from a start point after a
// delay, it flies blinking and harmless for a while, then arms itself and steers after its
// target, wearing the target's colour, until it bursts on the first character it touches. What
// the armed rocket does, and whom its hit reaches and how, is each kind's own.
#include <memory>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

class VkCharacter;
class VkPlayer;

class VkHomingRocket : public Component {
 public:
  float _inactiveDuration = 1.5f;  // blinking, harmless
  float _blinkFreq = 0.12f;
  Ref<SpriteRenderer> _renderer;
  std::vector<std::shared_ptr<Sprite>> _rocketSprites;  // by colour index
  std::vector<Ref<Collider2D>> _colliders;
  Ref<ParticleSystem> _engineVfx;
  Ref<AudioSource> _engineSfx;
  Ref<AudioSource> _readySfx;
  Ref<SpriteRenderer> _shadow;
  Color _attackColor = Color::White();

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("InactiveDuration", &VkHomingRocket::_inactiveDuration, {0, 30});
    f.Field("BlinkFreq", &VkHomingRocket::_blinkFreq, {0.01, 5});
    f.Field("Renderer", &VkHomingRocket::_renderer);
    f.Field("RocketSprites", &VkHomingRocket::_rocketSprites);
    f.Field("Colliders", &VkHomingRocket::_colliders);
    f.Field("EngineVfx", &VkHomingRocket::_engineVfx);
    f.Field("EngineSfx", &VkHomingRocket::_engineSfx);
    f.Field("ReadySfx", &VkHomingRocket::_readySfx);
    f.Field("Shadow", &VkHomingRocket::_shadow);
    f.Field("AttackColor", &VkHomingRocket::_attackColor);
  }

  // Raised once per launch, when it bursts.
  Event<> OnExplode;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D* pCollider) override;

  // Chases the fighter and wears its colour.
  void SetTarget(VkPlayer* pPlayer);
  // Flies to a point of the scene; the colour stays.
  void SetTarget(GameObject* pTarget);
  void Explode();
  // The sprite, the steering and the colliders together.
  void EnableColliders(bool pEnable);

  VkPlayer* Target() const { return _playerTarget.Get(); }
  GameObject* TargetObject() const { return _target.Get(); }
  float CurrentSpeed() const { return _currentSpeed; }
  float RotationSpeed() const { return _rotationSpeed; }
  bool IsSteering() const { return _steering; }
  bool IsDangerous() const { return _collidersOn; }
  bool HasExploded() const { return _exploded; }

 protected:
  // Placed at pStartPosition and chasing pPlayer, it takes off after pDelay seconds.
  void Launch(float pDelay, Vec3 pStartPosition, VkPlayer* pPlayer);
  // What the rocket does once armed; it runs until the rocket bursts or is switched off.
  virtual Routine ArmedAsync() = 0;
  // The character that a contact of the armed rocket hurts, hurt; none when it reaches nobody.
  virtual VkCharacter* Hit(Collider2D* pCollider) = 0;
  // A target that should no longer be chased makes the rocket burst.
  virtual bool HasLost(const VkPlayer&) const { return false; }
  // Still, silent and harmless, without the burst event.
  virtual void SwitchOff();
  // Degrees from the rocket to where it steers.
  float AngleToTarget() const;

  MorvinEngine::Design::MnCoroutine _activation{this};
  MorvinEngine::Design::MnCoroutine _armed{this};
  float _currentSpeed = 0;
  float _rotationSpeed = 0;  // the turning rate in force

 private:
  Routine ActivateAsync(float pDelay);

  Ref<VkPlayer> _playerTarget;
  Ref<GameObject> _target;
  bool _steering = false;
  bool _collidersOn = false;
  // From the burst to the next launch: contacts of the same step hit nobody else.
  bool _exploded = true;
};
