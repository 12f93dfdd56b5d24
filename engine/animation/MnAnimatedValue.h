#pragma once
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

namespace MorvinEngine::Animation {

// Tweens a value its owner reads and writes through a bound getter and setter.
template <typename T> class MnAnimatedValue : public Component {
 public:
  float Speed = 0;  // value units per second, for the form without a duration

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Speed", &MnAnimatedValue::Speed, {0, 10000});
  }

  const std::function<T()>& GetValue() const { return _getValue; }
  void SetGetValue(std::function<T()> pGetter) { _getValue = std::move(pGetter); }
  const std::function<void(T)>& SetValue() const { return _setValue; }
  void SetSetValue(std::function<void(T)> pSetter) { _setValue = std::move(pSetter); }

  virtual float GetDuration(T pFrom, T pTo) = 0;
  // pTime is the time still remaining.
  virtual T Lerp(T pFrom, T pTo, float pTime, float pDuration) = 0;

  // A tween in progress ends where it is, without its callback. A duration of 0 sets the
  // target and calls back before this returns.
  void Animate(T pTo, float pDuration, bool pUnscaledDeltaTime, std::function<void()> pCallBack) {
    _unscaledDeltaTime = pUnscaledDeltaTime;
    StopAllRoutines();
    if (!_getValue || !_setValue) return;
    StartRoutine(UpdateAsync(pTo, pDuration, std::move(pCallBack)));
  }
  float Animate(T pTo, bool pUnscaledDeltaTime, std::function<void()> pCallBack) {
    float duration = _getValue ? GetDuration(_getValue(), pTo) : 0.0f;
    Animate(pTo, duration, pUnscaledDeltaTime, std::move(pCallBack));
    return duration;
  }

 protected:
  std::function<T()> _getValue;
  std::function<void(T)> _setValue;
  bool _unscaledDeltaTime = false;

 private:
  Routine UpdateAsync(T pTo, float pDuration, std::function<void()> pCallBack) {
    T from = _getValue();
    float remaining = pDuration;
    while (remaining > 0) {
      _setValue(Lerp(from, pTo, remaining, pDuration));
      remaining -= _unscaledDeltaTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
      co_await NextFrame();
    }
    _setValue(pTo);
    if (pCallBack) pCallBack();
  }
};

}  // namespace MorvinEngine::Animation
