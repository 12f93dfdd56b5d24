/*
 * Keeps a stack of open panels and gives input to the top one by switching BlocksRaycasts. Opening
 * and closing come in two halves, so that an animation can run between them: MnPopup listens to
 * its animated object and forwards begin and end to the shared MnPopupManager. The halves must
 * come in order, since each end works on the stack its begin left. The open, close and focus calls
 * first drop destroyed panels. Notification popups stay off the stack and at most take the focus
 * from its top for a while.
 */
#include "engine/ui/MnPopup.h"

#include "engine/design/MnCoroutineScheduler.h"
#include "platform/core/Reflect.h"

namespace MorvinEngine::UI {

// ---------------------------------------------------------------- manager

CanvasGroup* MnPopupManager::Top() const { return _popups.empty() ? nullptr : _popups.back().Get(); }

void MnPopupManager::DropDead() {
  // A panel destroyed with its scene leaves the stack instead of being used.
  std::erase_if(_popups, [](const Ref<CanvasGroup>& g) { return !g; });
}

void MnPopupManager::Init(CanvasGroup* pFirstPopup) {
  _popups.clear();
  if (!pFirstPopup) return;
  pFirstPopup->BlocksRaycasts = true;
  _popups.emplace_back(pFirstPopup);
}

void MnPopupManager::Init() { _popups.clear(); }

void MnPopupManager::BeginOpen(CanvasGroup* p) {
  DropDead();
  if (!p) return;
  // The old top stops taking input now, and an MnPopup has been off since Awake or its last close,
  // so neither reacts until EndOpen.
  if (auto* top = Top()) top->BlocksRaycasts = false;
  _popups.emplace_back(p);
}

void MnPopupManager::EndOpen() {
  DropDead();
  if (_popups.empty()) return;
  // Taken off for a moment so that Top() gives the panel below. With a main and a shop panel on
  // the stack, main is hidden and shop goes back on top.
  Ref<CanvasGroup> opened = _popups.back();
  _popups.pop_back();
  opened->BlocksRaycasts = true;
  if (auto* below = Top()) below->GetGameObject()->SetActive(false);
  _popups.push_back(opened);
  _onOpenPopup(Count());
}

void MnPopupManager::BeginClose() {
  DropDead();
  if (_popups.empty()) return;
  Ref<CanvasGroup> closing = _popups.back();
  _popups.pop_back();
  closing->BlocksRaycasts = false;
  // Already visible while the closing animation runs; it gets its input back in EndClose.
  if (auto* below = Top()) below->GetGameObject()->SetActive(true);
  _onBeginClosePopup(Count());
}

void MnPopupManager::EndClose() {
  DropDead();
  // When no panel is left after a close, this returns without raising _onClosePopup.
  if (_popups.empty()) return;
  Top()->BlocksRaycasts = true;
  _onClosePopup(Count());
}

// Opens in one step: unlike BeginOpen and EndOpen it leaves the panel below active and raises no
// event.
void MnPopupManager::Push(CanvasGroup* p) {
  DropDead();
  if (!p) return;
  if (auto* top = Top()) top->BlocksRaycasts = false;
  _popups.emplace_back(p);
  p->BlocksRaycasts = true;
}

void MnPopupManager::Pop() {
  DropDead();
  if (_popups.empty()) return;
  _popups.back()->BlocksRaycasts = false;
  _popups.pop_back();
  if (auto* top = Top()) top->BlocksRaycasts = true;
}

void MnPopupManager::TakeFocus() {
  DropDead();
  if (auto* top = Top()) top->BlocksRaycasts = false;
}

void MnPopupManager::ReleaseFocus() {
  DropDead();
  if (auto* top = Top()) top->BlocksRaycasts = true;
}

MnBeginCloseAnimatedObject* MnPopupManager::CurrentPopup() const {
  auto* top = Top();
  return top ? top->GetComponent<MnBeginCloseAnimatedObject>() : nullptr;
}

MnBeginCloseAnimatedObject* MnPopupManager::PreviousPopup() const {
  // This const method cannot drop dead panels first, so the entry itself is tested.
  if (_popups.size() < 2 || !_popups[_popups.size() - 2]) return nullptr;
  return _popups[_popups.size() - 2]->GetComponent<MnBeginCloseAnimatedObject>();
}

// ---------------------------------------------------------------- components

void MnPopup::Awake() {
  _canvasGroup = Ref<CanvasGroup>(GetComponent<CanvasGroup>());
  if (_canvasGroup) _canvasGroup->BlocksRaycasts = false;
  _animated = Ref<MnBeginCloseAnimatedObject>(GetComponent<MnBeginCloseAnimatedObject>());
  if (auto* a = _animated.Get()) {
    a->OnBeginOpen.Add(this, &MnPopup::OnBeginOpen);
    a->OnEndOpen.Add(this, &MnPopup::OnEndOpen);
    a->OnBeginClose.Add(this, &MnPopup::OnBeginClose);
    a->OnEndClose.Add(this, &MnPopup::OnEndClose);
    a->OnForceOpen.Add(this, &MnPopup::OnForceOpen);
    a->OnForceClose.Add(this, &MnPopup::OnForceClose);
  }
}

void MnPopup::OnDestroy() {
  if (auto* a = _animated.Get()) {
    // The animated object may outlive this component, which must then be out of every event it
    // joined in Awake.
    for (auto* e :
         {&a->OnBeginOpen, &a->OnEndOpen, &a->OnBeginClose, &a->OnEndClose, &a->OnForceOpen, &a->OnForceClose})
      e->RemoveTarget(this);
  }
}

void MnPopup::OnBeginOpen() {
  if (_mainPanel) _mainPanel->SetActive(true);
  MnPopupManager::Instance()->BeginOpen(_canvasGroup.Get());
}
void MnPopup::OnEndOpen() { MnPopupManager::Instance()->EndOpen(); }
void MnPopup::OnBeginClose() { MnPopupManager::Instance()->BeginClose(); }
void MnPopup::OnEndClose() {
  if (_mainPanel) _mainPanel->SetActive(false);
  MnPopupManager::Instance()->EndClose();
}
void MnPopup::OnForceOpen() {
  // The begin half puts the panel on the stack, and the end half needs it there as the top.
  OnBeginOpen();
  OnEndOpen();
}
void MnPopup::OnForceClose() {
  OnBeginClose();
  OnEndClose();
}

// Init clears the stack, so this has to run before other popups open.
void MnMainPopup::Awake() { MnPopupManager::Instance()->Init(GetComponent<CanvasGroup>()); }

void MnNotificationPopup::Awake() {
  _animated = Ref<MnBeginCloseAnimatedObject>(GetComponent<MnBeginCloseAnimatedObject>());
  auto* a = _animated.Get();
  if (!a) return;
  a->OnEndOpen.Add(this, &MnNotificationPopup::EndOpen);
  if (TakeFocus) {
    a->OnBeginOpen.Add([] { MnPopupManager::Instance()->TakeFocus(); });
    a->OnEndClose.Add([] { MnPopupManager::Instance()->ReleaseFocus(); });
  }
}

void MnNotificationPopup::OnDestroy() {
  if (auto* a = _animated.Get()) a->OnEndOpen.RemoveTarget(this);
}

void MnNotificationPopup::EndOpen() {
  // The routine gets its own Ref and tests it, because the animated object can be gone by the time
  // the routine runs.
  Ref<MnBeginCloseAnimatedObject> animated = _animated;
  StartRoutine(Design::MnCoroutineScheduler::Launch(
      [animated] {
        if (animated) animated->BeginClose();
      },
      1, LifeTime, 0));
}

VK_REGISTER_TYPE_AS(MnPopup, "MnPopup");
VK_REGISTER_TYPE_AS(MnMainPopup, "MnMainPopup");
VK_REGISTER_TYPE_AS(MnNotificationPopup, "MnNotificationPopup");

}  // namespace MorvinEngine::UI
