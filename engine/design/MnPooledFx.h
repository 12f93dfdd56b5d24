#pragma once
// A pooled particle effect that goes back to its pool (deactivates itself) once it has played.
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace MorvinEngine::Design {

class MnPooledFx : public Component {
 public:
  Ref<ParticleSystem> Fx;
  float OverrideDuration = -1;  // above 0: used in place of the effect's own duration

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Fx", &MnPooledFx::Fx);
    f.Field("OverrideDuration", &MnPooledFx::OverrideDuration, {-1, 600});
  }

  // Room for the countdown made with the effect: a pooled effect first played mid-round allocates nothing.
  void Awake() override { _routines.reserve(1); }
  // Restarts the effect and schedules its return to the pool.
  virtual void Play();
  // Stops it at once and returns it to the pool.
  void Stop();

 private:
  Routine CountdownAsync(float pDuration);
};

}  // namespace MorvinEngine::Design
