#pragma once
// The arena's game camera: keeps the arena's width on every screen shape and holds what other
// code reaches through it (the shake, the replay recorder, the alert filter, the interface camera).
#include "engine/game/MnAspectRatioFreeCamera.h"
#include "game/characters/look/VkColorFilter.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/services/FrameRecorder.h"

class VkCamera : public MorvinEngine::Game::MnAspectRatioFreeCamera {
 public:
  static const int TRIGGER_SHAKE;

  Ref<Animator> CameraAnimator;
  Ref<FrameRecorder> Recorder;
  Ref<VkColorFilter> AlertPostFx;  // the alert and speed-up colour filter
  Ref<::Camera> UICamera;

  template <typename F> static void Describe(F& f) {
    MnAspectRatioFreeCamera::Describe(f);
    f.Field("CameraAnimator", &VkCamera::CameraAnimator);
    f.Field("Recorder", &VkCamera::Recorder);
    f.Field("AlertPostFx", &VkCamera::AlertPostFx);
    f.Field("UICamera", &VkCamera::UICamera);
  }

  // Restarts the shake, even during one.
  void Shake();
};

// Passes authored events on to the camera's shake.
class VkShakeCameraPlayer : public Component {
 public:
  Ref<VkCamera> _camera;
  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Camera", &VkShakeCameraPlayer::_camera);
  }
  void Shake() {
    if (VkCamera* c = _camera.Get()) c->Shake();
  }
};
