#include "engine/design/MnCoroutine.h"

namespace MorvinEngine::Design {

MnCoroutine::MnCoroutine(Component* pOwner) : _state(std::make_shared<State>()) {
  _state->caller = Ref<Component>(pOwner);
}

void MnCoroutine::Start(Routine pRoutine, bool pStop) {
  if (pStop) Stop();
  Component* owner = _state->caller.Get();
  if (!owner || owner->IsDestroying() || !owner->GetGameObject()->ActiveInHierarchy()) return;
  _state->wrapper = owner->StartRoutine(Run(_state, std::move(pRoutine)));
}

void MnCoroutine::Stop() {
  if (!_state->routine.Ctl()) return;
  // The watcher goes first, so that it does not take the stop for an end.
  Routines::Stop(_state->wrapper);
  Routines::Stop(_state->routine);
  _state->isRunning = false;
}

Routine MnCoroutine::Run(std::shared_ptr<State> pState, Routine pRoutine) {
  pState->isRunning = true;
  Component* owner = pState->caller.Get();
  RoutineHandle inner = owner ? owner->StartRoutine(std::move(pRoutine)) : RoutineHandle();
  pState->routine = inner;
  co_await inner;
  pState->isRunning = false;
}

}  // namespace MorvinEngine::Design
