/*
 * Launches a projectile and moves it by a routine that evaluates ComputePosition each frame from
 * the accumulated time, so position errors do not add up between frames.
 */
#include "engine/physics/MnProjectileBase.h"

#include "platform/core/Time.h"

namespace MorvinEngine::Physics {

void MnProjectileBase::Awake() { ComputeParameters(); }

void MnProjectileBase::ComputeParameters() { _initialPosition = GetTransform().Position(); }

void MnProjectileBase::Launch(bool pComputeParameters) { Launch(pComputeParameters, GetTransform().Position()); }

void MnProjectileBase::Launch(bool pComputeParameters, Vec3 pStartPosition) {
  // Must precede ComputeParameters, whose base version reads the start back from the transform.
  GetTransform().SetPosition(pStartPosition);
  _initialPosition = pStartPosition;
  if (pComputeParameters) ComputeParameters();
  _hasBeenLaunch = true;
  // Ends the routine of an earlier launch, so that two do not move the object.
  _updateAsync.Stop();
  _updateAsync.Start(UpdatePosition(), true);
}

Routine MnProjectileBase::UpdatePosition() {
  float t = 0;
  for (;;) {
    t += Time::DeltaTime();
    GetTransform().SetPosition(ComputePosition(t));
    co_await NextFrame();
  }
}

void MnProjectileBase::UpdatePosition(float pTime) { GetTransform().SetPosition(ComputePosition(pTime)); }

void MnProjectileBase::Stop() {
  _hasBeenLaunch = false;
  _updateAsync.Stop();
  StopAllRoutines();
}

void MnProjectileBase::ResetPosition() { GetTransform().SetPosition(_initialPosition); }

}  // namespace MorvinEngine::Physics
