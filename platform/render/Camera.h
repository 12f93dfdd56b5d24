#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/render/Sprite.h"

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
VK_ENUM_NAMES(CameraClearFlags, {"Skybox", CameraClearFlags::Skybox}, {"SolidColor", CameraClearFlags::SolidColor},
              {"Depth", CameraClearFlags::Depth}, {"Nothing", CameraClearFlags::Nothing})

// A view of the world. Looks along +z from its transform's position (objects usually at z 0, the camera at -10).
// Orthographic: OrthographicSize is half the view height in world units.
// Perspective: the view height at distance d is 2·d·tan(FieldOfView/2).
// Screen points are in pixels with (0, 0) at the bottom-left; a screen point's z is the distance from the camera.
class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  bool Orthographic = true;
  float OrthographicSize = 5;
  float FieldOfView = 60;  // vertical, degrees
  float NearClipPlane = 0.3f;
  float FarClipPlane = 1000;
  float Depth = 0;  // lower draws first
  Color BackgroundColor{0.19f, 0.3f, 0.47f, 1};
  CameraClearFlags ClearFlags = CameraClearFlags::SolidColor;
  uint32_t CullingMask = 0xffffffffu;            // bit per object layer
  Rect ViewportRect{0, 0, 1, 1};                 // normalised, of the target
  std::shared_ptr<RenderTexture> TargetTexture;  // null: the screen

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Orthographic", &Camera::Orthographic);
    f.Field("OrthographicSize", &Camera::OrthographicSize, {0.01, 1000});
    f.Field("FieldOfView", &Camera::FieldOfView, {1, 179});
    f.Field("NearClipPlane", &Camera::NearClipPlane, {0, 100000});
    f.Field("FarClipPlane", &Camera::FarClipPlane, {0, 100000});
    f.Field("Depth", &Camera::Depth, {-100, 100});
    f.Field("BackgroundColor", &Camera::BackgroundColor);
    f.Field("ClearFlags", &Camera::ClearFlags);
    f.Field("CullingMask", &Camera::CullingMask);
    f.Field("ViewportRect", &Camera::ViewportRect);
  }

  // The enabled camera tagged "MainCamera", else the first enabled camera, else null.
  static Camera* Main();

  // Pixel size of what the camera draws into (its viewport of the target).
  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;
  // Half the view height in world units at a distance (the orthographic size when orthographic).
  float HalfHeightAt(float distance) const;
  // tan(FieldOfView / 2): the perspective view's half height a unit away.
  float TanHalfFov() const;

  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  // Whether a world point lies inside the view.
  bool InView(Vec3 world) const;

  bool Renders(int layer) const { return layer >= 0 && layer < 32 && (CullingMask >> layer) & 1u; }

 private:
  mutable float _tanFor = -1, _tan = 0;  // tan(FieldOfView / 2) for the field of view _tanFor
};
