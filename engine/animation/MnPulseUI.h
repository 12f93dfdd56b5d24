/*
 * Holds the settings that the pulse routine reads while it runs. A changed duration or size
 * therefore takes effect the next time the routine reads it, while the loop choice is fixed when
 * Play is called.
 */
#pragma once
#include <optional>

#include "engine/design/MnCoroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

namespace MorvinEngine::UI {

// Makes an element pulse: grow, hold, shrink and rest, a number of times, optionally in a loop.
class MnPulseUI : public Component {
 public:
  float _growDuration = 1;
  float _waitDuration = 1;
  float _shrinkDuration = 1;
  // Rest after each pulse, including the last of a cycle.
  float _intervalDuration = 1;
  // Extra wait between two cycles; unused when the run does not loop.
  float _delay = 1;
  int _nbPulse = 1;
  // An absolute scale, not a factor of the normal size.
  float _maxScale = 1;
  bool _playOnAwake = false;
  bool _loop = false;
  bool _unscaledDeltaTime = true;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("GrowDuration", &MnPulseUI::_growDuration, {0, 60});
    f.Field("WaitDuration", &MnPulseUI::_waitDuration, {0, 60});
    f.Field("ShrinkDuration", &MnPulseUI::_shrinkDuration, {0, 60});
    f.Field("IntervalDuration", &MnPulseUI::_intervalDuration, {0, 60});
    f.Field("Delay", &MnPulseUI::_delay, {0, 60});
    f.Field("NbPulse", &MnPulseUI::_nbPulse, {0, 1000});
    f.Field("MaxScale", &MnPulseUI::_maxScale, {0, 10});
    f.Field("PlayOnAwake", &MnPulseUI::_playOnAwake);
    f.Field("Loop", &MnPulseUI::_loop);
    f.Field("UnscaledDeltaTime", &MnPulseUI::_unscaledDeltaTime);
  }

  void Play();
  // Sets looping for this run only; _loop keeps its value.
  void Play(bool pLoopOverride);
  void Stop();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine PulseAsync(bool pLoop);
  void SetScale(float pScale);
  float Delta() const;

  float _normalSize = 1;
  Design::MnCoroutine _animationCoroutine{this};
};

}  // namespace MorvinEngine::UI
