/*
 * Keeps canvas groups in one vector that acts as the stack, and offers two ways to change it: Push
 * and Pop, or an open and a close that are each split into a begin and an end call. The split
 * leaves room for an animation between the two halves. MnPopup components carry the overridable
 * reactions to those halves, while the three events report changes to outside listeners with an
 * int.
 */
#pragma once
// A stack of UI panels over a main screen: only the top one takes input, and the panels under a
// fully opened one are hidden.
#include <vector>

#include "engine/animation/MnBeginCloseAnimatedObject.h"
#include "engine/design/MnSingleton.h"
#include "platform/core/Event.h"
#include "platform/ui/Canvas.h"

namespace MorvinEngine::UI {

using Animation::MnBeginCloseAnimatedObject;

class MnPopupManager : public Design::MnSingleton<MnPopupManager> {
 public:
  void Init(CanvasGroup* pFirstPopup);
  void Init();
  void BeginOpen(CanvasGroup* pNewPopup);
  void EndOpen();
  void BeginClose();
  void EndClose();
  void Push(CanvasGroup* pNewPopup);
  void Pop();
  void TakeFocus();
  void ReleaseFocus();
  // The vector's size is returned as it stands, so the count does not test whether the canvas
  // groups behind the references still exist.
  int Count() const { return static_cast<int>(_popups.size()); }
  MnBeginCloseAnimatedObject* CurrentPopup() const;
  MnBeginCloseAnimatedObject* PreviousPopup() const;

  // The event is returned by reference, so a subscription made through it lands in the manager's
  // own handler list.
  Event<int>& OnOpenPopup() { return _onOpenPopup; }
  Event<int>& OnBeginClosePopup() { return _onBeginClosePopup; }
  Event<int>& OnClosePopup() { return _onClosePopup; }

 private:
  CanvasGroup* Top() const;
  void DropDead();
  std::vector<Ref<CanvasGroup>> _popups;
  Event<int> _onOpenPopup, _onBeginClosePopup, _onClosePopup;
};

class MnPopup : public Component {
 public:
  Ref<GameObject> _mainPanel;  // designer, optional: shown only while the popup is open
  template <typename F> static void Describe(F& f) {
    // The base fields go first; without this call, whatever Component describes would be lost for
    // this type.
    Component::Describe(f);
    f.Field("MainPanel", &MnPopup::_mainPanel);
  }
  void Awake() override;
  void OnDestroy() override;
  virtual void OnBeginOpen();
  virtual void OnEndOpen();
  virtual void OnBeginClose();
  virtual void OnEndClose();
  virtual void OnForceOpen();
  virtual void OnForceClose();

 private:
  Ref<CanvasGroup> _canvasGroup;
  Ref<MnBeginCloseAnimatedObject> _animated;
};

class MnMainPopup : public Component {
 public:
  void Awake() override;
};

class MnNotificationPopup : public Component {
 public:
  float LifeTime = 4;
  bool TakeFocus = false;
  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("LifeTime", &MnNotificationPopup::LifeTime, {0, 600});
    f.Field("TakeFocus", &MnNotificationPopup::TakeFocus);
  }
  void Awake() override;
  void OnDestroy() override;

 private:
  void EndOpen();
  Ref<MnBeginCloseAnimatedObject> _animated;
};

}  // namespace MorvinEngine::UI
