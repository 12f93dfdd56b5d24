#pragma once
// Switches the camera's post effects with the graphics option, which keeps them off.
#include <vector>

#include "platform/core/GameObject.h"

class VkPostFxs : public Component {
 public:
  std::vector<Ref<Component>> _postFxs;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("PostFxs", &VkPostFxs::_postFxs);
  }

  // Takes the options' setting, then follows every application of the graphics settings.
  void Start() override;
  void OnDestroy() override;
  void EnablePostFxs(bool pEnable);
};
