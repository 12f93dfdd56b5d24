#pragma once
#include <memory>

#include "platform/core/Reflect.h"
#include "platform/render/DrawTape.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

enum class SpriteDrawMode { Simple };
VK_ENUM_NAMES(SpriteDrawMode, {"Simple", SpriteDrawMode::Simple})

// Draws a sprite at its transform: the sprite's pivot at the position, scaled and rotated with it.
class SpriteRenderer : public RendererComponent {
 public:
  std::shared_ptr<::Sprite> Sprite;  // null draws nothing
  ::Color Color = ::Color::White();
  bool FlipX = false;
  bool FlipY = false;
  SpriteDrawMode DrawMode = SpriteDrawMode::Simple;

  template <typename F> static void Describe(F& f) {
    RendererComponent::Describe(f);
    f.Field("Sprite", &SpriteRenderer::Sprite);
    f.Field("Color", &SpriteRenderer::Color);
    f.Field("FlipX", &SpriteRenderer::FlipX);
    f.Field("FlipY", &SpriteRenderer::FlipY);
    f.Field("DrawMode", &SpriteRenderer::DrawMode);
  }

  // World-space bounds (axis-aligned, before rotation).
  Rect Bounds() const;
  void Draw(const RenderView& view) override;
  bool Keep(DrawTape& tape) const override;

  // What drawing reads of it.
  struct Look {
    ::Sprite* sprite;
    ::Color color;
    Vec3 position;
    Vec2 scale;
    float rotation;
    bool flipX, flipY;
    bool tintChosen;      // tinted is the texture of the plain tinted copy, chosen when taken
    SDL_Texture* tinted;  // null: tinted by the renderer
  };
  static void DrawLook(const Look& look, const RenderView& view);

 private:
  mutable SpriteHold _hold;  // on Sprite, for the tapes that keep it
  Look LookNow() const;
  static void ChooseTint(Look& look, const RenderView& view, DrawTape& tape);
  // Where the sprite is drawn in the view, and at what size; false when not drawn.
  static bool Place(const Look& look, const RenderView& view, Vec2& pixel, float& width, float& height);
};

// Registers the sprite loader for std::shared_ptr<Sprite> designer fields (idempotent).
void RegisterSpriteLoader();
