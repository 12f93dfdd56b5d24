#pragma once
// Slides the match camera's rig sideways and rolls it slightly toward where the fighters are.
#include <vector>

#include "platform/core/GameObject.h"

class VkDynamicCamera : public Component {
 public:
  float _translationXMax = 0;
  float _rotationZMax = 0;  // degrees
  float _translationSpeed = 1;
  float _rotationSpeed = 1;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("TranslationXMax", &VkDynamicCamera::_translationXMax, {0, 10});
    f.Field("RotationZMax", &VkDynamicCamera::_rotationZMax, {0, 90});
    f.Field("TranslationSpeed", &VkDynamicCamera::_translationSpeed, {0, 100});
    f.Field("RotationSpeed", &VkDynamicCamera::_rotationSpeed, {0, 100});
  }

  // Follows the game manager's fighters once they exist.
  void Init();
  // Follows these fighters, with the offset at its maximum from pDistanceMax on.
  void Init(Transform* pCameraRig, std::vector<Transform*> pPlayers, float pDistanceMax);
  void Update() override;

  float TranslationTarget() const { return _translationTarget; }
  float RotationTarget() const { return _rotationTarget; }
  float DistanceMax() const { return _distanceMax; }

 private:
  Ref<GameObject> _cameraTransform;
  std::vector<Ref<GameObject>> _playerTransforms;
  float _distanceMax = 0;
  float _translationTarget = 0;
  float _rotationTarget = 0;
  float _rotationZ = 0;
  bool _initialised = false;
};
