/*
 * Turns pointer events into control state: tints, clicks, exclusive toggles, slider values and
 * scrolled content. Selectable keeps the hover and press state and fades the tint in Update, and
 * the button, toggle and slider ask its IsInteractable before acting on a pointer. Toggles and
 * their group call each other to keep the choice exclusive. The slider and the scroll view write
 * only anchors or AnchoredPosition and leave the transforms to RectTransform's layout. Their
 * setters raise a change event only when the resulting value or position differs.
 */
#include "platform/ui/Widgets.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"

VK_REGISTER_TYPE(Button);
VK_REGISTER_TYPE(Toggle);
VK_REGISTER_TYPE(ToggleGroup);
VK_REGISTER_TYPE(Slider);
VK_REGISTER_TYPE(ScrollView);

// ---------------------------------------------------------------- selectable

void Selectable::Awake() {
  RectTransform::Of(GetGameObject());
  if (!TargetGraphic) TargetGraphic = Ref<Graphic>(GetComponent<Graphic>());
  SnapTint();
}

bool Selectable::IsInteractable() const {
  return Interactable && IsActiveAndEnabled() && _groups.Of(GetGameObject()).interactable;
}

Graphic* Selectable::Target() const { return TargetGraphic.Get(); }

Color Selectable::StateColor() const {
  // The order is the precedence: a control disabled while held down shows DisabledColor, and a
  // press hides the hover.
  if (!IsInteractable()) return DisabledColor;
  if (_pressed) return PressedColor;
  if (_hovered) return HighlightedColor;
  return NormalColor;
}

void Selectable::SnapTint() {
  // Making both ends equal ends a running fade, and the next Update sees no change to start one.
  _from = _to = StateColor();
  _fade = 1;
  if (Graphic* g = Target(); g && Transition == SelectionTransition::ColorTint) g->SetTint(_to);
}

void Selectable::Update() {
  Graphic* g = Target();
  if (!g || Transition != SelectionTransition::ColorTint) return;
  Color want = StateColor();
  if (!(want == _to)) {
    // Starts from the tint now shown, not from the old goal, so a state that flips in mid-fade
    // causes no jump. With FadeDuration 0.1 and frames of 0.02 s, _fade grows by 0.2 a frame; a
    // duration of zero goes straight to the goal.
    _from = g->Tint();
    _to = want;
    _fade = FadeDuration > 0 ? 0 : 1;
  }
  if (_fade < 1) _fade = std::min(1.0f, _fade + Time::UnscaledDeltaTime() / FadeDuration);
  // Written only when it differs, to the bit: a settled control leaves its graphic untouched.
  Color tint = Color::Lerp(_from, _to, _fade);
  using Bits = std::array<uint32_t, 4>;
  if (std::bit_cast<Bits>(tint) != std::bit_cast<Bits>(g->Tint())) g->SetTint(tint);
}

void Selectable::OnDisable() {
  // Forgets held pointers, so the control does not come back pressed when enabled again.
  _pressed = _hovered = false;
  _pressCount = 0;
  SnapTint();
}

void Selectable::OnPointerEnter(PointerEventData&) { _hovered = true; }
void Selectable::OnPointerExit(PointerEventData&) { _hovered = false; }
void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  // Counts presses, since several pointers may hold the control: with two down, lifting one leaves
  // it pressed.
  ++_pressCount;
  _pressed = true;
}
void Selectable::OnPointerUp(PointerEventData&) {
  // The release of a press that was ignored, or forgotten by OnDisable, must not take the count
  // below zero.
  _pressCount = std::max(0, _pressCount - 1);
  _pressed = _pressCount > 0;
}

// ---------------------------------------------------------------- button

