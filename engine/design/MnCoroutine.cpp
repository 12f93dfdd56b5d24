/*
 * Starts and stops a routine on an owner component, keeping its state in a shared block that the
 * end callback also updates.
 */
#include "engine/design/MnCoroutine.h"

namespace MorvinEngine::Design {

MnCoroutine::MnCoroutine(Component* pOwner) : _state(std::make_shared<State>()) {
  _state->caller = Ref<Component>(pOwner);
}

void MnCoroutine::Start(Routine pRoutine, bool pStop) {
  if (pStop) Stop();
  Component* owner = _state->caller.Get();
  if (!owner || owner->IsDestroying() || !owner->GetGameObject()->ActiveInHierarchy()) return;
  // Set before the start: a routine that ends in its first step calls Ended there, and setting the
  // flag afterwards would leave it true.
  _state->isRunning = true;
  // Its first step runs inside the start, and may end it there.
  RoutineHandle inner = Routines::Start(owner, std::move(pRoutine), &MnCoroutine::Ended, _state);
  _state->routine = inner;
}

void MnCoroutine::Stop() {
  if (!_state->routine.Ctl()) return;
  Routines::Stop(_state->routine);
  _state->isRunning = false;
}

void MnCoroutine::Ended(void* pState) { static_cast<State*>(pState)->isRunning = false; }

}  // namespace MorvinEngine::Design
