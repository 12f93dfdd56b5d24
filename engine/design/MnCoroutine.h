#pragma once
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace MorvinEngine::Design {

// A restartable routine handle bound to one owner component. Copies share the same handle.
class MnCoroutine {
 public:
  explicit MnCoroutine(Component* pOwner);

  // Runs the routine on the owner; its first step runs before this returns. With pStop the
  // previous run is stopped first. Nothing starts while the owner's object is off in its hierarchy.
  void Start(Routine pRoutine, bool pStop = true);
  void Stop();
  bool IsRunning() const { return _state->isRunning; }

 private:
  struct State {
    Ref<Component> caller;
    bool isRunning = false;
    RoutineHandle routine;  // the routine last started
  };
  // The routine ran to its end by itself.
  static void Ended(void* pState);

  std::shared_ptr<State> _state;
};

}  // namespace MorvinEngine::Design
