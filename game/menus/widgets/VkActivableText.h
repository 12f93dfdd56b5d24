/*
 * Show and Hide ignore the button they are handed and both go through SetShown, which switches the
 * label.
 */
#pragma once
// A label shown only while its menu button is selected.
#include "game/menus/widgets/VkNavigableButton.h"
#include "platform/ui/Label.h"

class VkActivableText : public Component {
 public:
  Ref<VkNavigableButton> _button;
  // Not a described field: Awake takes it from the component's own object.
  Ref<Label> _label;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Button", &VkActivableText::_button);
  }

  void Awake() override;
  void OnDestroy() override;

 private:
  void Show(VkNavigableButton*) { SetShown(true); }
  void Hide(VkNavigableButton*) { SetShown(false); }
  void SetShown(bool pValue);
};
