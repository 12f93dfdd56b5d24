/*
 * Slides the menu camera from one panel to the next and hands the focus over with it. The four
 * directions share one routine: the old panel loses its focus and the new one is shown before the
 * slide, then the old one is hidden and the new one gains focus. LateUpdate shifts the placed
 * canvases against the camera, so they appear to slide past.
 */
#include "game/menus/VkMenuCamera.h"

#include <algorithm>

#include "game/core/flow/VkGameManager.h"
#include "game/menus/VkTopMenu.h"
#include "game/menus/VkMenuPanel.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"

namespace {
Ref<Component> PanelRef(VkIPanel* pPanel) { return Ref<Component>(dynamic_cast<Component*>(pPanel)); }
void SetTopInteractable(bool pValue) {
  if (VkTopMenu* top = MenuTopBar()) top->SetInteractable(pValue);
}
}  // namespace

// Null without a camera object; a move then still lasts its full time and hands the focus on.
Transform* VkMenuCamera::CameraTransform() const {
  GameObject* g = _cameraTransform.Get();
  return g ? &g->GetTransform() : nullptr;
}

void VkMenuCamera::Left(VkIPanel* pFrom, VkIPanel* pTo) { Move(pFrom, pTo, {-_horizontalDistance, 0, 0}); }
void VkMenuCamera::Right(VkIPanel* pFrom, VkIPanel* pTo) { Move(pFrom, pTo, {_horizontalDistance, 0, 0}); }
void VkMenuCamera::Up(VkIPanel* pFrom, VkIPanel* pTo) { Move(pFrom, pTo, {0, _verticalDistance, 0}); }
void VkMenuCamera::Down(VkIPanel* pFrom, VkIPanel* pTo) { Move(pFrom, pTo, {0, -_verticalDistance, 0}); }

void VkMenuCamera::Move(VkIPanel* pFrom, VkIPanel* pTo, Vec3 pTranslation) {
  StartRoutine(MoveAsync(PanelRef(pFrom), PanelRef(pTo), pTranslation));
}

float VkMenuCamera::Curve(float pTime) const {
  return _movingCurve.Keys.empty() ? pTime : _movingCurve.Evaluate(pTime);
}

// Panels travel as Refs and, like the transform, are looked up again after the waits, so no raw
// pointer is relied on across frames.
Routine VkMenuCamera::MoveAsync(Ref<Component> pFrom, Ref<Component> pTo, Vec3 pTranslation) {
  ++_moving;
  if (AudioSource* s = _sfx.Get()) {
    s->SetPitch(Random::Range(0.9f, 1.1f));
    s->Play();
  }
  SetTopInteractable(false);
  if (VkIPanel* from = MenuPanelOf(pFrom)) from->LoseFocus();
  if (VkIPanel* to = MenuPanelOf(pTo)) to->ShowPanel();

  Transform* t = CameraTransform();
  Vec3 start = t ? t->LocalPosition() : Vec3{};
  Vec3 target = start + pTranslation;
  float remaining = _moveDuration;
  while (remaining > 0) {
    // With a duration of 1 and 0.25 left, the curve is read at 0.75. The clamp cuts any overshoot,
    // and a duration of 0 skips the loop and so the division.
    float k = std::clamp(Curve(1 - remaining / _moveDuration), 0.0f, 1.0f);
    if ((t = CameraTransform())) t->SetLocalPosition(start + (target - start) * k);
    remaining -= Time::DeltaTime();
    co_await NextFrame();
  }
  // The last step of the loop stops short of the end, so the exact target is set here.
  if ((t = CameraTransform())) t->SetLocalPosition(target);
  if (VkIPanel* from = MenuPanelOf(pFrom)) from->HidePanel();
  if (VkIPanel* to = MenuPanelOf(pTo)) to->GainFocus();
  SetTopInteractable(true);
  --_moving;
}

// Both triggers are cleared first, so a pending breath cannot fire after the shake.
void VkMenuCamera::Shake() {
  if (Animator* a = _animator.Get()) {
    a->ResetTrigger(TRIGGER_BREATH);
    a->ResetTrigger(TRIGGER_SHAKE);
    a->SetTrigger(TRIGGER_SHAKE);
  }
}

void VkMenuCamera::Breath() {
  if (Animator* a = _animator.Get()) {
    a->ResetTrigger(TRIGGER_BREATH);
    a->ResetTrigger(TRIGGER_SHAKE);
    a->SetTrigger(TRIGGER_BREATH);
  }
}

std::optional<Vec3> VkMenuCamera::PositionOf(const GameObject* pPanel) const {
  for (const VkMenuPlace& p : _places)
    if (pPanel && p.Panel.Get() == pPanel) return Vec3{p.Cell.x * _horizontalDistance, p.Cell.y * _verticalDistance, 0};
  return std::nullopt;
}

void VkMenuCamera::Start() {
  if (::Camera* c = _camera.Get()) VkGameManager::Instance()->UICamera = Ref<::Camera>(c);
  // Places the canvases right away instead of waiting for the first regular LateUpdate.
  LateUpdate();
}

// Each placed panel's canvas sits where its cell is seen from the camera.
void VkMenuCamera::LateUpdate() {
  Transform* t = CameraTransform();
  Vec3 at = t ? t->LocalPosition() : Vec3{};
  // The camera's position in cells: at x 5 with a distance of 10 it is 0.5, so a panel in column 1
  // is offset by 0.5, and by 0 once the camera arrives.
  Vec2 seen{_horizontalDistance != 0 ? at.x / _horizontalDistance : 0,
            _verticalDistance != 0 ? at.y / _verticalDistance : 0};
  for (const VkMenuPlace& p : _places) {
    GameObject* g = p.Panel.Get();
    if (!g || !g->ActiveInHierarchy()) continue;
    if (Canvas* c = g->GetComponent<Canvas>()) c->ScreenOffset = p.Cell - seen;
  }
}

VK_REGISTER_TYPE(VkMenuCamera);
