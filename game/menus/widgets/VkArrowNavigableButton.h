#pragma once
// A value row between a left and a right arrow. The row is selected by the first finger; a tap on an
// arrow of a row that is already selected replays the choose sound, at most once per 8 frames.
#include <climits>
#include <functional>

#include "platform/anim/Animator.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widgets.h"

class VkArrowNavigableButton : public Component, public IPointerEnterHandler, public IPointerExitHandler {
 public:
  static inline const int BOOL_IS_SLECTED = Animator::StringToHash("IS_SELECTED");
  static constexpr int SOUND_FRAMES = 8;

  Event<> OnClick;
  Event<VkArrowNavigableButton*> OnSelect;
  Event<VkArrowNavigableButton*> OnUnselect;

  Ref<Button> _leftArrow;
  Ref<Button> _rightArrow;
  Ref<Label> _valueLabel;
  Ref<Animator> _animator;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("LeftArrow", &VkArrowNavigableButton::_leftArrow);
    f.Field("RightArrow", &VkArrowNavigableButton::_rightArrow);
    f.Field("ValueLabel", &VkArrowNavigableButton::_valueLabel);
    f.Field("Animator", &VkArrowNavigableButton::_animator);
  }

  Button* LeftArrow() const { return _leftArrow.Get(); }
  Button* RightArrow() const { return _rightArrow.Get(); }
  bool IsSelected() const { return _isSelected; }

  void Refresh(const std::string& pText);
  // Each arrow first runs the sound step, then its handler.
  void Subscribe(std::function<void()> pPrevious, std::function<void()> pNext);

  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData&) override {}
  void Awake() override;
  virtual void Select(bool pPlaySound);
  virtual void Unselect();
  virtual void Press();
  void Disable();

 private:
  void SoundStep() { Select(_isSelected); }
  bool _isAnimated = false;
  bool _isSelected = false;
  int64_t _selectedFrame = INT_MIN;
};
