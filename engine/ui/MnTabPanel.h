#pragma once
// Pages that switch with their own open and close animations; the opening page draws on top.
#include "engine/animation/MnBeginCloseAnimatedObject.h"
#include "platform/ui/Canvas.h"

namespace MorvinEngine::UI {

using Animation::MnBeginCloseAnimatedObject;

class MnTabPage : public Component {
 public:
  void Awake() override;
  void OnDestroy() override;

 private:
  Ref<CanvasGroup> _canvasGroup;
  Ref<MnBeginCloseAnimatedObject> _animated;
};

class MnTabPanel : public Component {
 public:
  int MinSortingOrder = 0;
  int MaxSortingOrder = 1;
  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("MinSortingOrder", &MnTabPanel::MinSortingOrder, {-32768, 32767});
    f.Field("MaxSortingOrder", &MnTabPanel::MaxSortingOrder, {-32768, 32767});
  }

  void SelectNewPage(GameObject* pNewTabGO);
  void Open();
  void Close();
  void OnDestroy() override;
  MnBeginCloseAnimatedObject* CurrentPage() const { return _currentPage.Get(); }

 private:
  void EndOpen();
  void EndClose();
  static void SetSortingOrder(MnBeginCloseAnimatedObject* page, int order);
  Ref<MnBeginCloseAnimatedObject> _previousPage;
  Ref<MnBeginCloseAnimatedObject> _currentPage;
  Ref<MnBeginCloseAnimatedObject> _closing;  // the page whose end of close is awaited
};

}  // namespace MorvinEngine::UI
