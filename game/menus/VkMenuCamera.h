#pragma once
// The camera of the menu scene. Every panel has its place in a grid; a move slides the camera one
// step and hands the focus from the panel it leaves to the panel it reaches. The panels' canvases
// follow the camera: a panel one step to the right of the camera sits one screen to the right.
#include <optional>
#include <vector>

#include "game/menus/VkIPanel.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"

// A panel's place in the menu grid, in steps.
struct VkMenuPlace {
  Ref<GameObject> Panel;
  Vec2 Cell{0, 0};

  template <typename F> static void Describe(F& f) {
    f.Field("Panel", &VkMenuPlace::Panel);
    f.Field("Cell", &VkMenuPlace::Cell);
  }
};

class VkMenuCamera : public Component {
 public:
  static inline const int TRIGGER_BREATH = Animator::StringToHash("BREATH");
  static inline const int TRIGGER_SHAKE = Animator::StringToHash("SHAKE");

  float _moveDuration = 0.5f;
  AnimationCurve _movingCurve;  // over 0..1; no keys moves linearly
  float _horizontalDistance = 1;
  float _verticalDistance = 1;
  Ref<GameObject> _cameraTransform;
  Ref<AudioSource> _sfx;
  Ref<Animator> _animator;
  Ref<::Camera> _camera;
  std::vector<VkMenuPlace> _places;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("MoveDuration", &VkMenuCamera::_moveDuration, {0, 60});
    f.Field("MovingCurve", &VkMenuCamera::_movingCurve);
    f.Field("HorizontalDistance", &VkMenuCamera::_horizontalDistance, {0, 100});
    f.Field("VerticalDistance", &VkMenuCamera::_verticalDistance, {0, 100});
    f.Field("CameraTransform", &VkMenuCamera::_cameraTransform);
    f.Field("Sfx", &VkMenuCamera::_sfx);
    f.Field("Animator", &VkMenuCamera::_animator);
    f.Field("Camera", &VkMenuCamera::_camera);
    f.Field("Places", &VkMenuCamera::_places);
  }

  Transform* CameraTransform() const;
  Animator* GetAnimator() const { return _animator.Get(); }

  void Left(VkIPanel* pFrom, VkIPanel* pTo);
  void Right(VkIPanel* pFrom, VkIPanel* pTo);
  void Up(VkIPanel* pFrom, VkIPanel* pTo);
  void Down(VkIPanel* pFrom, VkIPanel* pTo);
  // True from a move's start until its end step has run.
  bool IsMoving() const { return _moving > 0; }

  void Shake();
  void Breath();

  // The camera position that shows the panel on this object, from its place in the grid.
  std::optional<Vec3> PositionOf(const GameObject* pPanel) const;

  void Start() override;
  void LateUpdate() override;

 private:
  void Move(VkIPanel* pFrom, VkIPanel* pTo, Vec3 pTranslation);
  Routine MoveAsync(Ref<Component> pFrom, Ref<Component> pTo, Vec3 pTranslation);
  float Curve(float pTime) const;
  int _moving = 0;
};
