/*
 * Drives a panel through its animator's triggers and raises an event at each step. BeginOpen and
 * BeginClose start an animation, whose end calls EndOpen or EndClose to finish the step; the force
 * variants do not wait for that call. The object is switched on before an opening trigger and
 * switched off only once a closing has ended or is forced.
 */
#include "engine/animation/MnBeginCloseAnimatedObject.h"

#include "platform/core/Methods.h"
#include "platform/core/Reflect.h"

namespace MorvinEngine::Animation {

const int MnBeginCloseAnimatedObject::OPEN_STATE_HASH = Animator::StringToHash("Open");
const int MnBeginCloseAnimatedObject::FORCE_OPEN_STATE_HASH = Animator::StringToHash("ForceOpen");
const int MnBeginCloseAnimatedObject::CLOSE_STATE_HASH = Animator::StringToHash("Close");
const int MnBeginCloseAnimatedObject::FORCE_CLOSE_STATE_HASH = Animator::StringToHash("ForceClose");

void MnBeginCloseAnimatedObject::Awake() { _animator = Ref<Animator>(GetComponent<Animator>()); }

// Without an animator the trigger is dropped, but the callers still raise their events and change
// their state.
void MnBeginCloseAnimatedObject::Fire(int hash) {
  if (auto* a = _animator.Get()) a->SetTrigger(hash);
}

// Activation comes before the check, so a call while already open still switches the object on but
// fires no second trigger or event.
void MnBeginCloseAnimatedObject::BeginOpen() {
  GetGameObject()->SetActive(true);
  if (_isOpen) return;
  _isOpen = true;
  Fire(OPEN_STATE_HASH);
  OnBeginOpen();
}

void MnBeginCloseAnimatedObject::EndOpen() { OnEndOpen(); }

void MnBeginCloseAnimatedObject::ForceOpen() {
  GetGameObject()->SetActive(true);
  Fire(FORCE_OPEN_STATE_HASH);
  OnForceOpen();
}

void MnBeginCloseAnimatedObject::BeginClose() {
  Fire(CLOSE_STATE_HASH);
  OnBeginClose();
}

// Listeners run while the object is still active and IsOpen still returns true.
void MnBeginCloseAnimatedObject::EndClose() {
  OnEndClose();
  _isOpen = false;
  GetGameObject()->SetActive(false);
}

void MnBeginCloseAnimatedObject::ForceClose() {
  Fire(FORCE_CLOSE_STATE_HASH);
  OnForceClose();
  _isOpen = false;
  GetGameObject()->SetActive(false);
}

VK_REGISTER_TYPE_AS(MnBeginCloseAnimatedObject, "MnBeginCloseAnimatedObject");

}  // namespace MorvinEngine::Animation

namespace {
using MorvinEngine::Animation::MnBeginCloseAnimatedObject;
VK_REGISTER_METHOD(MnBeginCloseAnimatedObject, EndOpen);
VK_REGISTER_METHOD(MnBeginCloseAnimatedObject, EndClose);
}  // namespace
namespace {
VK_REGISTER_METHOD(MnBeginCloseAnimatedObject, BeginOpen);
VK_REGISTER_METHOD(MnBeginCloseAnimatedObject, BeginClose);
VK_REGISTER_METHOD(MnBeginCloseAnimatedObject, ForceOpen);
VK_REGISTER_METHOD(MnBeginCloseAnimatedObject, ForceClose);
}  // namespace
