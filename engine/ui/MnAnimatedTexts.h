#pragma once
#include <optional>
#include <string>

#include "engine/design/MnCoroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Label.h"

namespace MorvinEngine::UI {

// A rich-text label on a canvas that grows, holds and shrinks back to draw attention to a change.
class MnScaledAnimatedTextMesh : public Component {
 public:
  float _growDuration = 1;
  float _waitDuration = 1;
  float _shrinkDuration = 1;
  float _delay = 0;
  float _maxScale = 1;
  bool _playOnAwake = false;
  bool _loop = false;
  bool _deactivateOnEnd = false;
  bool _useDeltaTime = false;  // scaled time; unscaled when false

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("GrowDuration", &MnScaledAnimatedTextMesh::_growDuration);
    f.Field("WaitDuration", &MnScaledAnimatedTextMesh::_waitDuration);
    f.Field("ShrinkDuration", &MnScaledAnimatedTextMesh::_shrinkDuration);
    f.Field("Delay", &MnScaledAnimatedTextMesh::_delay);
    f.Field("MaxScale", &MnScaledAnimatedTextMesh::_maxScale);
    f.Field("PlayOnAwake", &MnScaledAnimatedTextMesh::_playOnAwake);
    f.Field("Loop", &MnScaledAnimatedTextMesh::_loop);
    f.Field("DeactivateOnEnd", &MnScaledAnimatedTextMesh::_deactivateOnEnd);
    f.Field("UseDeltaTime", &MnScaledAnimatedTextMesh::_useDeltaTime);
  }

  bool DeactivateOnEnd() const { return _deactivateOnEnd; }
  void SetDeactivateOnEnd(bool pValue) { _deactivateOnEnd = pValue; }
  Label* Text() const { return _text.Get(); }

  // Finds the label, reads the start size and makes the routine handle (once is enough).
  void Init();
  void UpdateText(const std::string& pText, bool pAnimate);
  void UpdateTextMaxScale(const std::string& pText);
  void Animate();
  void Stop();

  void Awake() override;

 private:
  Routine AnimateAsync();
  float _startSize = 1;
  bool _hasBennInit = false;
  Ref<Label> _text;
  std::optional<Design::MnCoroutine> _animationCoroutine;
};

// The same movement on a plain label, always on unscaled time.
class MnScaledAnimatedText : public Component {
 public:
  float _growDuration = 1;
  float _waitDuration = 1;
  float _shrinkDuration = 1;
  float _delay = 0;
  float _maxScale = 1;
  bool _playOnAwake = false;
  bool _loop = false;
  bool _deactivateOnEnd = false;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("GrowDuration", &MnScaledAnimatedText::_growDuration);
    f.Field("WaitDuration", &MnScaledAnimatedText::_waitDuration);
    f.Field("ShrinkDuration", &MnScaledAnimatedText::_shrinkDuration);
    f.Field("Delay", &MnScaledAnimatedText::_delay);
    f.Field("MaxScale", &MnScaledAnimatedText::_maxScale);
    f.Field("PlayOnAwake", &MnScaledAnimatedText::_playOnAwake);
    f.Field("Loop", &MnScaledAnimatedText::_loop);
    f.Field("DeactivateOnEnd", &MnScaledAnimatedText::_deactivateOnEnd);
  }

  bool DeactivateOnEnd() const { return _deactivateOnEnd; }
  void SetDeactivateOnEnd(bool pValue) { _deactivateOnEnd = pValue; }
  Label* Text() const { return _text.Get(); }

  void UpdateText(const std::string& pText, bool pAnimate);
  void Animate();
  void Stop();

  void Awake() override;

 private:
  Routine AnimateAsync();
  float _startSize = 1;
  Ref<Label> _text;
  std::optional<Design::MnCoroutine> _animationCoroutine;
};

// Animates a plain label's font size, in whole sizes, on unscaled time.
class MnAnimatedText : public Component {
 public:
  float _growDuration = 1;
  float _waitDuration = 1;
  float _shrinkDuration = 1;
  float _delay = 0;
  int _maxSize = 100;
  bool _playOnAwake = false;
  bool _loop = false;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("GrowDuration", &MnAnimatedText::_growDuration);
    f.Field("WaitDuration", &MnAnimatedText::_waitDuration);
    f.Field("ShrinkDuration", &MnAnimatedText::_shrinkDuration);
    f.Field("Delay", &MnAnimatedText::_delay);
    f.Field("MaxSize", &MnAnimatedText::_maxSize);
    f.Field("PlayOnAwake", &MnAnimatedText::_playOnAwake);
    f.Field("Loop", &MnAnimatedText::_loop);
  }

  void UpdateText(const std::string& pText, bool pAnimate);
  void Animate();

  void Awake() override;

 private:
  Routine AnimateAsync();
  int _normalSize = 0;
  Ref<Label> _text;
  std::optional<Design::MnCoroutine> _animationCoroutine;
};

}  // namespace MorvinEngine::UI
