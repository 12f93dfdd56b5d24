/*
 * Switches tab pages by closing the old page and opening the new one at the same time, with the
 * draw order keeping the new one in front. The panel follows both animations through end handlers
 * that take themselves off when they run. Closing the panel uses the same end handler as a switch,
 * and an empty current page tells the two cases apart.
 */
#include "engine/ui/MnTabPanel.h"

#include "platform/core/Methods.h"
#include "platform/ui/ClickCall.h"

#include "engine/ui/MnPopup.h"
#include "engine/ui/MnUIUtils.h"
#include "platform/core/Reflect.h"

namespace MorvinEngine::UI {

void MnTabPage::Awake() {
  _canvasGroup = Ref<CanvasGroup>(GetComponent<CanvasGroup>());
  // The page takes no input until its opening has ended, and loses it again as soon as closing
  // begins.
  if (_canvasGroup) _canvasGroup->Interactable = false;
  _animated = Ref<MnBeginCloseAnimatedObject>(GetComponent<MnBeginCloseAnimatedObject>());
  if (auto* a = _animated.Get()) {
    // The handlers capture this reference instead of the page component, so they do not depend on
    // the component's lifetime.
    Ref<CanvasGroup> g = _canvasGroup;
    a->OnEndOpen.Add([g] {
      if (g) g->Interactable = true;
    });
    a->OnBeginClose.Add([g] {
      if (g) g->Interactable = false;
    });
  }
}

void MnTabPage::OnDestroy() {}

void MnTabPanel::SetSortingOrder(MnBeginCloseAnimatedObject* page, int order) {
  if (!page) return;
  if (auto* c = page->GetComponent<Canvas>()) c->SortOrder = order;
}

void MnTabPanel::SelectNewPage(GameObject* pNewTabGO) {
  if (!pNewTabGO) return;
  auto* page = pNewTabGO->GetComponent<MnBeginCloseAnimatedObject>();
  // Selecting the page already current changes nothing, so its animation does not restart.
  if (!page || page == _currentPage.Get()) return;
  if (!_previousPage) Open();
  _previousPage = _currentPage;
  _currentPage = Ref<MnBeginCloseAnimatedObject>(page);
  if (auto* prev = _previousPage.Get()) {
    // One end-of-close handler at a time, however many switches come in.
    prev->OnEndClose.Remove(this, &MnTabPanel::EndClose);
    prev->OnEndClose.Add(this, &MnTabPanel::EndClose);
    prev->BeginClose();
  }
  SetSortingOrder(page, MaxSortingOrder);
  // Removing first keeps a single subscription when a page is selected again before its opening
  // has ended.
  page->OnEndOpen.Remove(this, &MnTabPanel::EndOpen);
  page->OnEndOpen.Add(this, &MnTabPanel::EndOpen);
  page->BeginOpen();
}

void MnTabPanel::Open() { MnPopupManager::Instance()->TakeFocus(); }

void MnTabPanel::EndOpen() {
  auto* page = _currentPage.Get();
  if (!page) return;
  page->OnEndOpen.Remove(this, &MnTabPanel::EndOpen);
  MnUIUtils::SelectItem(page->GetGameObject());
}

void MnTabPanel::EndClose() {
  if (auto* prev = _previousPage.Get()) {
    MnUIUtils::DeselectItem(prev->GetGameObject());
    prev->OnEndClose.Remove(this, &MnTabPanel::EndClose);
    SetSortingOrder(prev, MinSortingOrder);
  }
  if (auto* closing = _closing.Get()) {
    closing->OnEndClose.Remove(this, &MnTabPanel::EndClose);
    MnUIUtils::DeselectItem(closing->GetGameObject());
    SetSortingOrder(closing, MinSortingOrder);
    _closing.Reset();
  }
  // After a switch the current page is set and the focus stays; after Close it is empty and the
  // focus is released.
  if (!_currentPage) MnPopupManager::Instance()->ReleaseFocus();
}

void MnTabPanel::Close() {
  auto* current = _currentPage.Get();
  // Closing a panel that shows no page has nothing to wait for: only the focus goes back.
  if (!current) {
    _previousPage.Reset();
    MnPopupManager::Instance()->ReleaseFocus();
    return;
  }
  current->OnEndClose.Remove(this, &MnTabPanel::EndClose);
  current->OnEndClose.Add(this, &MnTabPanel::EndClose);
  // The references are moved before BeginClose, because a close that ends at once would call
  // EndClose, which relies on them.
  _closing = _currentPage;
  _previousPage.Reset();
  _currentPage.Reset();
  current->BeginClose();
}

void MnTabPanel::OnDestroy() {
  // A page that outlives the panel must not call back into it.
  for (auto* p : {_previousPage.Get(), _currentPage.Get(), _closing.Get()})
    if (p) {
      p->OnEndClose.Remove(this, &MnTabPanel::EndClose);
      p->OnEndOpen.Remove(this, &MnTabPanel::EndOpen);
    }
}

VK_REGISTER_TYPE_AS(MnTabPage, "MnTabPage");
VK_REGISTER_TYPE_AS(MnTabPanel, "MnTabPanel");

}  // namespace MorvinEngine::UI

namespace {
using MorvinEngine::UI::MnTabPanel;
VK_REGISTER_METHOD(MnTabPanel, Close);
// Initialising this constant performs the registration at program start, so the method can be
// found by its name.
const bool kSelectRegistered = [] {
  ClickCall::RegisterObjectMethod<MnTabPanel>("SelectNewPage", &MnTabPanel::SelectNewPage);
  return true;
}();
}  // namespace
