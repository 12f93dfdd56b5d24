#pragma once
// A modal notice over the screen it interrupts: a title, a message and a continue button that
// hands control back through the callback given to Show.
#include <functional>
#include <string>

#include "game/menus/widgets/VkNavigableButton.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"

class VkNotificationPanel : public Component {
 public:
  static inline const int TRIGGER_SHOW = Animator::StringToHash("Show");

  Ref<Animator> _animator;
  Ref<AudioSource> _sfx;
  Ref<Label> _titleLabel;
  Ref<Label> _messageLabel;
  Ref<GraphicRaycaster> _graphicRaycaster;
  Ref<VkNavigableButton> _continueButton;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Animator", &VkNotificationPanel::_animator);
    f.Field("Sfx", &VkNotificationPanel::_sfx);
    f.Field("TitleLabel", &VkNotificationPanel::_titleLabel);
    f.Field("MessageLabel", &VkNotificationPanel::_messageLabel);
    f.Field("GraphicRaycaster", &VkNotificationPanel::_graphicRaycaster);
    f.Field("ContinueButton", &VkNotificationPanel::_continueButton);
  }

  // The texts are shown as they are: callers pass them translated.
  void Show(const std::string& pTitle, const std::string& pMessage, std::function<void()> pCallback);
  void Close();

  void Awake() override;
  void OnDestroy() override;

 private:
  void SetInput(bool pValue);
  std::function<void()> _callback;
  Ref<VkNavigableButton> _subscribed;
};
