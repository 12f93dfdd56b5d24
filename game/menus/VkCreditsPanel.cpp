/*
 * Scrolls the credits in a coroutine that Show starts and Hide stops. DisplayAsync rereads the
 * speed factor every frame, so pressing or releasing takes effect at once, and it calls Hide
 * itself at the end.
 */
#include "game/menus/VkCreditsPanel.h"

#include "engine/ui/MnLocalization.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"

void VkCreditsPanel::Awake() {
  if (Canvas* c = _canvas.Get()) c->SetEnabled(false);
  SetInput(false);
}

void VkCreditsPanel::SetInput(bool pValue) {
  if (GraphicRaycaster* r = _graphicRaycaster.Get()) r->SetEnabled(pValue);
}

void VkCreditsPanel::OnPointerDown(PointerEventData& e) {
  // Only pointer 0 counts, so a second finger neither speeds up nor slows down the text.
  if (e.PointerId == 0) _currentSpeedFactor = _speedFactor;
}

void VkCreditsPanel::OnPointerUp(PointerEventData& e) {
  if (e.PointerId == 0) _currentSpeedFactor = 1;
}

float VkCreditsPanel::ScrollHeight() const {
  // A canvas just switched on has not taken the screen's size yet.
  if (Canvas* c = GetComponent<Canvas>()) c->FitToScreen(Renderer::Width(), Renderer::Height());
  float own = RectTransform::Of(GetGameObject())->Size().y;
  // A panel of 1080 and a text of 3000 give 4080 units: 68 seconds at the default speed, 17 while
  // held.
  return own + (_textTransform ? _textTransform->Size().y : 0);
}

void VkCreditsPanel::Show() {
  // Translated when shown, so the credits follow the language chosen in the options.
  if (Label* l = _text.Get()) l->SetText(MorvinEngine::UI::MnLocalization::Instance()->Translate(_credits));
  if (Canvas* c = _canvas.Get()) c->SetEnabled(true);
  _currentSpeedFactor = 1;
  if (RectTransform* t = _textTransform.Get()) t->AnchoredPosition = {0, 0};
  SetInput(true);
  // Started after the canvas is on, since the routine measures it.
  _displayCoroutine.Start(DisplayAsync());
}

void VkCreditsPanel::Hide() {
  _displayCoroutine.Stop();
  if (Canvas* c = _canvas.Get()) c->SetEnabled(false);
  SetInput(false);
  if (OnGoBack) OnGoBack();
}

Routine VkCreditsPanel::DisplayAsync() {
  float height = ScrollHeight();
  float y = 0;
  while (y < height) {
    if (RectTransform* t = _textTransform.Get()) t->AnchoredPosition = {0, y};
    // Unscaled time keeps the text moving when the game's time scale is zero.
    y += Time::UnscaledDeltaTime() * _textSpeed * _currentSpeedFactor;
    co_await NextFrame();
  }
  if (RectTransform* t = _textTransform.Get()) t->AnchoredPosition = {0, height};
  Hide();
}

VK_REGISTER_TYPE(VkCreditsPanel);
