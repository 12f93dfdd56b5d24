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
  SpriteDrawMode DrawMode = SpriteDrawMode::Simple;

  // What it draws, set through the setters: a camera taken onto a tape reads their copies beside the
  // renderer's place among those shown, not the renderer.
  const std::shared_ptr<::Sprite>& Sprite() const { return _sprite; }  // null draws nothing
  void SetSprite(std::shared_ptr<::Sprite> sprite);
  const ::Color& Color() const { return _color; }
  void SetColor(const ::Color& color);
  bool FlipX() const { return _flipX; }
  void SetFlipX(bool flip);
  bool FlipY() const { return _flipY; }
  void SetFlipY(bool flip);

  template <typename F> static void Describe(F& f) {
    RendererComponent::Describe(f);
    f.Field("Sprite", &SpriteRenderer::_sprite);
    f.Field("Color", &SpriteRenderer::_color);
    f.Field("FlipX", &SpriteRenderer::_flipX);
    f.Field("FlipY", &SpriteRenderer::_flipY);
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

 protected:
  void CopyShown(ShownRenderer& shown) const override;

 private:
  // Keep, from the renderer's copy among the shown ones.
  static void KeepShown(ShownRenderer& shown, DrawTape& tape);
  std::shared_ptr<::Sprite> _sprite;
  ::Color _color = ::Color::White();
  bool _flipX = false;
  bool _flipY = false;
  mutable SpriteHold _hold;  // on Sprite, for the tapes that keep it
  Look LookNow() const;
  static void ChooseTint(Look& look, const RenderView& view, DrawTape& tape);
  // Where the sprite is drawn in the view, and at what size; false when not drawn.
  static bool Place(const Look& look, const RenderView& view, Vec2& pixel, float& width, float& height);
};

// Registers the sprite loader for std::shared_ptr<Sprite> designer fields (idempotent).
void RegisterSpriteLoader();