void Button::Press() {
  if (IsInteractable()) OnClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

// ---------------------------------------------------------------- toggles

bool ToggleGroup::AnyTogglesOn() const {
  for (auto& t : _toggles)
    if (t && t->IsOn()) return true;
  return false;
}

void ToggleGroup::SetAllTogglesOff() {
  bool allow = AllowSwitchOff;
  // Without this, Toggle::Apply would refuse to turn off the last toggle that is on. The group's
  // own setting is put back after the loop.
  AllowSwitchOff = true;
  for (auto& t : _toggles)
    if (t) t->SetIsOn(false);
  AllowSwitchOff = allow;
}

void ToggleGroup::NotifyToggleOn(Toggle* on) {
  // The others go off through SetIsOn, so they raise their events even when this one was turned on
  // without notifying.
  for (auto& t : _toggles)
    if (t && t.Get() != on && t->IsOn()) t->SetIsOn(false);
}

bool ToggleGroup::Has(const Toggle* t) const {
  for (auto& e : _toggles)
    if (e.Get() == t) return true;
  return false;
}

void ToggleGroup::Add(Toggle* t) {
  for (auto& e : _toggles)
    if (e.Get() == t) return;
  _toggles.push_back(Ref<Toggle>(t));
}

void ToggleGroup::Remove(Toggle* t) {
  // Also sweeps out references whose toggle is gone.
  std::erase_if(_toggles, [t](const Ref<Toggle>& e) { return !e || e.Get() == t; });
}

void Toggle::Start() {
  if (ToggleGroup* g = Group.Get()) {
    // Joins before notifying: the last other toggle that is on may go off only if AnyTogglesOn
    // finds this one in the group.
    g->Add(this);
    if (_isOn) g->NotifyToggleOn(this);
  }
  if (::Graphic* g = Graphic.Get()) g->SetEnabled(_isOn);
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = Group.Get()) g->Remove(this);
}

void Toggle::SetIsOn(bool on) { Apply(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Apply(on, false); }

void Toggle::Apply(bool on, bool notify) {
  if (on == _isOn) return;
  ToggleGroup* group = Group.Get();
  // Only a member is held on; before Start has added it, a toggle can be turned off freely.
  if (!on && group && !group->AllowSwitchOff && group->Has(this)) {
    // Off for a moment, so that AnyTogglesOn answers for the other toggles alone. Nothing is
    // raised meanwhile, and the call has no effect if no other is on.
    _isOn = false;
    bool otherOn = group->AnyTogglesOn();
    _isOn = true;
    if (!otherOn) return;
  }
  // Set before the group is told, because the others check for a toggle that is on before they go
  // off. The event comes last, when the group has settled.
  _isOn = on;
  if (::Graphic* g = Graphic.Get()) g->SetEnabled(on);
  if (on && group) group->NotifyToggleOn(this);
  if (notify) OnValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) SetIsOn(!_isOn);
}

// ---------------------------------------------------------------- slider

