#pragma once
// The homing rocket of the rocket level mode: once armed it counts down whole seconds on its
// label and bursts by itself at zero; it hits any character it touches, in its target's name.
// When the mode stops it flies off to a leave point and switches itself off.
#include "game/versus/modes/VkHomingRocket.h"
#include "platform/ui/Label.h"

class VkRocket : public VkHomingRocket {
 public:
  Ref<WorldLabel> _counterLabel;
  Ref<AudioSource> _countdownSfx;  // the tick
  float _deactivationDelay = 1;    // flying off before it switches off
  float _leaveSpeed = 6;
  float _normalSpeed = 3;

  template <typename F> static void Describe(F& f) {
    VkHomingRocket::Describe(f);
    f.Field("CounterLabel", &VkRocket::_counterLabel);
    f.Field("CountdownSfx", &VkRocket::_countdownSfx);
    f.Field("DeactivationDelay", &VkRocket::_deactivationDelay, {0, 30});
    f.Field("LeaveSpeed", &VkRocket::_leaveSpeed, {0, 100});
    f.Field("NormalSpeed", &VkRocket::_normalSpeed, {0, 100});
    f.Field("RotationSpeed", &VkRocket::_rotationSpeed, {0, 100});
  }

  void Awake() override;
  void Update() override;

  void LoadData(int pDuration) { _duration = pDuration; }
  // Placed at pStartPosition and aimed at pPlayer, it takes off after pDelay seconds.
  void Begin(float pDelay, Vec3 pStartPosition, VkPlayer* pPlayer);
  // Flies off towards its target at the leave speed, then switches off without bursting.
  void Deactivate();
  void UpdateCountdownDisplay(int pValue);

  float Speed() const { return _currentSpeed; }
  int Duration() const { return _duration; }
  float TimeLeft() const { return _timeLeft; }
  void SetTimeLeft(float pValue) { _timeLeft = pValue; }

 protected:
  Routine ArmedAsync() override;
  VkCharacter* Hit(Collider2D* pCollider) override;
  void SwitchOff() override;

 private:
  Routine LeaveAsync();

  int _duration = 3;
  float _timeLeft = 0;
  Ref<GameObject> _countdownParent;  // where the tick sounds, however the rocket turns
};
