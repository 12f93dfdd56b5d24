/*
 * Draws images and raw images into the UI target and tests points against their rectangles. DrawUI
 * combines the colour with the context's alpha, takes the world rectangle and picks the cheapest
 * fitting path: a plain fill, a whole copy, nine slices, a partial copy or a radial fan.
 * Rectangles are kept with y up and flipped to SDL's y down only on output. Turn applies the
 * object's rotation to all of these paths, and its inverse serves hit testing. The radial fill
 * reuses the file's vertex and angle buffers, so each use clears them first.
 */
#include "platform/ui/Graphic.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/render/DrawTape.h"

VK_REGISTER_TYPE(Image);
VK_REGISTER_TYPE(RawImage);

namespace {
// Clamps, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.
inline Uint8 Byte(float f) { return static_cast<Uint8>(Mathf::Clamp01(f) * 255.0f + 0.5f); }

// SDL keeps these values on the texture until they are changed, and sprites can share one, so they
// are set before each use.
void Modulate(SDL_Texture* t, Color c) {
  SDL_SetTextureColorMod(t, Byte(c.r), Byte(c.g), Byte(c.b));
  SDL_SetTextureAlphaMod(t, Byte(c.a));
}

// The rectangle in target pixels, y down.
SDL_FRect ToTarget(const Rect& r, int height) { return {r.x, height - (r.y + r.height), r.width, r.height}; }

// Ray from the centre at an angle (radians, y up) to the rectangle's edge.
Vec2 Edge(Vec2 half, float a) {
  float c = std::cos(a), s = std::sin(a);
  // The distance along the ray to the vertical and to the horizontal sides; the nearer one is the
  // edge. A ray almost parallel to a side gets a huge distance instead of a division by zero. For
  // a half size of (50, 20) at 45 degrees the distances are about 70.7 and 28.3, giving the point
  // (20, 20).
  float kx = std::fabs(c) > 1e-6f ? half.x / std::fabs(c) : 1e9f;
  float ky = std::fabs(s) > 1e-6f ? half.y / std::fabs(s) : 1e9f;
  float k = std::min(kx, ky);
  return {c * k, s * k};
}

std::vector<SDL_Vertex> g_vertices;
std::vector<float> g_angles;

// A turn of the rectangle about its pivot (the transform's position), degrees counter-clockwise.
struct Turn {
  // The sine and cosine are computed once here, then used for every point turned.
  Vec2 pivot;
  float degrees = 0, c = 1, s = 0;
  explicit Turn(const Component& g) : pivot(g.GetTransform().Position().XY()), degrees(g.GetTransform().Rotation()) {
    c = std::cos(degrees * kDeg2Rad), s = std::sin(degrees * kDeg2Rad);
  }
  bool None() const { return degrees == 0; }
  Vec2 operator()(Vec2 p) const {
    Vec2 d = p - pivot;
    return {pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c};
  }
  // The inverse turn: the same angle with the sine's sign swapped.
  Vec2 Back(Vec2 p) const {
    Vec2 d = p - pivot;
    return {pivot.x + d.x * c + d.y * s, pivot.y - d.x * s + d.y * c};
  }
};

// Copies a texture into the target rectangle, turned about the pivot.
void Copy(const UiDrawContext& ctx, SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect& dst, const Turn& turn) {
  if (turn.None()) {
    CopyInside(ctx.renderer, tex, src, dst, ctx.width, ctx.height);
    return;
  }
  // SDL wants the centre relative to the destination's top-left corner and turns clockwise for
  // positive angles, hence the flipped y and the negated degrees. The pivot may lie outside dst,
  // which lets the nine slices turn together as one image.
  SDL_FPoint centre{turn.pivot.x - dst.x, ctx.height - turn.pivot.y - dst.y};
  DrawCalls::RenderCopyExF(ctx.renderer, tex, src, &dst, -turn.degrees, &centre, SDL_FLIP_NONE);
}

// A plain rectangle, turned: two triangles.
void FillTurned(const UiDrawContext& ctx, const Rect& r, const Turn& turn, SDL_Color col) {
  Vec2 corners[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    Vec2 p = turn(corners[i]);
    v[i].position = {p.x, ctx.height - p.y};
    v[i].color = col;
    v[i].tex_coord = {0, 0};
  }
  static const int indices[6] = {0, 1, 2, 0, 2, 3};
  DrawCalls::RenderGeometry(ctx.renderer, nullptr, v, 4, indices, 6);
}
// Nine pieces: the corners at the border's size times the canvas scale, the edges stretched along
// their side, the middle both ways. Borders wider than the rectangle shrink together.
void DrawSliced(const UiDrawContext& ctx, Sprite& sprite, const Rect& r, Color c, const Turn& turn, float scale) {
  const std::array<float, 4>& b = sprite.Border();  // left, bottom, right, top
  int pw = sprite.PixelWidth(), ph = sprite.PixelHeight();
  SDL_Texture* tex = sprite.TextureFor(std::max(1, static_cast<int>(std::lround(pw * scale))),
                                       std::max(1, static_cast<int>(std::lround(ph * scale))));
  if (!tex || pw <= 0 || ph <= 0) return;
  Modulate(tex, c);
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  // Texture pixels per sprite pixel. The texture may differ in size from the sprite, so borders
  // given in sprite pixels are scaled before they cut the source.
  float kx = static_cast<float>(tw) / pw, ky = static_cast<float>(th) / ph;
  // Target edges, y up: left, bottom, right, top.
  float dl = b[0] * scale, db = b[1] * scale, dr = b[2] * scale, dt = b[3] * scale;
  // One factor for all four borders keeps the corners in proportion. Left and right borders of 30
  // each in a width of 40 give 40 / 60, so each becomes 20 and the middle column vanishes.
  float shrink = 1;
  if (dl + dr > r.width) shrink = std::min(shrink, r.width / (dl + dr));
  if (db + dt > r.height) shrink = std::min(shrink, r.height / (db + dt));
  dl *= shrink, db *= shrink, dr *= shrink, dt *= shrink;
  // Columns and rows of the source (texture pixels, y down) and of the target (y up).
  int sx[4] = {0, static_cast<int>(std::lround(b[0] * kx)), tw - static_cast<int>(std::lround(b[2] * kx)), tw};
  // Source rows run from the top, so the top border comes first; dy below is also listed top to
  // bottom, though its values are y up.
  int sy[4] = {0, static_cast<int>(std::lround(b[3] * ky)), th - static_cast<int>(std::lround(b[1] * ky)), th};
  // Edges on whole pixels, so that the pieces meet without a seam on any renderer.
  float dx[4] = {std::round(r.x), std::round(r.x + dl), std::round(r.x + r.width - dr), std::round(r.x + r.width)};
  float dy[4] = {std::round(r.y + r.height), std::round(r.y + r.height - dt), std::round(r.y + db), std::round(r.y)};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
      Rect piece{dx[col], dy[row + 1], dx[col + 1] - dx[col], dy[row] - dy[row + 1]};
      // Missing borders and a squeezed-out middle leave empty pieces, which are skipped.
      if (src.w <= 0 || src.h <= 0 || piece.width <= 0 || piece.height <= 0) continue;
      Copy(ctx, tex, &src, ToTarget(piece, ctx.height), turn);
    }
}
}  // namespace

