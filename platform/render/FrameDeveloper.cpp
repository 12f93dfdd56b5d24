/*
 * Replays a recorded DrawTape on a software renderer, so the finished picture lies in plain
 * memory. Adopt reads the tape's textures back from the main renderer and makes copies here.
 * Develop then plays the tape with this developer as the thread's current one, and Here swaps each
 * original texture for its copy. Adopt has to come before Develop, since a texture without a copy
 * resolves to null. Take and GiveBack pass developers on between users, along with the sprite
 * textures they have built up.
 */
#include "platform/render/FrameDeveloper.h"

#include <SDL.h>

#include <vector>

#include "platform/render/DrawTape.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace {
// Set only while Develop plays a tape, one per thread; Here passes textures through unchanged when
// it is null.
thread_local FrameDeveloper* t_current = nullptr;

// Sprite textures kept from one batch to the next: a round's sprites at its few sizes.
constexpr size_t kMaxSpriteTextures = 1024;

// Developers given back, for the next recorder; never freed, as they may be given back while the
// program ends.
std::vector<std::unique_ptr<FrameDeveloper>>& Kept() {
  static auto* kept = new std::vector<std::unique_ptr<FrameDeveloper>>();
  return *kept;
}
constexpr size_t kMaxKept = 2;

// The texture's pixels as they are, copied through a target of its size on its own renderer.
SDL_Surface* PixelsOf(SDL_Renderer* r, SDL_Texture* t) {
  int w = 0, h = 0;
  if (SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* target = s ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h) : nullptr;
  // A failed surface also leaves target null, so this one test covers both failures.
  if (!target) {
    if (s) SDL_FreeSurface(s);
    return nullptr;
  }
  // The renderer and the texture are in use elsewhere, so all state changed below is saved first
  // and put back whether or not the copy succeeds.
  Uint8 cr, cg, cb, ca, mr, mg, mb, ma;
  SDL_BlendMode drawBlend, blend;
  SDL_GetRenderDrawColor(r, &cr, &cg, &cb, &ca);
  SDL_GetRenderDrawBlendMode(r, &drawBlend);
  SDL_GetTextureColorMod(t, &mr, &mg, &mb);
  SDL_GetTextureAlphaMod(t, &ma);
  SDL_GetTextureBlendMode(t, &blend);
  SDL_Texture* old = SDL_GetRenderTarget(r);
  SDL_SetRenderTarget(r, target);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_RenderClear(r);
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
  // Without blending and with neutral colour and alpha, the stored values arrive unaltered, alpha
  // included.
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  // The read takes from the current target, so it must come before the old target is restored.
  bool ok = SDL_RenderCopy(r, t, nullptr, nullptr) == 0 &&
            SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
  SDL_SetRenderTarget(r, old);
  SDL_SetTextureColorMod(t, mr, mg, mb);
  SDL_SetTextureAlphaMod(t, ma);
  SDL_SetTextureBlendMode(t, blend);
  SDL_SetRenderDrawColor(r, cr, cg, cb, ca);
  SDL_SetRenderDrawBlendMode(r, drawBlend);
  SDL_DestroyTexture(target);
  if (!ok) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}
}  // namespace

