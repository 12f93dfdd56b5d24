/*
 * Scales a camera's field of view by how far the screen's ratio lies from a reference ratio. Awake
 * finds the camera and applies the first adjustment; Start subscribes to screen changes, and each
 * change starts a task that recomputes one frame later. The input is the authored FieldOfView, not
 * the camera's current one, so repeated updates do not add up.
 */
#include "engine/game/MnAspectRatioFreeCamera.h"

namespace MorvinEngine::Game {

void MnAspectRatioFreeCamera::SetAspectRatio(Vec2 pValue) {
  _aspectRatio = pValue;
  UpdateAspectRatio();
}

void MnAspectRatioFreeCamera::UpdateAspectRatio() {
  ::Camera* camera = Camera.Get();
  if (!camera) return;
  float a = camera->Aspect();
  // A degenerate screen or reference ratio leaves the camera as it is.
  if (!(a > 0) || !(_aspectRatio.x > 0) || !(_aspectRatio.y > 0)) return;
  float r = _aspectRatio.x / _aspectRatio.y;
  float adjusted = FieldOfView * (r / a);
  // With FieldOfView 60, reference 16:9 and a 4:3 screen, adjusted is 80; Factor 0.5 then gives
  // 70.
  camera->FieldOfView = adjusted + Factor * (FieldOfView - adjusted);
}

void MnAspectRatioFreeCamera::Awake() {
  if (!Camera) Camera = Ref<::Camera>(GetComponent<::Camera>());
  UpdateAspectRatio();
}

void MnAspectRatioFreeCamera::Start() {
  MnTaskManager* tasks = MnTaskManager::Instance();
  UI::MnScreenManager* screens = UI::MnScreenManager::Instance();
  if (tasks) {
    _taskManager = Ref<MnTaskManager>(tasks);
    _updateAsync = tasks->CreateTask();
  }
  if (screens) {
    _screenManager = Ref<UI::MnScreenManager>(screens);
    screens->OnScreenChanged().Add(this, &MnAspectRatioFreeCamera::OnScreenChanged);
  }
}

void MnAspectRatioFreeCamera::OnScreenChanged() {
  if (_updateAsync) _updateAsync->Start(UpdateAspectRatioAsync(), true);
}

Routine MnAspectRatioFreeCamera::UpdateAspectRatioAsync() {
  co_await NextFrame();
  UpdateAspectRatio();
}

void MnAspectRatioFreeCamera::OnDestroy() {
  if (_updateAsync && _taskManager) _updateAsync->Stop();
  // With the task gone, a late OnScreenChanged does nothing.
  _updateAsync.reset();
  if (UI::MnScreenManager* screens = _screenManager.Get())
    screens->OnScreenChanged().Remove(this, &MnAspectRatioFreeCamera::OnScreenChanged);
}

VK_REGISTER_TYPE_AS(MnAspectRatioFreeCamera, "MnAspectRatioFreeCamera");

}  // namespace MorvinEngine::Game
