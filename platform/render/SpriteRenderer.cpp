#include "platform/render/SpriteRenderer.h"

#include <SDL.h>

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/DrawTape.h"
#include "platform/render/FrameDeveloper.h"

VK_REGISTER_TYPE(SpriteRenderer);

namespace {
inline Uint8 Byte(float f) { return static_cast<Uint8>(Mathf::Clamp01(f) * 255.0f + 0.5f); }

// std::lround, halves away from zero, without the library call: the part cut off is exact in a float.
inline int Round(float f) {
  if (!(std::fabs(f) < 2147483648.0f)) return static_cast<int>(std::lround(f));
  int i = static_cast<int>(f);
  float cut = f - static_cast<float>(i);
  return cut >= 0.5f ? i + 1 : cut <= -0.5f ? i - 1 : i;
}
}  // namespace

void SpriteRenderer::SetSprite(std::shared_ptr<::Sprite> sprite) {
  _sprite = std::move(sprite);
  if (ShownRenderer* shown = ShownCopy()) shown->sprite = _sprite.get();
}
void SpriteRenderer::SetColor(const ::Color& color) {
  _color = color;
  if (ShownRenderer* shown = ShownCopy()) shown->color = color;
}
void SpriteRenderer::SetFlipX(bool flip) {
  _flipX = flip;
  if (ShownRenderer* shown = ShownCopy()) shown->flipX = flip;
}
void SpriteRenderer::SetFlipY(bool flip) {
  _flipY = flip;
  if (ShownRenderer* shown = ShownCopy()) shown->flipY = flip;
}

void SpriteRenderer::CopyShown(ShownRenderer& shown) const {
  shown.keep = &KeepShown;
  shown.sprite = _sprite.get();
  shown.color = _color;
  shown.held = _hold.Held();
  shown.heldEpoch = _hold.Epoch();
  shown.flipX = _flipX;
  shown.flipY = _flipY;
}

Rect SpriteRenderer::Bounds() const {
  if (!_sprite) return {};
  Vec3 p = GetTransform().Position();
  Vec2 s = GetTransform().LossyScale();
  Vec2 size = _sprite->Size();
  float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
  Vec2 pv = _sprite->Pivot();
  return {p.x - pv.x * w, p.y - pv.y * h, w, h};
}

SpriteRenderer::Look SpriteRenderer::LookNow() const {
  const Transform& t = GetTransform();
  return {_sprite.get(), _color, t.Position(), t.LossyScale(), t.Rotation(), _flipX, _flipY, false, nullptr};
}

void SpriteRenderer::Draw(const RenderView& view) {
  if (!_sprite || _color.a <= 0) return;
  DrawLook(LookNow(), view);
}

namespace {
// Whether a look is drawn as a plain copy with a tint, if its texture is opaque: the sprite's tinted
// textures are then asked for, which counts.
bool TintsPlainCopy(const SpriteRenderer::Look& l) {
  return l.rotation == 0 && l.flipX == (l.scale.x < 0) && l.flipY == (l.scale.y < 0) && l.color.a >= 1 &&
         (Byte(l.color.r) & Byte(l.color.g) & Byte(l.color.b)) != 255;
}
}  // namespace

bool SpriteRenderer::Keep(DrawTape& tape) const {
  ShownRenderer copy{};
  copy.renderer = const_cast<SpriteRenderer*>(this);
  copy.object = GetGameObject();
  CopyShown(copy);
  KeepShown(copy, tape);
  if (ShownRenderer* shown = ShownCopy()) shown->held = copy.held, shown->heldEpoch = copy.heldEpoch;
  return true;
}