FrameDeveloper::FrameDeveloper(int pWidth, int pHeight) : _width(pWidth), _height(pHeight) {
  _surface = SDL_CreateRGBSurfaceWithFormat(0, pWidth, pHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
  if (_renderer) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

FrameDeveloper::~FrameDeveloper() {
  // Textures go before the renderer that owns them, and the renderer before the surface it draws
  // into.
  DropCopies();
  DropSprites();
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_surface) SDL_FreeSurface(_surface);
}

void FrameDeveloper::DropCopies() {
  for (auto& [from, copy] : _copies)
    if (copy) SDL_DestroyTexture(copy);
  _copies.clear();
}

void FrameDeveloper::DropSprites() {
  for (auto& [key, made] : _sprites)
    if (made.texture) SDL_DestroyTexture(made.texture);
  _sprites.clear();
}

void FrameDeveloper::BeginBatch() {
  DropCopies();  // the textures they copied may be gone, and their addresses taken again
  // Checked only between batches: 1024 textures stay, 1025 are all dropped, and one batch may go
  // past the limit.
  if (_sprites.size() > kMaxSpriteTextures) DropSprites();
}

void FrameDeveloper::Adopt(const DrawTape& pTape) {
  SDL_Renderer* main = Renderer::Sdl();
  if (!_renderer || !main || !pTape.Playable()) return;
  for (SDL_Texture* t : pTape.Textures()) {
    // The null entry goes in first, so a texture that fails to copy is not tried again until the
    // copies are dropped.
    auto [at, added] = _copies.try_emplace(t, nullptr);
    if (!added) continue;
    SDL_Surface* s = PixelsOf(main, t);
    if (!s) continue;
    at->second = SDL_CreateTextureFromSurface(_renderer, s);
    SDL_FreeSurface(s);
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    if (at->second && SDL_GetTextureScaleMode(t, &mode) == 0) SDL_SetTextureScaleMode(at->second, mode);
  }
}

bool FrameDeveloper::Develop(const DrawTape& pTape) {
  if (!_renderer) return false;
  // A tape can set the viewport and clip, and this renderer plays one tape after another.
  SDL_RenderSetViewport(_renderer, nullptr);
  SDL_RenderSetClipRect(_renderer, nullptr);
  FrameDeveloper* was = t_current;
  t_current = this;
  pTape.Play(_renderer);
  // Restoring the earlier value, not null, lets calls nest.
  t_current = was;
  // SDL may queue drawing; the flush makes the surface hold the result before Pixels is read.
  SDL_RenderFlush(_renderer);
  return true;
}

// The surface's own memory, not a copy: the next Develop draws over it, and row y starts y *
// Pitch() bytes in.
const uint8_t* FrameDeveloper::Pixels() const {
  return _surface ? static_cast<const uint8_t*>(_surface->pixels) : nullptr;
}
int FrameDeveloper::Pitch() const { return _surface ? _surface->pitch : 0; }

FrameDeveloper* FrameDeveloper::Current() { return t_current; }

SDL_Texture* FrameDeveloper::Here(SDL_Texture* pTexture) {
  FrameDeveloper* d = t_current;
  if (!d || !pTexture) return pTexture;
  auto at = d->_copies.find(pTexture);
  return at == d->_copies.end() ? nullptr : at->second;
}

SDL_Texture* FrameDeveloper::SpriteTexture(const Sprite& pSprite, int pDrawWidth, int pDrawHeight, bool* pOpaque) {
  int w, h;
  pSprite.RasterSizeFor(pDrawWidth, pDrawHeight, w, h);
  // Keyed by raster size, so draw sizes that RasterSizeFor maps to the same w and h share one
  // texture.
  auto [at, added] = _sprites.try_emplace(Key{pSprite.Serial(), w, h});
  if (added) at->second.texture = pSprite.MakeTexture(_renderer, w, h, &at->second.opaque);
  if (pOpaque) *pOpaque = at->second.opaque;
  return at->second.texture;
}

std::unique_ptr<FrameDeveloper> FrameDeveloper::Take(int pWidth, int pHeight) {
  auto& kept = Kept();
  for (auto it = kept.begin(); it != kept.end(); ++it)
    if ((*it)->_width == pWidth && (*it)->_height == pHeight) {
      std::unique_ptr<FrameDeveloper> d = std::move(*it);
      kept.erase(it);
      return d;
    }
  return std::make_unique<FrameDeveloper>(pWidth, pHeight);
}

void FrameDeveloper::GiveBack(std::unique_ptr<FrameDeveloper> pDeveloper) {
  if (!pDeveloper || !pDeveloper->Ready()) return;
  pDeveloper->DropCopies();
  auto& kept = Kept();
  // The oldest makes room and is destroyed with its sprite textures.
  if (kept.size() >= kMaxKept) kept.erase(kept.begin());
  kept.push_back(std::move(pDeveloper));
}