float Slider::Value() const {
  // The limits may be given in either order, and may have changed since _value was stored, so the
  // clamp is repeated on reading.
  float lo = std::min(MinValue, MaxValue), hi = std::max(MinValue, MaxValue);
  float v = Mathf::Clamp(_value, lo, hi);
  return WholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::NormalizedValue() const {
  // Equal limits leave no span to divide by.
  return MaxValue == MinValue ? 0 : Mathf::InverseLerp(MinValue, MaxValue, Value());
}
void Slider::SetNormalizedValue(float n) { SetValue(Mathf::Lerp(MinValue, MaxValue, n)); }

void Slider::Set(float v, bool notify) {
  float lo = std::min(MinValue, MaxValue), hi = std::max(MinValue, MaxValue);
  v = Mathf::Clamp(v, lo, hi);
  if (WholeNumbers) v = std::round(v);
  // The visuals are refreshed even for an unchanged value, as the limits or Direction may differ
  // since the last call.
  if (v == _value) {
    UpdateVisuals();
    return;
  }
  _value = v;
  UpdateVisuals();
  if (notify) OnValueChanged.Invoke(v);
}

// Brings the initial value within the limits and places the fill and handle, without an event.
void Slider::Start() { Set(_value, false); }

void Slider::UpdateVisuals() {
  float n = NormalizedValue();
  bool vertical = Direction == SliderDirection::BottomToTop || Direction == SliderDirection::TopToBottom;
  bool reversed = Direction == SliderDirection::RightToLeft || Direction == SliderDirection::TopToBottom;
  int axis = vertical ? 1 : 0;
  auto set = [axis](Vec2& v, float f) { (axis == 0 ? v.x : v.y) = f; };
  // Only the anchors along the slider's axis are written. A value of 3 in 0 to 10 gives n = 0.3:
  // the fill spans 0 to 0.3, or 0.7 to 1 when reversed, with the handle at 0.3 or 0.7.
  if (RectTransform* fill = FillRect.Get()) {
    set(fill->AnchorMin, reversed ? 1 - n : 0);
    set(fill->AnchorMax, reversed ? 1 : n);
  }
  if (RectTransform* handle = HandleRect.Get()) {
    set(handle->AnchorMin, reversed ? 1 - n : n);
    set(handle->AnchorMax, reversed ? 1 - n : n);
  }
}

void Slider::FromPointer(Vec2 p) {
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return;
  Rect r = rt->WorldRect();
  bool vertical = Direction == SliderDirection::BottomToTop || Direction == SliderDirection::TopToBottom;
  bool reversed = Direction == SliderDirection::RightToLeft || Direction == SliderDirection::TopToBottom;
  // A rectangle starting at 100 and 200 wide, pressed at 150, gives 0.25; right to left that
  // becomes 0.75. An empty rectangle gives 0 instead of dividing by zero.
  float t = vertical ? (r.height > 0 ? (p.y - r.y) / r.height : 0) : (r.width > 0 ? (p.x - r.x) / r.width : 0);
  t = Mathf::Clamp01(t);
  SetNormalizedValue(reversed ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) FromPointer(e.Position);
}
// OnDrag uses the pointer's absolute position, so no starting point is kept.
void Slider::OnBeginDrag(PointerEventData&) {}
void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) FromPointer(e.Position);
}

// ---------------------------------------------------------------- scroll view

RectTransform* ScrollView::ViewRect() const {
  if (RectTransform* v = Viewport.Get()) return v;
  return GetComponent<RectTransform>();
}

namespace {
// Screen pixels per unit of AnchoredPosition, which is measured in the parent's space: 30 pixels
// under a scale of 2 are 15 units. A scale near zero counts as 1 to keep the division finite.
float ParentScale(RectTransform* rt, int axis) {
  GameObject* p = rt->GetGameObject()->Parent();
  if (!p) return 1;
  Vec2 s = p->GetTransform().LossyScale();
  float k = std::fabs(axis == 0 ? s.x : s.y);
  return k > 1e-6f ? k : 1;
}
}  // namespace

void ScrollView::MoveContent(Vec2 delta) {
  RectTransform* c = Content.Get();
  if (!c) return;
  if (!Horizontal) delta.x = 0;
  if (!Vertical) delta.y = 0;
  // Takes in a move made directly on the transform; otherwise the next layout would overwrite the
  // change below with it.
  c->Layout();
  c->AnchoredPosition.x += delta.x / ParentScale(c, 0);
  c->AnchoredPosition.y += delta.y / ParentScale(c, 1);
  Clamp();
}

void ScrollView::Clamp() {
  RectTransform* c = Content.Get();
  RectTransform* v = ViewRect();
  if (!c || !v) return;
  Rect C = c->WorldRect(), V = v->WorldRect();
  float dx = 0, dy = 0;
  // Content that fits is pinned to the left, and to the top below. Larger content may leave no
  // gap: with a view from 0 to 300 and content from -250 to 250, dx is 50.
  if (C.width <= V.width || C.x > V.x) dx = V.x - C.x;
  else if (C.x + C.width < V.x + V.width) dx = V.x + V.width - (C.x + C.width);
  if (C.height <= V.height || C.y + C.height < V.y + V.height) dy = V.y + V.height - (C.y + C.height);
  else if (C.y > V.y) dy = V.y - C.y;
  // Hitting an edge ends the inertia along that axis only.
  if (dx != 0) _velocity.x = 0;
  if (dy != 0) _velocity.y = 0;
  c->AnchoredPosition.x += dx / ParentScale(c, 0);
  c->AnchoredPosition.y += dy / ParentScale(c, 1);
  c->Layout();
}

