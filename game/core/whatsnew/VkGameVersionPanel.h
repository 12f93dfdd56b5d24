/*
 * Holds the state of one showing of the panel. Scene references and text keys come in through
 * Describe, while the callback, the data and the paging state are private and set up by Show.
 * After Show, the continue button drives the paging until the panel closes itself. HasBeenSeen is
 * static and so shared between panels.
 */
#pragma once
// The what's-new panel: pages through the change-log entries of every version newer than the one
// last seen, then a closing message, and records the newest version in the progress save.
#include <functional>
#include <memory>
#include <string>

#include "game/core/whatsnew/VkGameVersion.h"
#include "game/menus/widgets/VkNavigableButton.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"

class VkGameVersionPanel : public Component {
 public:
  static inline const int TRIGGER_SHOW = Animator::StringToHash("Show");
  static inline const int TRIGGER_HIDE = Animator::StringToHash("Hide");
  // Set on closing even when there was nothing new to show, so it means the check is over, not
  // that entries were read.
  static inline bool HasBeenSeen = false;

  Ref<Animator> _panelAnimator;
  Ref<AudioSource> _openSfx;
  Ref<Label> _titleLabel;
  Ref<Label> _messageLabel;
  std::string _lastMessageTitleKey;
  std::string _lastMessageMessageKey;
  Ref<GraphicRaycaster> _graphicRaycaster;
  Ref<VkNavigableButton> _continueButton;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("PanelAnimator", &VkGameVersionPanel::_panelAnimator);
    f.Field("OpenSfx", &VkGameVersionPanel::_openSfx);
    f.Field("TitleLabel", &VkGameVersionPanel::_titleLabel);
    f.Field("MessageLabel", &VkGameVersionPanel::_messageLabel);
    f.Field("LastMessageTitleKey", &VkGameVersionPanel::_lastMessageTitleKey);
    f.Field("LastMessageMessageKey", &VkGameVersionPanel::_lastMessageMessageKey);
    f.Field("GraphicRaycaster", &VkGameVersionPanel::_graphicRaycaster);
    f.Field("ContinueButton", &VkGameVersionPanel::_continueButton);
  }

  // pCallback runs when the panel closes, which can be before Show returns. Null data closes it at
  // once.
  void Show(std::function<void()> pCallback, std::shared_ptr<VkGameVersionData> pGameVersionData, bool pIsFirstLaunch);
  void Continue();
  int GetVersionIndex(const std::string& pVersion) const;

  int CurrentVersionIndex() const { return _currentVersionIndex; }
  bool IsLastMessage() const { return _isLastMessage; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void NextVersion();
  void Close();
  void SetTexts(const std::string& pTitleKey, const std::string& pMessageKey);
  void SetInput(bool pValue);

  std::function<void()> _callback;
  // Shared ownership keeps the data alive between presses.
  std::shared_ptr<VkGameVersionData> _gameVersionData;
  // -1 when there is nothing to page; equal to the number of versions once all entries have been
  // shown.
  int _currentVersionIndex = -1;
  // The entry the next press will show, one past the one on screen.
  int _currentLogIndex = -1;
  bool _hasShown = false;
  // Set only when paging starts; an early close leaves the save unwritten.
  bool _needSave = false;
  bool _isLastMessage = false;
  bool _isClosed = false;
};
