/*
 * Works out one field of view from the screen's shape and writes it to the listed cameras. Awake
 * applies it at once; Start obtains a task and subscribes to screen changes, each of which starts
 * the task to apply it a frame later. OnDestroy gives up both the task and the subscription.
 */
#include "game/characters/look/VkVCamAspectRatioFree.h"

#include <algorithm>

#include "platform/core/Reflect.h"
#include "platform/device/Screen.h"

namespace MorvinEngine::Game {

// With 60 at 4:3 and 50 at 16:9, a 16:10 screen has t = 0.267 / 0.444 = 0.6 and gets 54. Ratios
// outside the two points are held at the nearer end.
float VkVCamAspectRatioFree::FieldOfViewFor(float pAspectRatio) const {
  float span = _secondAspectRatio - _firstAspectRatio;
  // Equal calibration ratios: below or at the first one gives the first value.
  float t = span != 0 ? (pAspectRatio - _firstAspectRatio) / span : (pAspectRatio > _firstAspectRatio ? 1.0f : 0.0f);
  t = std::clamp(t, 0.0f, 1.0f);
  return _firstFOVValue + (_secondFOVValue - _firstFOVValue) * t;
}

void VkVCamAspectRatioFree::Apply() {
  int w = Screen::Width(), h = Screen::Height();
  // Without a usable size the cameras keep their value, and the division below never meets a zero
  // height.
  if (w <= 0 || h <= 0) return;
  float fov = FieldOfViewFor(static_cast<float>(w) / static_cast<float>(h));
  for (auto& c : _cameras)
    if (::Camera* camera = c.Get()) camera->FieldOfView = fov;
}

void VkVCamAspectRatioFree::Awake() { Apply(); }

void VkVCamAspectRatioFree::Start() {
  if (MnTaskManager* tasks = MnTaskManager::Instance()) {
    _taskManager = Ref<MnTaskManager>(tasks);
    _updateAsync = tasks->CreateTask();
  }
  if (UI::MnScreenManager* screens = UI::MnScreenManager::Instance()) {
    _screenManager = Ref<UI::MnScreenManager>(screens);
    screens->OnScreenChanged().Add(this, &VkVCamAspectRatioFree::OnScreenChanged);
  }
}

void VkVCamAspectRatioFree::OnScreenChanged() {
  if (_updateAsync) _updateAsync->Start(UpdateAsync(), true);
}

Routine VkVCamAspectRatioFree::UpdateAsync() {
  co_await NextFrame();
  Apply();
}

void VkVCamAspectRatioFree::OnDestroy() {
  if (_updateAsync && _taskManager) _updateAsync->Stop();
  _updateAsync.reset();
  if (UI::MnScreenManager* screens = _screenManager.Get())
    screens->OnScreenChanged().Remove(this, &VkVCamAspectRatioFree::OnScreenChanged);
}

VK_REGISTER_TYPE_AS(VkVCamAspectRatioFree, "VkVCamAspectRatioFree");

}  // namespace MorvinEngine::Game
