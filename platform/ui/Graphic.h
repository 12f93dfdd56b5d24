#pragma once
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/render/Sprite.h"

struct SDL_Renderer;
class Canvas;
class RectTransform;

// Where UI graphics draw: the renderer, the target height (to flip y) and the inherited alpha.
struct UiDrawContext {
  SDL_Renderer* renderer = nullptr;
  int width = 0, height = 0;
  float alpha = 1;
};

// Base of drawable UI elements. Drawn in hierarchy order (children over parents).
class Graphic : public Component {
 public:
  ::Color Color = ::Color::White();
  bool RaycastTarget = true;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Color", &Graphic::Color);
    f.Field("RaycastTarget", &Graphic::RaycastTarget);
  }

  RectTransform* GetRectTransform() const;
  Canvas* GetCanvas() const;
  // Multiplied with Color when drawn (selectable transitions).
  ::Color Tint() const { return _tint; }
  void SetTint(::Color c) { _tint = c; }
  // Whether a screen point hits this graphic (its rectangle by default).
  virtual bool Raycast(Vec2 screenPoint) const;
  virtual void DrawUI(const UiDrawContext& context) = 0;

  void Awake() override;

 private:
  ::Color _tint = ::Color::White();
};

// Sliced: the sprite's border keeps its authored size (times the canvas scale) on any rectangle.
enum class ImageType { Simple, Filled, Sliced };
enum class FillMethod { Horizontal, Vertical, Radial360 };
VK_ENUM_NAMES(ImageType, {"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}, {"Sliced", ImageType::Sliced})
VK_ENUM_NAMES(FillMethod, {"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical},
              {"Radial360", FillMethod::Radial360})

// A sprite stretched over the rectangle (a plain colour without a sprite).
// Filled: FillAmount (0..1) of the picture shows. FillOrigin: horizontal 0 left, 1 right; vertical
// 0 bottom, 1 top; radial 0 bottom, 1 right, 2 top, 3 left.
class Image : public Graphic {
 public:
  std::shared_ptr<::Sprite> Sprite;
  ImageType Type = ImageType::Simple;
  ::FillMethod FillMethod = ::FillMethod::Radial360;
  int FillOrigin = 0;
  float FillAmount = 1;
  bool FillClockwise = true;
  bool PreserveAspect = false;

  template <typename F> static void Describe(F& f) {
    Graphic::Describe(f);
    f.Field("Sprite", &Image::Sprite);
    f.Field("Type", &Image::Type);
    f.Field("FillMethod", &Image::FillMethod);
    f.Field("FillOrigin", &Image::FillOrigin, {0, 3});
    f.Field("FillAmount", &Image::FillAmount, {0, 1});
    f.Field("FillClockwise", &Image::FillClockwise);
    f.Field("PreserveAspect", &Image::PreserveAspect);
  }

  void DrawUI(const UiDrawContext& context) override;
};

// A texture over the rectangle (a camera's render target, a generated picture).
class RawImage : public Graphic {
 public:
  std::shared_ptr<::Texture> Texture;
  Rect UvRect{0, 0, 1, 1};

  template <typename F> static void Describe(F& f) {
    Graphic::Describe(f);
    f.Field("UvRect", &RawImage::UvRect);
  }

  void DrawUI(const UiDrawContext& context) override;
};
