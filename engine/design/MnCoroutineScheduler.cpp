/*
 * Builds a coroutine that waits, then calls an action repeatedly with a wait after each call.
 */
#include "engine/design/MnCoroutineScheduler.h"

namespace MorvinEngine::Design {

Routine MnCoroutineScheduler::Launch(Action pMethod, int pCounter, float pPreWaitingTime, float pWaitingTime,
                                     Action pCallback) {
  return Repeat(std::move(pMethod), pCounter, pPreWaitingTime, pWaitingTime, std::move(pCallback));
}

Routine MnCoroutineScheduler::Repeat(Action pMethod, int pCounter, float pPreWaitingTime, float pWaitingTime,
                                     Action pCallback) {
  co_await WaitForSeconds(pPreWaitingTime);
  int counter = 0;
  while (true) {
    // Checked after the wait, so the callback comes one wait after the last call: with 2 calls, a
    // first wait of 1 and then waits of 3, calls fall at 1 and 4, the callback at 7.
    if (pCounter != 0 && counter >= pCounter) {
      if (pCallback) pCallback();
      co_return;
    }
    ++counter;
    if (pMethod) pMethod();
    co_await WaitForSeconds(pWaitingTime);
  }
}

}  // namespace MorvinEngine::Design
