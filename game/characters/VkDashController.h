/*
 * Pairs a timed routine with a move controller that is disabled while the dash lasts. The
 * component's own enabled flag marks the dash, so it must be off at rest.
 */
#pragma once
// The horizontal dash: a straight burst at DashSpeed without gravity for DashLifetime.
#include "engine/design/MnCoroutine.h"
#include "game/characters/VkDoubleController.h"
#include "game/characters/VkMoveController.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"

class VkDashController : public VkDoubleController {
 public:
  Ref<VkMoveController> MoveController;
  Ref<ParticleSystem> DashFx;
  Ref<GameObject> DashSmokePosition;
  Ref<AudioSource> DashSfx;

  template <typename F> static void Describe(F& f) {
    VkDoubleController::Describe(f);
    f.Field("MoveController", &VkDashController::MoveController);
    f.Field("DashFx", &VkDashController::DashFx);
    f.Field("DashSmokePosition", &VkDashController::DashSmokePosition);
    f.Field("DashSfx", &VkDashController::DashSfx);
  }

  void Awake() override;
  // A revive in mid-dash must restore gravity and walking speed; with no dash running, the same
  // call just sets the resting values again.
  void Revive() override { StopDash(); }
  bool StartDash() override;
  void StopDash() override;

 private:
  Routine DashAsync();

  Ref<Rigidbody2D> _rigidBody2D;
  MorvinEngine::Design::MnCoroutine _dashRoutine{this};
};
