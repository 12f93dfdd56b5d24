#pragma once
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

enum class SelectionTransition { None, ColorTint };
VK_ENUM_NAMES(SelectionTransition, {"None", SelectionTransition::None}, {"ColorTint", SelectionTransition::ColorTint})

// Base of the controls: interactable flag (combined with canvas groups) and colour tint of its
// target graphic (this object's graphic when none is set) by state, faded on unscaled time.
class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
 public:
  bool Interactable = true;
  SelectionTransition Transition = SelectionTransition::ColorTint;
  Ref<Graphic> TargetGraphic;
  Color NormalColor = Color::White();
  Color HighlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color PressedColor{0.78f, 0.78f, 0.78f, 1};
  Color DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float FadeDuration = 0.1f;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Interactable", &Selectable::Interactable);
    f.Field("Transition", &Selectable::Transition);
    f.Field("TargetGraphic", &Selectable::TargetGraphic);
    f.Field("NormalColor", &Selectable::NormalColor);
    f.Field("HighlightedColor", &Selectable::HighlightedColor);
    f.Field("PressedColor", &Selectable::PressedColor);
    f.Field("DisabledColor", &Selectable::DisabledColor);
    f.Field("FadeDuration", &Selectable::FadeDuration, {0, 60});
  }

  // Interactable, enabled, active, and allowed by the canvas groups above.
  bool IsInteractable() const;
  bool IsPressed() const { return _pressed; }
  bool IsHighlighted() const { return _hovered; }

  void Awake() override;
  void OnDisable() override;
  void Update() override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

 protected:
  Graphic* Target() const;
  Color StateColor() const;
  void SnapTint();

 private:
  Color _from = Color::White(), _to = Color::White();
  float _fade = 1;
  int _pressCount = 0;
  bool _pressed = false, _hovered = false;
  mutable CanvasGroup::Lookup _groups;  // last: only its start is read each frame
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> OnClick;
  // Clicks as a finger would, when interactable.
  void Press();
  void OnPointerClick(PointerEventData& e) override;
};

class Toggle;

// At most one toggle of the group is on (none only with AllowSwitchOff).
class ToggleGroup : public Component {
 public:
  bool AllowSwitchOff = false;
  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("AllowSwitchOff", &ToggleGroup::AllowSwitchOff);
  }
  bool AnyTogglesOn() const;
  void SetAllTogglesOff();
  void NotifyToggleOn(Toggle* toggle);
  void Add(Toggle* toggle);
  void Remove(Toggle* toggle);
  bool Has(const Toggle* toggle) const;

 private:
  std::vector<Ref<Toggle>> _toggles;
};

// An on/off control; its Graphic (a check mark) shows while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Ref<::Graphic> Graphic;
  Ref<ToggleGroup> Group;
  Event<bool> OnValueChanged;

  template <typename F> static void Describe(F& f) {
    Selectable::Describe(f);
    f.Field("IsOn", &Toggle::_isOn);
    f.Field("Graphic", &Toggle::Graphic);
    f.Field("Group", &Toggle::Group);
  }

  bool IsOn() const { return _isOn; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void Start() override;
  void OnDestroy() override;
  void OnPointerClick(PointerEventData& e) override;

 private:
  void Apply(bool on, bool notify);
  bool _isOn = true;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
VK_ENUM_NAMES(SliderDirection, {"LeftToRight", SliderDirection::LeftToRight},
              {"RightToLeft", SliderDirection::RightToLeft}, {"BottomToTop", SliderDirection::BottomToTop},
              {"TopToBottom", SliderDirection::TopToBottom})

// A value between MinValue and MaxValue set by pressing or dragging along its rectangle;
// it stretches FillRect and moves HandleRect's anchors.
class Slider : public Selectable, public IBeginDragHandler, public IDragHandler {
 public:
  float MinValue = 0;
  float MaxValue = 1;
  bool WholeNumbers = false;
  SliderDirection Direction = SliderDirection::LeftToRight;
  Ref<RectTransform> FillRect;
  Ref<RectTransform> HandleRect;
  Event<float> OnValueChanged;

  template <typename F> static void Describe(F& f) {
    Selectable::Describe(f);
    f.Field("MinValue", &Slider::MinValue);
    f.Field("MaxValue", &Slider::MaxValue);
    f.Field("WholeNumbers", &Slider::WholeNumbers);
    f.Field("Value", &Slider::_value);
    f.Field("Direction", &Slider::Direction);
    f.Field("FillRect", &Slider::FillRect);
    f.Field("HandleRect", &Slider::HandleRect);
  }

  float Value() const;
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float NormalizedValue() const;
  void SetNormalizedValue(float v);

  void Start() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void FromPointer(Vec2 screen);
  float _value = 0;
};

// Scrolls its Content inside its Viewport (its own rectangle when none) by dragging, with inertia.
// The normalised position is (0, 0) at the bottom-left of the content, (1, 1) at its top-right.
class ScrollView : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  Ref<RectTransform> Content;
  Ref<RectTransform> Viewport;
  bool Horizontal = true;
  bool Vertical = true;
  bool Inertia = true;
  float DecelerationRate = 0.135f;  // velocity kept after one second
  Event<Vec2> OnValueChanged;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Content", &ScrollView::Content);
    f.Field("Viewport", &ScrollView::Viewport);
    f.Field("Horizontal", &ScrollView::Horizontal);
    f.Field("Vertical", &ScrollView::Vertical);
    f.Field("Inertia", &ScrollView::Inertia);
    f.Field("DecelerationRate", &ScrollView::DecelerationRate, {0, 1});
  }

  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition({v, NormalizedPosition().y}); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({NormalizedPosition().x, v}); }
  Vec2 Velocity() const { return _velocity; }
  void StopMovement() { _velocity = {}; }

  void LateUpdate() override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

 private:
  RectTransform* ViewRect() const;
  void MoveContent(Vec2 delta);
  void Clamp();
  Vec2 _velocity{};
  Vec2 _lastPosition{};
  bool _dragging = false;
};
