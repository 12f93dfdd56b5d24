#pragma once
// Each player's input router: every move of a person, a bot or a tutorial reaches the
// controllers through it. Forced requests skip the gate and the authority.
#include "platform/core/Object.h"

class VkMoveController;
class VkManualShooterController;
class VkPlayerInput;
class VkIShooterController;

// Takes the unforced moves in place of the controllers (the tutorials).
class VkIInputAuthority {
 public:
  virtual ~VkIInputAuthority() = default;
  virtual void Up() = 0;
  virtual void Left() = 0;
  virtual void Right() = 0;
  virtual void Down() = 0;
  virtual void Shoot() = 0;
  virtual void BeginHoldUp() = 0;
  virtual void EndHoldUp() = 0;
};

class VkPlayerInputManager {
 public:
  bool Enabled() const { return _enabled; }
  void SetEnabled(bool pEnabled) { _enabled = pEnabled; }
  VkMoveController* MoveController() const { return _moveController.Get(); }
  void SetMoveController(VkMoveController* pController);
  VkManualShooterController* ShooterController() const { return _shooterController.Get(); }
  void SetShooterController(VkManualShooterController* pController);
  // The attack of a weapon that is not a gun (hammer, mines); a gun controller comes first.
  // It must be an Object; it reads as none once destroyed.
  VkIShooterController* AttackController() const { return _attackController.Get(); }
  void SetAttackController(VkIShooterController* pController);
  // The authority must be an Object (a component or an asset); it reads as none once destroyed.
  VkIInputAuthority* InputAuthority() const { return _inputAuthority.Get(); }
  void SetInputAuthority(VkIInputAuthority* pAuthority);
  VkPlayerInput* PlayerInput() const { return _playerInput.Get(); }
  void SetPlayerInput(VkPlayerInput* pInput);

  void Up(bool pForce = false);
  void Down(bool pForce = false);
  void Left(bool pForce = false);
  void Right(bool pForce = false);
  // The gun controller's shot, else the other weapon's attack; nothing without either.
  void Shoot(bool pForce = false);

 private:
  // The authority that takes an unforced request in place of the controllers.
  VkIInputAuthority* Authority(bool pForce) const { return pForce ? nullptr : _inputAuthority.Get(); }

  bool _enabled = false;
  Ref<VkMoveController> _moveController;
  Ref<VkManualShooterController> _shooterController;
  Ref<VkIShooterController> _attackController;
  Ref<VkIInputAuthority> _inputAuthority;
  Ref<VkPlayerInput> _playerInput;
};
