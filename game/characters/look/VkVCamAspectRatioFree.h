#pragma once
// Sets the field of view of the menu and cinematic camera rigs from the screen's aspect ratio,
// between two calibration points, and again one frame after each screen change.
#include <optional>
#include <vector>

#include "engine/design/MnCoroutine.h"
#include "engine/design/MnTaskManager.h"
#include "engine/ui/MnScreenManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace MorvinEngine::Game {

class VkVCamAspectRatioFree : public Component {
 public:
  std::vector<Ref<::Camera>> _cameras;
  float _firstAspectRatio = 4.0f / 3.0f;
  float _firstFOVValue = 60;
  float _secondAspectRatio = 16.0f / 9.0f;
  float _secondFOVValue = 60;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Cameras", &VkVCamAspectRatioFree::_cameras);
    f.Field("FirstAspectRatio", &VkVCamAspectRatioFree::_firstAspectRatio, {0.1, 10});
    f.Field("FirstFOVValue", &VkVCamAspectRatioFree::_firstFOVValue, {1, 179});
    f.Field("SecondAspectRatio", &VkVCamAspectRatioFree::_secondAspectRatio, {0.1, 10});
    f.Field("SecondFOVValue", &VkVCamAspectRatioFree::_secondFOVValue, {1, 179});
  }

  void OnDestroy() override;
  void Awake() override;
  void Start() override;

  // The field of view for a width-to-height ratio.
  float FieldOfViewFor(float pAspectRatio) const;
  void Apply();

 private:
  void OnScreenChanged();
  Routine UpdateAsync();

  std::optional<Design::MnCoroutine> _updateAsync;
  Ref<MnTaskManager> _taskManager;
  Ref<UI::MnScreenManager> _screenManager;
};

}  // namespace MorvinEngine::Game
