#pragma once
// Base of every character: life, state, facing direction and walking speed. It walks by itself
// in its facing direction at each fixed step and takes every hit through Touch.
#include <string>
#include <vector>

#include "game/core/settings/VkEnums.h"
#include "platform/anim/Animator.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"

class VkPlayer;

class VkCharacter : public Component {
 public:
  float Speed = 1;
  int Life = 1;
  Ref<::Animator> Animator;
  std::vector<Ref<ParticleSystem>> Particles;  // turned with the facing direction
  Color AttackColor = Color::White();

  // (killer, victim) and (assailant, victim): raised on the assailant's events.
  Event<VkCharacter*, VkCharacter*> OnKill;
  Event<VkCharacter*, VkCharacter*> OnTouch;
  Event<> OnRevive;
  // (shooter, victim): one of this character's shots first touched a fighter.
  Event<VkCharacter*, VkCharacter*> OnTouchCharacter;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Speed", &VkCharacter::Speed, {0, 100});
    f.Field("Life", &VkCharacter::Life, {0, 100});
    f.Field("Animator", &VkCharacter::Animator);
    f.Field("Particles", &VkCharacter::Particles);
    f.Field("AttackColor", &VkCharacter::AttackColor);
  }

  int Direction() const { return _direction; }
  E_CharacterState State() const { return _state; }
  bool HasBeenTouched() const { return _hasBeenTouched; }
  E_DeathType DeathType() const { return _deathType; }
  int CurrentLife() const { return _currentLife; }
  void SetCurrentLife(int pLife) { _currentLife = pLife; }
  float SpeedFactor() const { return _speedFactor; }
  void SetSpeedFactor(float pFactor) { _speedFactor = pFactor; }
  // A dead character can no longer attack.
  bool CanTouch() const { return _state != E_CharacterState::Dead; }
  bool CanBeTouched() const { return !_hasBeenTouched && _state == E_CharacterState::Alive; }
  Rigidbody2D* Rigidbody() const { return _rigidbody2D.Get(); }
  // The same answer as a dynamic_cast to VkPlayer, without the type walk (asked on hot paths).
  virtual VkPlayer* AsPlayer() { return nullptr; }
  static VkPlayer* PlayerOf(VkCharacter* pCharacter) { return pCharacter ? pCharacter->AsPlayer() : nullptr; }

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

  // The damage entry point. Unforced hits are taken once per frame and only while Alive.
  virtual void Touch(VkCharacter* pAssailant, int pDamages, bool pForce, E_DeathType pDeathType,
                     const std::string& pData);
  // The reaction to a hit that did not kill.
  virtual void Touch(VkCharacter* pAssailant, int pDamages, E_DeathType pDeathType, const std::string& pData) = 0;
  virtual void Die(VkCharacter* pAssailant, E_DeathType pDeathType, const std::string& pData);
  // Does not switch the object back on.
  virtual void Revive();

  // 0 only stops walking; -1 and 1 also turn the look.
  void SetDirection(int pDirection);
  // The upward impulse of the jump with that index in a chain; past the end of the table the last
  // entry is used, and an empty table gives no impulse.
  void Jump(int pJumpCount);
  void Jump(float pForce, ForceMode2D pMode);

  void FireOnKill(VkCharacter* pTarget);
  void FireOnTouch(VkCharacter* pTarget);
  void FireOnTouchCharacter(VkCharacter* pVictim);
  // Ends the Touched phase.
  void Reactivate();

 protected:
  Ref<Rigidbody2D> _rigidbody2D;
  // What the per-frame calls read, last: next to the derived types' own per-frame fields.
  bool _hasBeenTouched = false;
  E_CharacterState _state = E_CharacterState::Alive;
  int _direction = 1;
  int _currentLife = 0;
  E_DeathType _deathType = E_DeathType::None;
  float _speedFactor = 1;

 public:
  float CurrentSpeed = 0;  // Speed at creation, the dash speed during a dash
};
