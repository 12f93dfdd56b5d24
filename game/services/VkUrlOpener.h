#pragma once
// A clickable label that opens its web address (http and https only).
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/EventSystem.h"

class VkUrlOpener : public Component, public IPointerClickHandler {
 public:
  std::string _url;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Url", &VkUrlOpener::_url);
  }

  void OnPointerClick(PointerEventData& e) override;
};
