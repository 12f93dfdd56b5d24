#pragma once
#include <functional>
#include <utility>

#include "platform/core/Routine.h"

namespace MorvinEngine::Design {

// Builds repeat routines: after a first wait, call an action, wait, and again, pCounter times
// (0: without end), then call pCallback. Waits are in scaled game time. The routine is not
// started: the caller starts it on a component.
class MnCoroutineScheduler {
 public:
  using Action = std::function<void()>;

  static Routine Launch(Action pMethod, int pCounter, float pPreWaitingTime, float pWaitingTime, Action pCallback = {});

  template <typename T1> static Routine Launch(std::function<void(T1)> pMethod, T1 pParam1, int pCounter,
                                               float pPreWaitingTime, float pWaitingTime, Action pCallback = {}) {
    return Repeat(Bind(std::move(pMethod), std::move(pParam1)), pCounter, pPreWaitingTime, pWaitingTime,
                  std::move(pCallback));
  }
  template <typename T1, typename T2> static Routine Launch(std::function<void(T1, T2)> pMethod, T1 pParam1, T2 pParam2,
                                                            int pCounter, float pPreWaitingTime, float pWaitingTime,
                                                            Action pCallback = {}) {
    return Repeat(Bind(std::move(pMethod), std::move(pParam1), std::move(pParam2)), pCounter, pPreWaitingTime,
                  pWaitingTime, std::move(pCallback));
  }
  template <typename T1, typename T2, typename T3>
  static Routine Launch(std::function<void(T1, T2, T3)> pMethod, T1 pParam1, T2 pParam2, T3 pParam3, int pCounter,
                        float pPreWaitingTime, float pWaitingTime, Action pCallback = {}) {
    return Repeat(Bind(std::move(pMethod), std::move(pParam1), std::move(pParam2), std::move(pParam3)), pCounter,
                  pPreWaitingTime, pWaitingTime, std::move(pCallback));
  }
  template <typename T1, typename T2, typename T3, typename T4>
  static Routine Launch(std::function<void(T1, T2, T3, T4)> pMethod, T1 pParam1, T2 pParam2, T3 pParam3, T4 pParam4,
                        int pCounter, float pPreWaitingTime, float pWaitingTime, Action pCallback = {}) {
    return Repeat(
        Bind(std::move(pMethod), std::move(pParam1), std::move(pParam2), std::move(pParam3), std::move(pParam4)),
        pCounter, pPreWaitingTime, pWaitingTime, std::move(pCallback));
  }

 private:
  // The arguments are kept once and handed unchanged (as copies) to every call.
  template <typename M, typename... P> static Action Bind(M pMethod, P... pParams) {
    if (!pMethod) return {};
    return [m = std::move(pMethod), ... p = std::move(pParams)] { m(p...); };
  }
  static Routine Repeat(Action pMethod, int pCounter, float pPreWaitingTime, float pWaitingTime, Action pCallback);
};

}  // namespace MorvinEngine::Design
