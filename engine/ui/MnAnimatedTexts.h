#pragma once
#include <optional>
#include <string>

#include "engine/design/MnCoroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Label.h"

namespace MorvinEngine::UI {

// What the animated labels share: the movement's timing, the label and the routine that moves it.
class MnAnimatedTextBase : public Component {
 public:
  float _growDuration = 1;
  float _waitDuration = 1;
  float _shrinkDuration = 1;
  float _delay = 0;
  bool _playOnAwake = false;
  bool _loop = false;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("GrowDuration", &MnAnimatedTextBase::_growDuration, {0, 60});
    f.Field("WaitDuration", &MnAnimatedTextBase::_waitDuration, {0, 60});
    f.Field("ShrinkDuration", &MnAnimatedTextBase::_shrinkDuration, {0, 60});
    f.Field("Delay", &MnAnimatedTextBase::_delay, {0, 60});
    f.Field("PlayOnAwake", &MnAnimatedTextBase::_playOnAwake);
    f.Field("Loop", &MnAnimatedTextBase::_loop);
  }

  Label* Text() const { return _text.Get(); }
  void UpdateText(const std::string& pText, bool pAnimate);
  virtual void Animate() = 0;

 protected:
  Ref<Label> _text;
  Design::MnCoroutine _animationCoroutine{this};
};

// The labels that grow by their scale, hold and shrink back, and may switch off at the end.
class MnScaledAnimatedTextBase : public MnAnimatedTextBase {
 public:
  float _maxScale = 1;
  bool _deactivateOnEnd = false;

  template <typename F> static void Describe(F& f) {
    MnAnimatedTextBase::Describe(f);
    f.Field("MaxScale", &MnScaledAnimatedTextBase::_maxScale, {0, 10});
    f.Field("DeactivateOnEnd", &MnScaledAnimatedTextBase::_deactivateOnEnd);
  }

  bool DeactivateOnEnd() const { return _deactivateOnEnd; }
  void SetDeactivateOnEnd(bool pValue) { _deactivateOnEnd = pValue; }
  void Stop();

 protected:
  Routine ScaleAsync(bool pUnscaled, bool pEndOfFrame);
  float _startSize = 1;
};

// A rich-text label on a canvas that grows, holds and shrinks back to draw attention to a change.
class MnScaledAnimatedTextMesh : public MnScaledAnimatedTextBase {
 public:
  bool _useDeltaTime = false;  // scaled time; unscaled when false

  template <typename F> static void Describe(F& f) {
    MnScaledAnimatedTextBase::Describe(f);
    f.Field("UseDeltaTime", &MnScaledAnimatedTextMesh::_useDeltaTime);
  }

  // Finds the label, reads the start size and makes the routine handle (once is enough).
  void Init();
  void UpdateTextMaxScale(const std::string& pText);
  void Animate() override;

  void Awake() override;

 private:
  bool _hasBennInit = false;
};

// The same movement on a plain label, always on unscaled time.
class MnScaledAnimatedText : public MnScaledAnimatedTextBase {
 public:
  template <typename F> static void Describe(F& f) { MnScaledAnimatedTextBase::Describe(f); }

  void Animate() override;

  void Awake() override;
};

// Animates a plain label's font size, in whole sizes, on unscaled time.
class MnAnimatedText : public MnAnimatedTextBase {
 public:
  int _maxSize = 100;

  template <typename F> static void Describe(F& f) {
    MnAnimatedTextBase::Describe(f);
    f.Field("MaxSize", &MnAnimatedText::_maxSize, {1, 1000});
  }

  void Animate() override;

  void Awake() override;

 private:
  Routine AnimateAsync();
  int _normalSize = 0;
};

}  // namespace MorvinEngine::UI
