#pragma once
// Stands in for the intro cinematic: a tap, or a few seconds, and the menu scene loads.
#include "platform/core/GameObject.h"
#include "platform/ui/EventSystem.h"

class VkIntroPlaceholder : public Component, public IPointerClickHandler {
 public:
  int _menuScene = 3;
  float _duration = 4;  // real seconds before it goes on by itself

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("MenuScene", &VkIntroPlaceholder::_menuScene);
    f.Field("Duration", &VkIntroPlaceholder::_duration);
  }

  // Loads the menu through the loading screen; only the first call does.
  void GoOn();
  bool HasGoneOn() const { return _goneOn; }

  void Start() override;
  void OnPointerClick(PointerEventData& e) override;

 private:
  Routine WaitAsync();
  bool _goneOn = false;
};
