#pragma once
// Fits a perspective camera's vertical field of view to the screen's aspect ratio.
#include <optional>

#include "engine/design/MnCoroutine.h"
#include "engine/ui/MnScreenManager.h"
#include "engine/design/MnTaskManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"

namespace MorvinEngine::Game {

class MnAspectRatioFreeCamera : public Component {
 public:
  Ref<::Camera> Camera;    // none: the camera on the same object
  float FieldOfView = 60;  // authored vertical field of view, degrees
  float Factor = 0;        // 0 applies the full adjustment, 1 keeps FieldOfView

  Vec2 AspectRatio() const { return _aspectRatio; }
  void SetAspectRatio(Vec2 pValue);

  // Scales FieldOfView by reference ratio / screen ratio, blended by Factor.
  void UpdateAspectRatio();

  void OnDestroy() override;
  void Awake() override;
  void Start() override;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Camera", &MnAspectRatioFreeCamera::Camera);
    f.Field("FieldOfView", &MnAspectRatioFreeCamera::FieldOfView, {1, 179});
    f.Field("AspectRatio", &MnAspectRatioFreeCamera::_aspectRatio);
    f.Field("Factor", &MnAspectRatioFreeCamera::Factor, {0, 1});
  }

 private:
  void OnScreenChanged();
  Routine UpdateAspectRatioAsync();

  Vec2 _aspectRatio{16, 9};
  std::optional<Design::MnCoroutine> _updateAsync;
  // Kept to undo the set-up without making the singletons again during teardown.
  Ref<MnTaskManager> _taskManager;
  Ref<UI::MnScreenManager> _screenManager;
};

}  // namespace MorvinEngine::Game
