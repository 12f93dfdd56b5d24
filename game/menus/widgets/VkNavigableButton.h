#pragma once
// The menu button: selected while the first finger is over it, pressed when that finger leaves it
// by lifting, with the interface sounds and the animator bools IS_SELECTED and IS_ENABLED.
#include "game/core/settings/VkEnums.h"
#include "platform/anim/Animator.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/ui/EventSystem.h"

class VkNavigableButton : public Component, public IPointerEnterHandler, public IPointerExitHandler {
 public:
  static inline const int BOOL_IS_SLECTED = Animator::StringToHash("IS_SELECTED");
  static inline const int BOOL_IS_ENABLED = Animator::StringToHash("IS_ENABLED");

  Event<> OnClick;
  Event<VkNavigableButton*> OnSelect;
  Event<VkNavigableButton*> OnUnselect;

  bool _interactable = true;
  E_ButtonSound _pressedSound = E_ButtonSound::Validate;
  Ref<Animator> _animator;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Interactable", &VkNavigableButton::_interactable);
    f.Field("PressedSound", &VkNavigableButton::_pressedSound);
    f.Field("Animator", &VkNavigableButton::_animator);
  }

  bool Interactable() const { return _interactable; }
  void SetInteractable(bool pValue);

  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void Awake() override;
  virtual void Select();
  virtual void Unselect();
  virtual void Press();
  void Disable();
};
