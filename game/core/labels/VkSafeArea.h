#pragma once
// Layout helpers of the interface: the title-safe panel that follows the player's screen-size
// option, and the elements that keep reading left to right when their fighter turns round.
#include "engine/ui/MnScreenManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

// Sizes _panel to _root's size times the screen-size option, now and after each screen change.
class VkTitleSafePanel : public Component {
 public:
  Ref<RectTransform> _root;
  Ref<RectTransform> _panel;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Root", &VkTitleSafePanel::_root);
    f.Field("Panel", &VkTitleSafePanel::_panel);
  }

  void Start() override;
  void OnDestroy() override;

  void UpdateSize();

 private:
  void HandleScreenChanged();
  Routine UpdateSizeNextFrame();

  Ref<MorvinEngine::UI::MnScreenManager> _screenManager;
};

// Keeps the local x scale's sign that of ScaledObject's world x scale (0 counts as positive).
float VkFacingScaleX(float pLocalScaleX, float pWorldScaleX);

// Corrects its facing when asked (from authored events).
class VkUnscaledElement : public Component {
 public:
  Ref<GameObject> ScaledObject;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("ScaledObject", &VkUnscaledElement::ScaledObject);
  }

  void UpdateScale();
};

// Corrects its facing every frame.
class VkUnscaledUI : public Component {
 public:
  Ref<GameObject> _parent;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Parent", &VkUnscaledUI::_parent);
  }

  void Update() override;
};
