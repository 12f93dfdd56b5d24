#pragma once
// The modal consent panels of the start-up chain and the options menu. Each ignores touches for a
// short real-time delay after it shows, and hands control back through its callback one frame
// after continue, once it is already inactive.
#include <functional>
#include <optional>

#include "engine/design/MnCoroutine.h"
#include "game/menus/widgets/VkNavigableButton.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"

class VkGameOptions;

class VkConsentPanelBase : public Component {
 public:
  static inline const int TRIGGER_SHOW = Animator::StringToHash("Show");

  Ref<Animator> _panelAnimator;
  Ref<AudioSource> _panelAppearSfx;
  float _focusDelay = 0.5f;
  Ref<VkNavigableButton> _continueButton;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("PanelAnimator", &VkConsentPanelBase::_panelAnimator);
    f.Field("PanelAppearSfx", &VkConsentPanelBase::_panelAppearSfx);
    f.Field("FocusDelay", &VkConsentPanelBase::_focusDelay);
    f.Field("ContinueButton", &VkConsentPanelBase::_continueButton);
  }

  bool TakesTouches() const;
  void Hide();

 protected:
  // Touches off, the callback kept.
  void BeginShow(std::function<void()> pCallback);
  // The sound, the animator's show trigger, then touches on after the focus delay.
  void Appear();
  void SetTouches(bool pValue);
  static VkGameOptions* Options();

  Ref<GraphicRaycaster> _graphicRaycaster;  // set by the concrete panel's fields
  MorvinEngine::Design::MnCoroutine _coroutine{this};

 private:
  Routine FocusAsync();
  Routine HideAsync();
  std::function<void()> _callback;
};

class VkConsentPanel : public VkConsentPanelBase {
 public:
  Ref<Toggle> _agreeCheckBox;
  // Shown while the box is unticked, so that the greyed continue says why it waits.
  Ref<GameObject> _hint;

  template <typename F> static void Describe(F& f) {
    VkConsentPanelBase::Describe(f);
    f.Field("AgreeCheckBox", &VkConsentPanel::_agreeCheckBox);
    f.Field("Hint", &VkConsentPanel::_hint);
    f.Field("GraphicRaycaster", &VkConsentPanel::_graphicRaycaster);
  }

  // Clears a stored consent at once (written): the player agrees again to close the panel.
  void ShowPanel(std::function<void()> pCallback);
  void HandleAgreeCheckBoxValueChanged(bool pValue);
  void HandleValidate();

  void Awake() override;
  void OnDestroy() override;

 private:
  void SetAgreed(bool pValue);
};
