/*
 * Runs the one-move lessons, a player's sign and the end screen. A lesson makes itself current on
 * each authority and unlocks its move there; when an authority reports that move back, OnDoGoal
 * raises the completion event. The sign re-anchors itself over its fighter every frame, and the
 * end screen takes one click after each Show.
 */
#include "game/tutorials/VkMultiTutorialLessons.h"

#include "game/core/flow/VkGameManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

void VkMultiTutorialLessonBase::BeginLesson(const std::vector<VkTutorialInputAuthority*>& pAuthorities) {
  for (VkTutorialInputAuthority* authority : pAuthorities) {
    if (!authority) continue;
    authority->SetCurrentLesson(this);
    EnableInput(authority);
  }
}

void VkMultiTutorialLessonBase::OnDoGoal() {
  if (OnPlayerDoGoal.Empty()) return;
  OnPlayerDoGoal.Invoke();
  // Cleared after the call, so a repeat of the move, or the same move by another fighter, finds no
  // listener and does nothing.
  OnPlayerDoGoal.Clear();
}

void VkMultiMoveLesson::EnableInput(VkTutorialInputAuthority* pAuthority) {
  if (pAuthority) pAuthority->Unlock(Move());
}

VK_REGISTER_TYPE(VkMultiJumpLesson);
VK_REGISTER_TYPE(VkMultiDoubleJumpLesson);
VK_REGISTER_TYPE(VkMultiDashLesson);
VK_REGISTER_TYPE(VkMultiDiveLesson);
VK_REGISTER_TYPE(VkMultiChangeDirectionLesson);
VK_REGISTER_TYPE(VkMultiShootLesson);

// ---------------------------------------------------------------- sign

void VkMultiTutorialPlayerSign::SetColor(Color pColor) {
  // Opens UpdateText even without a background image; text sent before this is dropped, not kept
  // for later.
  _canUpdateText = true;
  if (Image* background = _background.Get()) background->Color = pColor;
}

void VkMultiTutorialPlayerSign::UpdateText(const std::string& pText) {
  if (!_canUpdateText) return;
  if (auto* text = _text.Get()) text->UpdateText(pText, true);
}

void VkMultiTutorialPlayerSign::Follow(GameObject* pTarget) {
  _target = Ref<GameObject>(pTarget);
  Place();
}

void VkMultiTutorialPlayerSign::LateUpdate() { Place(); }

void VkMultiTutorialPlayerSign::Place() {
  GameObject* target = _target.Get();
  Camera* camera = Camera::Main();
  if (!target || !camera) return;
  Vec3 at = target->GetTransform().Position() + Vec3(_offset.x, _offset.y, 0);
  Vec3 viewport = camera->WorldToViewportPoint(at);
  RectTransform* rect = RectTransform::Of(GetGameObject());
  // Viewport coordinates run from 0 to 1 across the view as anchors do across the parent, so they
  // copy straight over: the middle of the view gives (0.5, 0.5).
  rect->AnchorMin = rect->AnchorMax = Vec2(viewport.x, viewport.y);
}

VK_REGISTER_TYPE(VkMultiTutorialPlayerSign);

// ---------------------------------------------------------------- outro

void VkMultiTutorialOutroScreen::Awake() {
  SetHitTesting(false);
  if (VkNavigableButton* b = _continueButton.Get()) b->OnClick.Add(this, &VkMultiTutorialOutroScreen::Continue);
}

void VkMultiTutorialOutroScreen::OnDestroy() {
  if (VkNavigableButton* b = _continueButton.Get()) b->OnClick.Remove(this, &VkMultiTutorialOutroScreen::Continue);
}

void VkMultiTutorialOutroScreen::SetHitTesting(bool pValue) {
  if (GraphicRaycaster* r = _graphicRaycaster.Get()) r->SetEnabled(pValue);
}

void VkMultiTutorialOutroScreen::Show() {
  GetGameObject()->SetActive(true);
  // Must follow the activation: should that be what runs Awake, hit testing goes off there and
  // comes back on here.
  SetHitTesting(true);
  _takeInput = true;
}

void VkMultiTutorialOutroScreen::Continue() {
  if (!_takeInput) return;
  _takeInput = false;
  SetHitTesting(false);
  VkGameManager::Instance()->GoBackToMenu();
}

VK_REGISTER_TYPE(VkMultiTutorialOutroScreen);