void SpriteRenderer::KeepShown(ShownRenderer& shown, DrawTape& tape) {
  if (!shown.sprite || shown.color.a <= 0) return;  // nothing to draw
  Transform::Pose pose = shown.object->GetTransform().WorldPose();
  tape.BeginPlace(pose.position.z);
  Look* look = tape.Keep<Look, &DrawLook>();
  *look = {shown.sprite, shown.color, pose.position, pose.scale, pose.rotation,
           shown.flipX,  shown.flipY, false,         nullptr};
  if (!DrawTape::HoldsAlready(shown.sprite, shown.held, shown.heldEpoch)) {  // the renderer read only then
    const auto* r = static_cast<const SpriteRenderer*>(shown.renderer);
    tape.Hold(r->_sprite, r->_hold);
    shown.held = r->_hold.Held();
    shown.heldEpoch = r->_hold.Epoch();
  }
  if (TintsPlainCopy(*look)) {
    Vec2 px;
    float w, h;
    // Not drawn, or its sprite not opaque there: tinted by the renderer, whatever the order.
    if (!Place(*look, tape.KeptView(), px, w, h) || look->sprite->KnownNotOpaque(Round(w), Round(h)))
      look->tintChosen = true;
    else tape.DecideInOrder<Look, &ChooseTint>(look);
  }
}

bool SpriteRenderer::Place(const Look& look, const RenderView& view, Vec2& px, float& w, float& h) {
  float ppu;
  if (!view.Project(look.position, px, ppu)) return false;
  Vec2 size = look.sprite->Size();
  w = size.x * std::fabs(look.scale.x) * ppu, h = size.y * std::fabs(look.scale.y) * ppu;
  if (w < 0.5f || h < 0.5f) return false;
  float reach = w + h;
  return !(px.x + reach < 0 || px.y + reach < 0 || px.x - reach > view.width || px.y - reach > view.height);
}

// The sprite's tinted texture asked for as the drawing asks for it, when the frame is taken: whether
// there is one then (the sprite counts the asks) is what the frame shows.
void SpriteRenderer::ChooseTint(Look& look, const RenderView& view, DrawTape& tape) {
  look.tintChosen = true;
  Vec2 px;
  float w, h;
  if (!Place(look, view, px, w, h)) return;
  int iw = Round(w), ih = Round(h);
  if (look.sprite->KnownNotOpaque(iw, ih)) return;
  SDL_Color tint{Byte(look.color.r), Byte(look.color.g), Byte(look.color.b), 255};
  look.tinted = look.sprite->TintedTextureFor(iw, ih, tint);  // null unless the texture is opaque
  tape.HoldTexture(look.tinted);
}

void SpriteRenderer::DrawLook(const Look& look, const RenderView& view) {
  ::Sprite* sprite = look.sprite;
  const ::Color& colour = look.color;
  Vec2 px;
  float w, h;
  if (!Place(look, view, px, w, h)) return;
  Vec2 scale = look.scale;
  bool opaque = false;
  SDL_Texture* tex = sprite->TextureFor(static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)), &opaque);
  if (!tex) return;
  Vec2 pv = sprite->Pivot();
  SDL_FRect dst{px.x - pv.x * w, px.y - (1 - pv.y) * h, w, h};
  SDL_SetTextureColorMod(tex, Byte(colour.r), Byte(colour.g), Byte(colour.b));
  SDL_SetTextureAlphaMod(tex, Byte(colour.a));
  int flip = SDL_FLIP_NONE;
  if (look.flipX != (scale.x < 0)) flip |= SDL_FLIP_HORIZONTAL;
  if (look.flipY != (scale.y < 0)) flip |= SDL_FLIP_VERTICAL;
  float angle = look.rotation;
  if (angle == 0 && flip == SDL_FLIP_NONE) {
    // An opaque sprite is a plain copy, far cheaper in software; the shared texture blends again after.
    bool plain = opaque && colour.a >= 1;
    if (plain && (Byte(colour.r) & Byte(colour.g) & Byte(colour.b)) != 255) {
      SDL_Color tint{Byte(colour.r), Byte(colour.g), Byte(colour.b), 255};
      if (SDL_Texture* tinted = look.tintChosen ? FrameDeveloper::Here(look.tinted)
                                                : sprite->TintedTextureFor(static_cast<int>(std::lround(w)),
                                                                           static_cast<int>(std::lround(h)), tint)) {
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
    SDL_Color c{Byte(colour.r), Byte(colour.g), Byte(colour.b), Byte(colour.a)};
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