Vec2 ScrollView::NormalizedPosition() const {
  RectTransform* c = Content.Get();
  RectTransform* v = ViewRect();
  if (!c || !v) return {};
  Rect C = c->WorldRect(), V = v->WorldRect();
  // Content 500 wide at -50 in a view 300 wide at 0 gives 50 / 200 = 0.25. Content that fits
  // reports left and top, where Clamp pins it.
  float x = C.width > V.width ? (V.x - C.x) / (C.width - V.width) : 0;
  float y = C.height > V.height ? (V.y - C.y) / (C.height - V.height) : 1;
  return {Mathf::Clamp01(x), Mathf::Clamp01(y)};
}

void ScrollView::SetNormalizedPosition(Vec2 p) {
  RectTransform* c = Content.Get();
  RectTransform* v = ViewRect();
  if (!c || !v) return;
  Rect C = c->WorldRect(), V = v->WorldRect();
  // The inverse of NormalizedPosition. Horizontal and Vertical are not consulted, so code can
  // scroll an axis that dragging cannot.
  Vec2 want{V.x - Mathf::Clamp01(p.x) * std::max(0.0f, C.width - V.width),
            V.y - Mathf::Clamp01(p.y) * std::max(0.0f, C.height - V.height)};
  Vec2 before = NormalizedPosition();
  c->AnchoredPosition.x += (want.x - C.x) / ParentScale(c, 0);
  c->AnchoredPosition.y += (want.y - C.y) / ParentScale(c, 1);
  Clamp();
  if (!(NormalizedPosition() == before)) OnValueChanged.Invoke(NormalizedPosition());
}

void ScrollView::OnBeginDrag(PointerEventData& e) {
  _dragging = true;
  // Catching the content stops its glide.
  _velocity = {};
  _lastPosition = e.PressPosition;  // the finger's travel below the drag threshold scrolls too
}

void ScrollView::OnDrag(PointerEventData& e) {
  Vec2 before = NormalizedPosition();
  Vec2 delta = e.Position - _lastPosition;
  _lastPosition = e.Position;
  MoveContent(delta);
  float dt = Time::UnscaledDeltaTime();
  // Averages each new speed with the last to smooth out jitter: from rest, 10 pixels in 0.02 s is
  // 500 a second, stored as 250, then 375 if the speed holds.
  if (dt > 0) _velocity = Vec2::Lerp(_velocity, delta / dt, 0.5f);
  // A locked axis must hold no speed, or it would keep LateUpdate from coming to rest.
  if (!Horizontal) _velocity.x = 0;
  if (!Vertical) _velocity.y = 0;
  if (!(NormalizedPosition() == before)) OnValueChanged.Invoke(NormalizedPosition());
}

void ScrollView::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollView::LateUpdate() {
  if (_dragging) return;
  if (!Inertia) {
    _velocity = {};
    return;
  }
  // Below one pixel per second the glide ends, since the decay alone approaches zero without a
  // clear stop.
  if (_velocity.SqrLength() < 1) {
    _velocity = {};
    return;
  }
  float dt = Time::UnscaledDeltaTime();
  // The power makes the slowdown independent of the frame rate: at 0.135, two steps of half a
  // second each keep about 0.367, together 0.135.
  _velocity *= std::pow(Mathf::Clamp01(DecelerationRate), dt);
  Vec2 before = NormalizedPosition();
  MoveContent(_velocity * dt);
  if (!(NormalizedPosition() == before)) OnValueChanged.Invoke(NormalizedPosition());
}
