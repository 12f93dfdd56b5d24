#include "platform/render/SpriteRenderer.h"

#include <SDL.h>

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/DrawTape.h"

VK_REGISTER_TYPE(SpriteRenderer);

namespace {
inline Uint8 Byte(float f) { return static_cast<Uint8>(Mathf::Clamp01(f) * 255.0f + 0.5f); }
}  // namespace

Rect SpriteRenderer::Bounds() const {
  if (!Sprite) return {};
  Vec3 p = GetTransform().Position();
  Vec2 s = GetTransform().LossyScale();
  Vec2 size = Sprite->Size();
  float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
  Vec2 pv = Sprite->Pivot();
  return {p.x - pv.x * w, p.y - pv.y * h, w, h};
}

void SpriteRenderer::Draw(const RenderView& view) {
  ::Sprite* sprite = Sprite.get();
  if (!sprite || Color.a <= 0) return;
  const Transform& t = GetTransform();
  Vec2 px;
  float ppu;
  if (!view.Project(t.Position(), px, ppu)) return;
  Vec2 scale = t.LossyScale();
  Vec2 size = sprite->Size();
  float w = size.x * std::fabs(scale.x) * ppu, h = size.y * std::fabs(scale.y) * ppu;
  if (w < 0.5f || h < 0.5f) return;
  float reach = w + h;
  if (px.x + reach < 0 || px.y + reach < 0 || px.x - reach > view.width || px.y - reach > view.height) return;
  bool opaque = false;
  SDL_Texture* tex = sprite->TextureFor(static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)), &opaque);
  if (!tex) return;
  Vec2 pv = sprite->Pivot();
  SDL_FRect dst{px.x - pv.x * w, px.y - (1 - pv.y) * h, w, h};
  SDL_SetTextureColorMod(tex, Byte(Color.r), Byte(Color.g), Byte(Color.b));
  SDL_SetTextureAlphaMod(tex, Byte(Color.a));
  int flip = SDL_FLIP_NONE;
  if (FlipX != (scale.x < 0)) flip |= SDL_FLIP_HORIZONTAL;
  if (FlipY != (scale.y < 0)) flip |= SDL_FLIP_VERTICAL;
  float angle = t.Rotation();
  if (angle == 0 && flip == SDL_FLIP_NONE) {
    // An opaque sprite is a plain copy, far cheaper in software; the shared texture blends again after.
    bool plain = opaque && Color.a >= 1;
    if (plain && (Byte(Color.r) & Byte(Color.g) & Byte(Color.b)) != 255) {
      SDL_Color tint{Byte(Color.r), Byte(Color.g), Byte(Color.b), 255};
      if (SDL_Texture* tinted =
              sprite->TintedTextureFor(static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)), tint)) {
        tex = tinted;
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
      }
    }
    if (plain) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    CopyInside(view.renderer, tex, nullptr, dst, view.width, view.height);
    if (plain) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  } else {
    // A turned or mirrored sprite is a textured quad turned about its pivot (clockwise on screen for a
    // negative angle): no temporary surfaces, which the software renderer makes for a turned copy.
    SDL_SetTextureColorMod(tex, 255, 255, 255);  // the vertices carry the colour
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_Color c{Byte(Color.r), Byte(Color.g), Byte(Color.b), Byte(Color.a)};
    float rad = -angle * kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
    float cx = dst.x + pv.x * w, cy = dst.y + (1 - pv.y) * h;
    float u0 = flip & SDL_FLIP_HORIZONTAL ? 1.0f : 0.0f, v0 = flip & SDL_FLIP_VERTICAL ? 1.0f : 0.0f;
    const float corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
      float x = dst.x + corner[i][0] * w - cx, y = dst.y + corner[i][1] * h - cy;
      quad[i] = {{cx + x * cs - y * sn, cy + x * sn + y * cs},
                 c,
                 {std::fabs(u0 - corner[i][0]), std::fabs(v0 - corner[i][1])}};
    }
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    DrawCalls::RenderGeometry(view.renderer, tex, quad, 4, kIndices, 6);
  }
}
