/*
 * Converts points between world, viewport (0 to 1 across the view) and screen pixels, and picks
 * the main camera. Screen conversions go through the viewport ones, which rest on HalfHeightAt and
 * Aspect, so both projections share the same code. Cameras list themselves with Renderer for as
 * long as they exist, and Main searches that list.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/render/Renderer.h"

VK_REGISTER_TYPE(Camera);

Camera::Camera() { Renderer::Register(this); }
Camera::~Camera() { Renderer::Unregister(this); }

Camera* Camera::Main() {
  Camera* first = nullptr;
  for (Camera* c : Renderer::Cameras()) {
    if (!c->GetGameObject() || !c->GetGameObject()->IsLive() || !c->IsActiveAndEnabled()) continue;
    if (c->GetGameObject()->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

int Camera::PixelWidth() const {
  int w = TargetTexture ? TargetTexture->Width() : Renderer::Width();
  return static_cast<int>(std::lround(w * ViewportRect.width));
}
int Camera::PixelHeight() const {
  int h = TargetTexture ? TargetTexture->Height() : Renderer::Height();
  return static_cast<int>(std::lround(h * ViewportRect.height));
}
float Camera::Aspect() const {
  int h = PixelHeight();
  // A view without height gets aspect 1 instead of a division by zero.
  return h > 0 ? static_cast<float>(PixelWidth()) / h : 1.0f;
}

float Camera::HalfHeightAt(float distance) const {
  if (Orthographic) return OrthographicSize;
  return distance * TanHalfFov();
}

float Camera::TanHalfFov() const {
  // _tanFor starts at -1, outside the field's declared range, so the first call computes the
  // tangent.
  if (FieldOfView != _tanFor) {  // worked out once per field of view
    _tan = std::tan(FieldOfView * 0.5f * kDeg2Rad);
    _tanFor = FieldOfView;
  }
  return _tan;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 c = GetTransform().Position();
  float d = world.z - c.z;
  float half = HalfHeightAt(d);
  // Happens in perspective at the camera's own depth, where the view has no size to divide by; the
  // centre stands for every such point.
  if (half == 0) return {0.5f, 0.5f, d};
  float halfW = half * Aspect();
  // With orthographic size 5 and aspect 2, halfW is 10, so a point 5 to the right of the camera
  // lands at 0.5 + 5 / 20 = 0.75.
  return {0.5f + (world.x - c.x) / (2 * halfW), 0.5f + (world.y - c.y) / (2 * half), d};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 vp) const {
  Vec3 c = GetTransform().Position();
  float half = HalfHeightAt(vp.z);
  float halfW = half * Aspect();
  return {c.x + (vp.x - 0.5f) * 2 * halfW, c.y + (vp.y - 0.5f) * 2 * half, c.z + vp.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = WorldToViewportPoint(world);
  int tw = TargetTexture ? TargetTexture->Width() : Renderer::Width();
  int th = TargetTexture ? TargetTexture->Height() : Renderer::Height();
  return {ViewportRect.x * tw + v.x * PixelWidth(), ViewportRect.y * th + v.y * PixelHeight(), v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  int tw = TargetTexture ? TargetTexture->Width() : Renderer::Width();
  int th = TargetTexture ? TargetTexture->Height() : Renderer::Height();
  // At least one pixel, so that an empty viewport does not divide by zero.
  float pw = static_cast<float>(std::max(1, PixelWidth())), ph = static_cast<float>(std::max(1, PixelHeight()));
  return ViewportToWorldPoint({(screen.x - ViewportRect.x * tw) / pw, (screen.y - ViewportRect.y * th) / ph, screen.z});
}

bool Camera::InView(Vec3 world) const {
  Vec3 v = WorldToViewportPoint(world);
  // In perspective, points behind the camera have a negative distance and would be mirrored into
  // the view without this test.
  if (!Orthographic && v.z < NearClipPlane) return false;
  return v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1 && v.z <= FarClipPlane;
}
