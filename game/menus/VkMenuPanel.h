#pragma once
// What the menu panels share: input through their own raycaster, and the top bar of the menu scene.
#include "game/menus/VkIPanel.h"
#include "platform/ui/Canvas.h"

class VkTopMenu;

// A panel held by reference: null once its object is gone or when it is no panel.
inline VkIPanel* MenuPanelOf(const Ref<Component>& pRef) { return dynamic_cast<VkIPanel*>(pRef.Get()); }
// The menu manager's top bar, when there is one.
VkTopMenu* MenuTopBar();

class VkMenuPanel : public Component, public VkIPanel {
 public:
  Ref<GraphicRaycaster> _graphicRaycaster;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("GraphicRaycaster", &VkMenuPanel::_graphicRaycaster);
  }

  bool HasInput() const { return _graphicRaycaster && _graphicRaycaster->Enabled(); }

 protected:
  void SetInput(bool pValue) {
    if (GraphicRaycaster* r = _graphicRaycaster.Get()) r->SetEnabled(pValue);
  }
};
