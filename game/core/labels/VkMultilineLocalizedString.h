#pragma once
// A label of two translated lines, "{0}\n{1}", rendered again on each language change after its
// start. Until the first change it shows its authored text.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"

class VkMultilineLocalizedString : public Component {
 public:
  std::string _line1;
  std::string _line2;
  Ref<Label> _label;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Line1", &VkMultilineLocalizedString::_line1);
    f.Field("Line2", &VkMultilineLocalizedString::_line2);
    f.Field("Label", &VkMultilineLocalizedString::_label);
  }

  void Start() override;
  // Stops listening, so no language change reaches a label that is gone.
  void OnDestroy() override;

  void UpdateText();

 private:
  bool _subscribed = false;
};
