#pragma once
// Speeds a running game up step by step: each step raises the time scale up to a maximum, the
// song's pitch with it, and sounds an alarm that flashes an alert panel and tints the screen.
#include <functional>
#include <optional>

#include "engine/design/MnCoroutine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

class VkColorFilter;

class VkTimeAttackGameMode : public Component {
 public:
  float BonusTimeScale = 0.1f;
  float TimeScaleMax = 1;
  float PitchMax = 1;
  int NbBlinks = 1;
  float BlinkDuration = 1;
  float Interval = 1;
  Ref<GameObject> AlertPanel;  // its parent object shows only during an alarm
  Vec3 ScaleMin{1, 1, 1};
  Vec3 ScaleMax{1, 1, 1};
  Color AlertColor{1, 1, 1, 1};
  Ref<AudioSource> AlarmSoundFx;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("BonusTimeScale", &VkTimeAttackGameMode::BonusTimeScale, {0, 10});
    f.Field("TimeScaleMax", &VkTimeAttackGameMode::TimeScaleMax, {0, 10});
    f.Field("PitchMax", &VkTimeAttackGameMode::PitchMax, {0.1, 4});
    f.Field("NbBlinks", &VkTimeAttackGameMode::NbBlinks, {0, 100});
    f.Field("BlinkDuration", &VkTimeAttackGameMode::BlinkDuration, {0, 60});
    f.Field("Interval", &VkTimeAttackGameMode::Interval, {0, 60});
    f.Field("AlertPanel", &VkTimeAttackGameMode::AlertPanel);
    f.Field("ScaleMin", &VkTimeAttackGameMode::ScaleMin);
    f.Field("ScaleMax", &VkTimeAttackGameMode::ScaleMax);
    f.Field("AlertColor", &VkTimeAttackGameMode::AlertColor);
    f.Field("AlarmSoundFx", &VkTimeAttackGameMode::AlarmSoundFx);
  }

  void StartGameMode();
  // pCallback (may be empty) runs when the alarm is over, or at once at the maximum.
  void SpeedUp(std::function<void()> pCallback);
  void StopGameMode();

  bool ReachedMax() const { return _reachedMax; }
  bool CanAlarm() const { return _canAlarm; }

  void Awake() override;
  void OnDestroy() override;

 private:
  Routine AlarmAsync(std::function<void()> pCallback);
  void ShowAlert(bool pValue);
  // One half of a blink at pT in [0, 1]: toward the alert colour and the large scale, or back.
  void Step(bool pToAlert, float pT);

  bool _canAlarm = false;
  bool _reachedMax = false;
  Ref<VkColorFilter> _alertPostFx;
  bool _canEnablePostFx = false;
  MorvinEngine::Design::MnCoroutine _speedUpCoroutine{this};
};
