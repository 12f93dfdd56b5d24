#pragma once
// The credits: a text that scrolls from the bottom of the screen out through its top, faster while
// the player holds a finger on it, then hands back to whoever opened it.
#include <functional>
#include <optional>
#include <string>

#include "engine/design/MnCoroutine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

class VkCreditsPanel : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  std::function<void()> OnGoBack;

  std::string _credits;  // localization key of the whole text
  Ref<Label> _text;
  Ref<RectTransform> _textTransform;
  float _textSpeed = 60;   // interface units per second
  float _speedFactor = 4;  // while held
  Ref<Canvas> _canvas;
  Ref<GraphicRaycaster> _graphicRaycaster;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Credits", &VkCreditsPanel::_credits);
    f.Field("Text", &VkCreditsPanel::_text);
    f.Field("TextTransform", &VkCreditsPanel::_textTransform);
    f.Field("TextSpeed", &VkCreditsPanel::_textSpeed, {0, 10000});
    f.Field("SpeedFactor", &VkCreditsPanel::_speedFactor, {0, 100});
    f.Field("Canvas", &VkCreditsPanel::_canvas);
    f.Field("GraphicRaycaster", &VkCreditsPanel::_graphicRaycaster);
  }

  void Show();
  void Hide();
  bool IsShown() const { return _canvas && _canvas->Enabled(); }
  float CurrentSpeedFactor() const { return _currentSpeedFactor; }
  // How far the text has to go: the panel's height and the text's.
  float ScrollHeight() const;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void Awake() override;

 private:
  Routine DisplayAsync();
  void SetInput(bool pValue);
  MorvinEngine::Design::MnCoroutine _displayCoroutine{this};
  float _currentSpeedFactor = 1;
};
