#include "engine/design/MnPooledFx.h"

#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

namespace MorvinEngine::Design {

void MnPooledFx::Play() {
  ParticleSystem* fx = Fx.Get();
  if (fx) fx->Stop();
  float d = OverrideDuration > 0 ? OverrideDuration : (fx ? fx->Duration : 0);
  if (GetGameObject()->ActiveInHierarchy()) StartRoutine(CountdownAsync(d));
  if (fx) fx->Play();
}

Routine MnPooledFx::CountdownAsync(float pDuration) {
  float remaining = pDuration;
  while (remaining > 0) {
    remaining -= Time::DeltaTime();
    co_await NextFrame();
  }
  Stop();
}

void MnPooledFx::Stop() {
  StopAllRoutines();
  if (auto* fx = Fx.Get()) fx->Stop();
  GetGameObject()->SetActive(false);
}

VK_REGISTER_TYPE_AS(MnPooledFx, "MnPooledFx");

}  // namespace MorvinEngine::Design