void Graphic::Awake() { RectTransform::Of(GetGameObject()); }

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }
Canvas* Graphic::GetCanvas() const { return GetComponentInParent<Canvas>(); }

bool Graphic::Raycast(Vec2 p) const {
  auto* rt = GetRectTransform();
  if (!rt) return false;
  // The point is turned back rather than the rectangle turned, so a plain containment test is
  // enough.
  Turn turn(*this);
  return rt->WorldRect().Contains(turn.None() ? p : turn.Back(p));
}

void Image::DrawUI(const UiDrawContext& ctx) {
  RectTransform* rt = GetRectTransform();
  if (!rt) return;
  ::Color c = Color * Tint();
  c.a *= ctx.alpha;
  // Nothing visible is left, so the texture is not even requested.
  if (c.a <= 0) return;
  Rect r = rt->WorldRect();
  ::Sprite* sprite = Sprite ? Sprite.get() : Sprite::White().get();
  if (PreserveAspect && sprite->PixelWidth() > 0 && sprite->PixelHeight() > 0) {
    float aspect = static_cast<float>(sprite->PixelWidth()) / sprite->PixelHeight();
    // The rectangle is narrowed or flattened around its centre. A square sprite in a 200 by 100
    // rectangle gets a width of 100 and moves right by 50.
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      r.x += (r.width - w) * 0.5f, r.width = w;
    } else {
      float h = r.width / aspect;
      r.y += (r.height - h) * 0.5f, r.height = h;
    }
  }
  if (r.width < 0.5f || r.height < 0.5f) return;
  Turn turn(*this);
  if (Type == ImageType::Sliced && Sprite && sprite->HasBorder()) {
    // The drawn width over the rectangle's own width gives the scale for the borders: a size of
    // 100 drawn 150 wide gives 1.5. A zero size falls back to 1.
    DrawSliced(ctx, *sprite, r, c, turn, rt->Size().x > 0 ? r.width / rt->Size().x : 1);
    return;
  }
  // A partial fill without a sprite does not qualify and goes on below with the white sprite.
  if (!Sprite && (Type != ImageType::Filled || FillAmount >= 1)) {
    // A plain rectangle: filled directly, far cheaper than stretching a texture (software renderer).
    SDL_FRect dst = ToTarget(r, ctx.height);
    bool opaque = c.a >= 1;
    // An opaque colour needs no blending. It is switched back on after the fill so that later
    // draws blend again.
    if (opaque) DrawCalls::SetRenderDrawBlendMode(ctx.renderer, SDL_BLENDMODE_NONE);
    if (turn.None()) {
      DrawCalls::SetRenderDrawColor(ctx.renderer, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
      DrawCalls::RenderFillRectF(ctx.renderer, &dst);
    } else {
      FillTurned(ctx, r, turn, SDL_Color{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
    }
    if (opaque) DrawCalls::SetRenderDrawBlendMode(ctx.renderer, SDL_BLENDMODE_BLEND);
    return;
  }
  SDL_Texture* tex =
      sprite->TextureFor(static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height)));
  if (!tex) return;
  Modulate(tex, c);
  SDL_FRect dst = ToTarget(r, ctx.height);
  float amount = Mathf::Clamp01(FillAmount);
  // A complete fill is just the whole image, whichever method is set.
  if (Type != ImageType::Filled || amount >= 1) {
    Copy(ctx, tex, nullptr, dst, turn);
    return;
  }
  if (amount <= 0) return;
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  if (FillMethod == ::FillMethod::Horizontal) {
    bool fromRight = FillOrigin == 1;
    SDL_FRect d = dst;
    // Source and target are cut by the same share, so the image is revealed rather than squashed.
    // With a texture 200 wide, an amount of 0.25 and filling from the right, the source starts at
    // 150 and is 50 wide. At least one source pixel is kept for tiny amounts.
    d.w = dst.w * amount;
    if (fromRight) d.x = dst.x + dst.w - d.w;
    SDL_Rect s{0, 0, std::max(1, static_cast<int>(std::lround(tw * amount))), th};
    if (fromRight) s.x = tw - s.w;
    Copy(ctx, tex, &s, d, turn);
    return;
  }
  if (FillMethod == ::FillMethod::Vertical) {
    bool fromTop = FillOrigin == 1;
    SDL_FRect d = dst;
    d.h = dst.h * amount;
    // The target's y runs down, so a fill from the bottom moves the top edge down and takes the
    // last rows of the source.
    if (!fromTop) d.y = dst.y + dst.h - d.h;
    SDL_Rect s{0, 0, tw, std::max(1, static_cast<int>(std::lround(th * amount)))};
    if (!fromTop) s.y = th - s.h;
    Copy(ctx, tex, &s, d, turn);
    return;
  }
  // Radial: a fan from the centre, starting at the origin side, clockwise or not.
  static const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
  // An origin outside 0 to 3 is clamped to stay within the table.
  float start = starts[std::clamp(FillOrigin, 0, 3)];
  float sweep = amount * 2 * kPi * (FillClockwise ? -1.0f : 1.0f);
  Vec2 half{r.width / 2, r.height / 2};
  Vec2 centre = r.Center();
  g_angles.clear();
  g_angles.push_back(start);
  // The corners inside the sweep become points of the fan; without them a triangle spanning two
  // sides would cut the corner off.
  float corners[4] = {std::atan2(half.y, half.x), std::atan2(half.y, -half.x), std::atan2(-half.y, -half.x),
                      std::atan2(-half.y, half.x)};
  float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
  // The sweep can leave the range atan2 returns, so each corner is tried at several whole turns.
  // The strict comparison keeps out a corner that coincides with either end.
  for (float base = -4 * kPi; base <= 4 * kPi; base += 2 * kPi)
    for (float corner : corners)
      if (base + corner > lo && base + corner < hi) g_angles.push_back(base + corner);
  g_angles.push_back(start + sweep);
  // The first and last angles stay in place; only the corners between them are ordered, in the
  // direction of the sweep.
  std::sort(g_angles.begin() + 1, g_angles.end() - 1, [&](float a, float b) { return FillClockwise ? a > b : a < b; });
  SDL_Color col{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
  // The vertices carry the tint here, so the texture's own modulation goes back to neutral.
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  auto vertex = [&](Vec2 p) {
    SDL_Vertex v;
    Vec2 q = turn(p);
    v.position = {q.x, ctx.height - q.y};
    v.color = col;
    // Taken from the unturned point, so the image turns with the shape; v is flipped because
    // texture rows run down.
    v.tex_coord = {(p.x - r.x) / r.width, 1 - (p.y - r.y) / r.height};
    return v;
  };
  g_vertices.clear();
  // Each neighbouring pair of angles makes a separate triangle with the centre. Half a square,
  // clockwise from the bottom, has angles -90, -135, -225 and -270 degrees: three triangles, nine
  // vertices.
  for (size_t i = 0; i + 1 < g_angles.size(); ++i) {
    g_vertices.push_back(vertex(centre));
    g_vertices.push_back(vertex(centre + Edge(half, g_angles[i])));
    g_vertices.push_back(vertex(centre + Edge(half, g_angles[i + 1])));
  }
  DrawCalls::RenderGeometry(ctx.renderer, tex, g_vertices.data(), static_cast<int>(g_vertices.size()), nullptr, 0);
}

void RawImage::DrawUI(const UiDrawContext& ctx) {
  RectTransform* rt = GetRectTransform();
  if (!rt || !Texture) return;
  ::Color c = Color * Tint();
  c.a *= ctx.alpha;
  if (c.a <= 0) return;
  SDL_Texture* tex = Texture->Handle();
  if (!tex) return;
  Modulate(tex, c);
  int tw = Texture->Width(), th = Texture->Height();
  // UvRect counts from the bottom while texture rows count from the top. A y of 0 and a height of
  // 0.5 on a texture 100 high start at row 50, the lower half.
  SDL_Rect s{static_cast<int>(std::lround(UvRect.x * tw)),
             static_cast<int>(std::lround((1 - UvRect.y - UvRect.height) * th)),
             static_cast<int>(std::lround(UvRect.width * tw)), static_cast<int>(std::lround(UvRect.height * th))};
  SDL_FRect dst = ToTarget(rt->WorldRect(), ctx.height);
  Copy(ctx, tex, &s, dst, Turn(*this));
}
