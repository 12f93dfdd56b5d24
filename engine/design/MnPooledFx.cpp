/*
 * Plays a particle effect, counts down its duration and then deactivates the object to return it
 * to the pool.
 */
#include "engine/design/MnPooledFx.h"

#include "platform/core/Reflect.h"

namespace MorvinEngine::Design {

void MnPooledFx::Play() {
  ParticleSystem* fx = Fx.Get();
  if (fx) fx->Stop();
  float d = OverrideDuration > 0 ? OverrideDuration : (fx ? fx->Duration : 0);
  if (GetGameObject()->ActiveInHierarchy()) StartRoutine(CountdownAsync(d));
  if (fx) fx->Play();
}

Routine MnPooledFx::CountdownAsync(float pDuration) {
  co_await CountDown(pDuration);
  Stop();
}

void MnPooledFx::Stop() {
  // Also ends a pending countdown, which could otherwise switch the object off after it was handed
  // out again.
  StopAllRoutines();
  if (auto* fx = Fx.Get()) fx->Stop();
  GetGameObject()->SetActive(false);
}

VK_REGISTER_TYPE_AS(MnPooledFx, "MnPooledFx");

}  // namespace MorvinEngine::Design
