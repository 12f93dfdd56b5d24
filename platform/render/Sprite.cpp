/*
 * Turns picture files and raw pixels into SDL textures, which are made when first drawn and made
 * again after a renderer change. A sprite keeps its source, either SVG bytes or an RGBA bitmap,
 * and fills small caches of textures from it, giving up the least recently used. A stored texture
 * counts only while the generation saved beside it equals Renderer::Generation(), so that
 * comparison comes before a cached handle is used or destroyed. Loading goes from a content path
 * through the resource loader to a decode, and failed decodes are remembered by path and file
 * stamp. Callers that need something to draw get a shared placeholder.
 */
#include "platform/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Renderer.h"
#include "platform/render/DrawTape.h"
#include "platform/render/FrameDeveloper.h"
#include "platform/render/SvgCheck.h"

namespace {
using Log::LoggedOnce;

SDL_Surface* SurfaceFromRgba(int w, int h, const uint8_t* rgba) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  // The source rows are packed at w * 4 bytes, while the surface may pad its rows to a longer
  // pitch, so each row is copied on its own.
  for (int y = 0; y < h; ++y) std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, rgba + y * w * 4, w * 4);
  return s;
}

// Picture files are small: one larger than this is not read at all.
constexpr uintmax_t kMaxImageFileBytes = 32u << 20;

bool ReadFile(const std::filesystem::path& file, std::vector<uint8_t>& out) {
  return Resources::ReadFile(file, kMaxImageFileBytes, out);
}

// Image files that could not be decoded, by path, with the size and time they had: a file is tried
// again only once it changed (a failed SVG decode leaks inside SDL_image).
struct FileStamp {
  uintmax_t size = 0;
  std::filesystem::file_time_type time;
  bool operator==(const FileStamp&) const = default;
};
struct Undecodable {
  FileStamp stamp;
  std::string why;
};
std::map<std::string, Undecodable> g_undecodable;
int g_decodes = 0;

FileStamp StampOf(const std::filesystem::path& file) {
  // With an error code these calls do not throw: a missing file gets the library's error values
  // for size and time. Two such stamps are equal, so a missing file is not tried again until it
  // appears.
  std::error_code ec;
  FileStamp s;
  s.size = std::filesystem::file_size(file, ec);
  s.time = std::filesystem::last_write_time(file, ec);
  return s;
}

// A raster size step for a drawn size: quarter octaves of the authored size, rounded up, so that a
// sprite drawn at slowly changing sizes (a zooming camera) is rasterised again only now and then.
int RasterStep(int drawn, int authored) {
  if (authored <= 0) return drawn;
  // For 100 authored and 110 drawn, log2(1.1) * 4 is about 0.55, rounded up to 1 step, which gives
  // 100 * 2^0.25 = 119. The small subtraction keeps a size that lies exactly on a step, such as
  // 200 from 100, from going one step higher through float error. A drawn size of 0 comes out as
  // 0, which RasterSizeFor lifts to 1.
  float steps = std::ceil(std::log2(static_cast<float>(drawn) / authored) * 4 - 1e-3f);
  return static_cast<int>(std::lround(authored * std::exp2(steps / 4)));
}

// Whether every pixel of a 32-bit surface has full alpha.
bool Opaque(SDL_Surface* s) {
  // False also covers the cases that cannot be told: no surface, another pixel depth, no alpha
  // mask or a failed lock. The caller then goes on blending.
  if (!s || s->format->BytesPerPixel != 4 || !s->format->Amask) return false;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & s->format->Amask) != s->format->Amask) {
        opaque = false;
        break;
      }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return opaque;
}

// A texture of the surface in the renderers' own pixel order, so that drawing it needs no swizzle (on the
// software renderer this is what lets SDL take its fast copies).
// Filtered when scaled: a picture drawn a little smaller than it was rasterised keeps smooth edges
// instead of losing whole rows and columns.
SDL_Texture* NativeTexture(SDL_Renderer* r, SDL_Surface* s) {
  if (!s) return nullptr;
  SDL_Surface* native = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? nullptr
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  // A null native means either that the surface already has the right order or that the conversion
  // failed; both fall back to the surface itself. The caller still owns s afterwards.
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, native ? native : s);
  if (native) SDL_FreeSurface(native);
  if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A PNG file's size, from its header.
bool PngSize(const std::vector<uint8_t>& pBytes, double& pWidth, double& pHeight) {
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The 24 bytes are what the reads below need: the signature, the first chunk's length and name,
  // then the width at 16 and the height at 20, each four bytes with the highest first. Bytes 0, 0,
  // 1, 0 make 256.
  if (pBytes.size() < 24 || std::memcmp(pBytes.data(), signature, 8) != 0 || std::memcmp(&pBytes[12], "IHDR", 4) != 0)
    return false;
  auto be32 = [&](size_t i) {
    return (uint32_t{pBytes[i]} << 24) | (uint32_t{pBytes[i + 1]} << 16) | (uint32_t{pBytes[i + 2]} << 8) |
           pBytes[i + 3];
  };
  pWidth = be32(16);
  pHeight = be32(20);
  return true;
}

// Whether the bytes are those of a content picture that drew when the game was built, with the
// libraries it runs with now: drawing it again would give the same answer.
bool DrewAtBuild(const std::vector<uint8_t>& pBytes) {
  // The library versions are compared once per run. When they differ, the table of digests says
  // nothing about these libraries and each SVG is test-drawn instead.
  static const bool same = SvgCheck::Versions() == SvgCheck::kBuiltWith;
  if (!same) return false;
  SvgCheck::Digest d = SvgCheck::DigestOf(pBytes);
  // The binary search needs kBuilt to stay sorted by the order of Digest.
  return std::binary_search(SvgCheck::kBuilt, SvgCheck::kBuilt + SvgCheck::kBuiltCount, d);
}

// Reads an image file into a sprite; false with the reason when it cannot. An SVG is only checked
// here, drawn at a small size unless it drew at build time: it is drawn later at the size it is shown.
bool Decode(std::vector<uint8_t>& svg, SDL_Surface*& bitmap, int& w, int& h, const std::filesystem::path& file,
            std::string& why) {
  std::string ext = Lower(file.extension().string());
  std::vector<uint8_t> bytes;
  if (!ReadFile(file, bytes) || bytes.empty()) {
    why = "cannot read the file (missing, empty or over " + std::to_string(kMaxImageFileBytes >> 20) + " MiB)";
    return false;
  }
  if (ext == ".svg") {
    double dw = 0, dh = 0;
    if (!SvgCheck::Declared(bytes, dw, dh, why)) return false;
    if (!DrewAtBuild(bytes) && !SvgCheck::Draws(bytes, dw, dh)) {
      why = "the picture cannot be drawn";
      return false;
    }
    // Fractions round up and nothing falls below one pixel: a declared width of 24.2 becomes 25,
    // and 0.3 becomes 1.
    w = std::max(1, static_cast<int>(std::ceil(dw)));
    h = std::max(1, static_cast<int>(std::ceil(dh)));
    // A filled svg is what makes the sprite a vector one, since IsVector tests just that; the
    // bytes were checked not to be empty above. The bitmap stays null on this path.
    svg = std::move(bytes);
    return true;
  }
  // A PNG's size is judged from its header, before memory is taken for its pixels. Other formats
  // pass here and are judged after decoding.
  if (double pw = 0, ph = 0; PngSize(bytes, pw, ph) && !SvgCheck::SizeIsSane(pw, ph, why)) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The stream reads straight from bytes without a copy, so bytes must live until the decode is
  // over. The 1 makes SDL_image close the stream, on failure too.
  SDL_Surface* s = IMG_Load_RW(rw, 1);
  if (!s) {
    why = "the picture cannot be decoded";
    return false;
  }
  if (!SvgCheck::SizeIsSane(s->w, s->h, why)) {
    SDL_FreeSurface(s);
    return false;
  }
  // One format for all bitmaps, with 32 bits and an alpha mask, is what Opaque needs to give a
  // real answer.
  bitmap = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!bitmap) {
    why = "the picture cannot be decoded";
    return false;
  }
  w = bitmap->w;
  h = bitmap->h;
  return true;
}

bool Fill(std::vector<uint8_t>& svg, SDL_Surface*& bitmap, int& w, int& h, const std::filesystem::path& file,
          std::string& why) {
  std::string key = file.string();
  // The stamp is taken before the decode. If the file is changed while it is being read, a failure
  // is stored under the old stamp and the next load tries again.
  FileStamp stamp = StampOf(file);
  if (auto it = g_undecodable.find(key); it != g_undecodable.end() && it->second.stamp == stamp) {
    why = it->second.why;
    return false;
  }
  // Counts attempts, failed ones included, but not those answered from the remembered failures.
  ++g_decodes;
  if (Decode(svg, bitmap, w, h, file, why)) return true;
  g_undecodable[key] = {stamp, why};
  return false;
}
}  // namespace

// Which files could not be decoded is forgotten with the world.
const WorldReset::On kForgetUndecodable([] { g_undecodable.clear(); });
int Sprite::DecodeCount() { return g_decodes; }

// ---------------------------------------------------------------- textures

Texture::~Texture() {
  Release();
  if (_surface) SDL_FreeSurface(_surface);
}

void Texture::Release() {
  // A texture of an earlier generation went with its renderer, so its handle is only forgotten;
  // destroying it here would touch freed memory.
  if (_texture && _generation == Renderer::Generation()) DrawTape::DestroyTexture(_texture);
  _texture = nullptr;
}

SDL_Texture* Texture::Handle() {
  if (_texture && _generation == Renderer::Generation()) return _texture;
  // Whatever is left is stale or null. If making the new one fails, the handle stays null and the
  // next call tries again from the kept surface.
  _texture = nullptr;
  SDL_Renderer* r = Renderer::Sdl();
  if (!r || !_surface) return nullptr;
  _texture = SDL_CreateTextureFromSurface(r, _surface);
  if (_texture) SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_BLEND);
  _generation = Renderer::Generation();
  return _texture;
}

// The pixels are copied into a surface, so the caller may free them at once. No renderer is needed
// until Handle is called.
std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const uint8_t* rgba) {
  auto t = std::make_shared<Texture>();
  t->_surface = SurfaceFromRgba(width, height, rgba);
  t->_width = width;
  t->_height = height;
  return t;
}

DeferredTexture::DeferredTexture(int width, int height, Source source) : _source(std::move(source)) {
  _width = std::max(1, width);
  _height = std::max(1, height);
}

void DeferredTexture::Make() {
  if (!_source) return;
  // The source is taken out and the member cleared before it runs, as a moved-from function may
  // still hold something. A second Make then returns at once, and what the source captured is
  // freed when this call ends.
  Source source = std::move(_source);
  _source = nullptr;
  // The cast makes the product a size_t before it can overflow an int. A 64 by 32 texture takes
  // 8192 bytes.
  std::vector<uint8_t> rgba(static_cast<size_t>(_width) * _height * 4);
  source(rgba.data());
  _surface = SurfaceFromRgba(_width, _height, rgba.data());
}

SDL_Texture* DeferredTexture::Handle() {
  Make();
  return Texture::Handle();
}

RenderTexture::RenderTexture(int width, int height) {
  _width = std::max(1, width);
  _height = std::max(1, height);
}

// There is no surface behind a render texture, so what was drawn into it is lost with the old
// renderer. After a renderer change or a Resize the caller has to draw it anew.
SDL_Texture* RenderTexture::Handle() {
  if (_texture && _generation == Renderer::Generation()) return _texture;
  _texture = nullptr;
  SDL_Renderer* r = Renderer::Sdl();
  if (!r) return nullptr;
  _texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, _width, _height);
  if (_texture) SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_BLEND);
  else Log::Error(std::string("Render texture: ") + SDL_GetError());
  _generation = Renderer::Generation();
  return _texture;
}

void RenderTexture::Resize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  // An unchanged size keeps the texture and its picture. Sizes are raised to 1 first, so asking
  // for 0 by 0 again and again does not remake a 1 by 1 texture.
  if (width == _width && height == _height) return;
  Release();
  _width = width;
  _height = height;
}

// ---------------------------------------------------------------- sprites

Sprite::~Sprite() {
  DropTextures();
  if (_bitmap) SDL_FreeSurface(_bitmap);
}

void Sprite::DropTextures() {
  bool live = _generation == Renderer::Generation();
  for (auto& c : _cache)
    if (live && c.texture) DrawTape::DestroyTexture(c.texture);
  for (auto& t : _tinted)
    if (live && t.texture) DrawTape::DestroyTexture(t.texture);
  _cache.clear();
  _tinted.clear();
}

uint64_t Sprite::NextSerial() {
  // Atomic, so that sprites made on different threads still get different numbers. The first one
  // given is 1.
  static std::atomic<uint64_t> serials{0};
  return ++serials;
}

void Sprite::RasterSizeFor(int drawWidth, int drawHeight, int& w, int& h) const {
  if (!IsVector()) {
    w = _width, h = _height;
    return;
  }
  // Each axis is stepped alone and then held to 1 to 4096. A 64 by 32 picture drawn at 70 by 35 is
  // rasterised at 76 by 38; one authored at 100 and drawn at 8000 would step to 9051 and is held
  // at 4096, and the texture is stretched for the rest.
  w = std::clamp(RasterStep(drawWidth, _width), 1, 4096);
  h = std::clamp(RasterStep(drawHeight, _height), 1, 4096);
}

void Sprite::RasterSize(int drawWidth, int drawHeight, int& w, int& h) const {
  // The authored size is part of the match, so an answer is not reused if that size changes.
  // Unused entries hold -1 and match no real drawn size.
  for (const LastRaster& l : _lastRasters)
    if (l.drawW == drawWidth && l.drawH == drawHeight && l.fromW == _width && l.fromH == _height) {
      w = l.w, h = l.h;
      return;
    }
  // The counter runs round the four entries and overwrites the oldest. This writes to the sprite
  // although the method is const; RasterSizeFor gives the same answer without writing, which is
  // what work on another thread needs.
  LastRaster& l = _lastRasters[_nextRaster++ % std::size(_lastRasters)];
  l = {drawWidth, drawHeight, _width, _height, 0, 0};
  RasterSizeFor(drawWidth, drawHeight, l.w, l.h);
  w = l.w, h = l.h;
}

// Reads the sprite's source alone: the bitmap is converted through a surface of its own over its pixels,
// since converting a surface writes into it.
SDL_Surface* Sprite::Raster(int w, int h) const {
  if (!IsVector()) {
    if (!_bitmap) return nullptr;
    // The view borrows the bitmap's pixels and does not own them, so freeing it below leaves the
    // bitmap whole. The asked size plays no part for bitmaps.
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(_bitmap->pixels, _bitmap->w, _bitmap->h, 32, _bitmap->pitch,
                                                           _bitmap->format->format);
    if (!view) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(view, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(view);
    return s;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(_svg.data(), static_cast<int>(_svg.size()));
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
  // The sized SVG loader leaves its stream open, unlike the IMG_Load_RW call in Decode, so it is
  // closed here.
  SDL_RWclose(rw);
  return s;
}

// Works on the renderer it is given and leaves the caches, the clock and the counters alone; the
// caller owns the texture. A failed raster passes through as not opaque and a null texture.
SDL_Texture* Sprite::MakeTexture(SDL_Renderer* r, int w, int h, bool* opaque) const {
  SDL_Surface* s = Raster(w, h);
  if (opaque) *opaque = Opaque(s);
  SDL_Texture* t = NativeTexture(r, s);
  if (s) SDL_FreeSurface(s);
  return t;
}

SDL_Texture* Sprite::Hand(Cached& c, bool* opaque) {
  c.lastUse = _useClock;
  // Remembers one raster size for KnownNotOpaque. It is cleared only when that same size is handed
  // out opaque; handing out another opaque size leaves it. Cleared means 0 by 0, which no vector
  // raster size equals.
  if (!c.opaque) _notOpaqueW = c.w, _notOpaqueH = c.h;
  else if (c.w == _notOpaqueW && c.h == _notOpaqueH) _notOpaqueW = _notOpaqueH = 0;
  if (opaque) *opaque = c.opaque;
  return c.texture;
}

SDL_Texture* Sprite::TextureFor(int drawWidth, int drawHeight, bool* opaque) {
  // A current frame developer supplies the texture itself, and this sprite's own caches and clock
  // are not touched.
  if (FrameDeveloper* d = FrameDeveloper::Current()) return d->SpriteTexture(*this, drawWidth, drawHeight, opaque);
  if (_generation != Renderer::Generation()) {
    _cache.clear();  // the old renderer took its textures with it
    _tinted.clear();
    _generation = Renderer::Generation();
  }
  SDL_Renderer* r = Renderer::Sdl();
  if (!r) return nullptr;
  ++_useClock;
  if (!IsVector()) {
    // A bitmap has a single entry at its authored size, whatever size is drawn, and the renderer
    // scales it.
    if (_cache.empty()) _cache.push_back(Cached{_width, _height, NativeTexture(r, _bitmap), 0, Opaque(_bitmap)});
    return Hand(_cache[0], opaque);
  }
  if (_rasterFailed) return nullptr;
  int w, h;
  RasterSize(drawWidth, drawHeight, w, h);
  for (auto& c : _cache)
    if (c.w == w && c.h == h) return Hand(c, opaque);
  SDL_Surface* s = Raster(w, h);
  if (!s) {
    _rasterFailed = true;  // not tried again
    Log::Error("Sprite: " + _path + ": cannot rasterise the picture");
    return nullptr;
  }
  SDL_Texture* t = NativeTexture(r, s);
  // Opacity is read from the surface while it still exists, and kept with the texture so that
  // later hits need no scan.
  Cached made{w, h, t, _useClock, Opaque(s)};
  SDL_FreeSurface(s);
  if (!t) return nullptr;
  ++_rasterCount;
  // Room for a few objects at their own sizes, each drawn twice a frame (the screen and the
  // replay recorder): fewer and the sizes would push each other out and rasterise every frame.
  constexpr size_t kMaxSizes = 8;
  if (_cache.size() >= kMaxSizes) {
    auto old = std::min_element(_cache.begin(), _cache.end(), [](auto& a, auto& b) { return a.lastUse < b.lastUse; });
    // The least recently used size gives its place to the new one. A texture handed out earlier
    // may go this way on a later call for a ninth size, so a caller should not keep the pointer
    // beyond its draw.
    DrawTape::DestroyTexture(old->texture);
    *old = made;
    return Hand(*old, opaque);
  }
  _cache.push_back(made);
  return Hand(_cache.back(), opaque);
}

namespace {
bool SoftwareRenderer() {
  static uint64_t generation = 0;
  static bool software = false;
  // The renderer is asked once for each generation, and the answer is shared by all sprites.
  if (generation != Renderer::Generation()) {
    generation = Renderer::Generation();
    SDL_RendererInfo info;
    software =
        Renderer::Sdl() && SDL_GetRendererInfo(Renderer::Sdl(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  }
  return software;
}

// Multiplies a 32-bit surface's colour by the tint, as SDL's own tinted copy does.
void Tint(SDL_Surface* s, SDL_Color tint) {
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
  const SDL_PixelFormat* f = s->format;
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(row[x], f, &r, &g, &b, &a);
      // Whole-number division rounds down: 200 under a tint of 128 becomes 100, while a tint of
      // 255 leaves the value as it was. Alpha is passed through unchanged.
      row[x] = SDL_MapRGBA(f, static_cast<Uint8>(r * tint.r / 255), static_cast<Uint8>(g * tint.g / 255),
                           static_cast<Uint8>(b * tint.b / 255), a);
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}
}  // namespace

SDL_Texture* Sprite::TintedTextureFor(int drawWidth, int drawHeight, const SDL_Color& tint) {
  if (FrameDeveloper::Current()) return nullptr;  // kept frames chose their tints when taken
  bool opaque = false;
  // TextureFor has to run before _tinted is searched: it drops entries of an old renderer, moves
  // the use clock on and tells whether the picture is opaque.
  if (!SoftwareRenderer() || !TextureFor(drawWidth, drawHeight, &opaque) || !opaque) return nullptr;
  int w, h;
  RasterSize(drawWidth, drawHeight, w, h);
  // The tint's alpha is left out of the key because Tint ignores it too: 255, 128, 0 gives
  // 0xFF8000.
  uint32_t rgb = uint32_t(tint.r) << 16 | uint32_t(tint.g) << 8 | tint.b;
  constexpr size_t kMaxTinted = 8;
  constexpr int kSteady = 3;  // a tint that changes every frame (a flash, a fade) keeps being tinted by SDL
  Tinted* t = nullptr;
  for (auto& e : _tinted)
    if (e.w == w && e.h == h && e.rgb == rgb) t = &e;
  if (!t) {
    if (_tinted.size() < kMaxTinted) {
      t = &_tinted.emplace_back();
    } else {
      // A tint that keeps changing takes a new entry each time, so the longest unused one is given
      // up to hold the list at eight.
      t = &*std::min_element(_tinted.begin(), _tinted.end(), [](auto& a, auto& b) { return a.lastUse < b.lastUse; });
      if (t->texture) DrawTape::DestroyTexture(t->texture);
    }
    *t = Tinted{w, h, rgb, nullptr, 0, 0};
  }
  t->lastUse = _useClock;
  // The first two asks only count and return null, so SDL does the tinting; the third goes on to
  // build the texture. Once it exists the count stops. If building fails, the next ask tries
  // again.
  if (t->texture || ++t->asked < kSteady) return t->texture;
  SDL_Surface* s = Raster(w, h);
  if (!s) return nullptr;
  Tint(s, tint);
  t->texture = NativeTexture(Renderer::Sdl(), s);
  SDL_FreeSurface(s);
  return t->texture;
}

std::shared_ptr<Sprite> Sprite::FromPixels(int width, int height, const uint8_t* rgba, float ppu, Vec2 pivot) {
  auto s = std::make_shared<Sprite>();
  s->_bitmap = SurfaceFromRgba(width, height, rgba);
  s->_width = width;
  s->_height = height;
  // Through the setter, so that a value of 0 or less becomes 100 and Size never divides by zero.
  s->SetPixelsPerUnit(ppu);
  s->_pivot = pivot;
  return s;
}

const std::shared_ptr<Sprite>& Sprite::Placeholder() {
  static std::shared_ptr<Sprite> p = [] {
    std::vector<uint8_t> px(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // Squares of 8 pixels alternate: (0, 0) and (8, 8) give even sums and are magenta, (8, 0)
        // gives 1 and is black.
        bool m = ((x / 8) + (y / 8)) % 2 == 0;
        uint8_t* d = &px[(y * 32 + x) * 4];
        d[0] = m ? 255 : 0, d[1] = 0, d[2] = m ? 255 : 0, d[3] = 255;
      }
    // At 32 pixels per unit the placeholder covers one world unit. It is one shared object, so
    // changing its pivot or border would show wherever it is used.
    auto s = FromPixels(32, 32, px.data(), 32);
    s->_placeholder = true;
    s->_path = "<missing>";
    return s;
  }();
  return p;
}

const std::shared_ptr<Sprite>& Sprite::White() {
  static std::shared_ptr<Sprite> w = [] {
    uint8_t px[4] = {255, 255, 255, 255};
    return FromPixels(1, 1, px, 1);
  }();
  return w;
}

void RegisterSpriteLoader() {
  static bool done = false;
  // LoadOrNull calls this before each lookup, so the loader is in place before the first sprite is
  // asked for; the flag keeps it from being registered twice.
  if (done) return;
  done = true;
  Resources::RegisterLoader<Sprite>(&Sprite::LoadFile);
}

std::shared_ptr<Sprite> Sprite::LoadFile(const std::string& path, const std::filesystem::path& file) {
  auto s = std::make_shared<Sprite>();
  std::filesystem::path image = file;
  if (Lower(file.extension().string()) == ".json") {
    Json j;
    if (!Resources::ReadJson(path, j) || !j.is_object() || !j.contains("image") || !j["image"].is_string()) {
      Log::Error("Sprite: " + path + ": needs an \"image\"");
      return nullptr;
    }
    // The image path is relative to the description's own folder: "ui/a/b.json" with "../x.svg"
    // gives "ui/x.svg".
    auto rel = (std::filesystem::path(path).parent_path() / j["image"].get<std::string>()).lexically_normal().string();
    auto resolved = Resources::Resolve(rel);
    if (!resolved) return nullptr;
    image = *resolved;
    if (j.contains("pixelsPerUnit") && j["pixelsPerUnit"].is_number())
      s->SetPixelsPerUnit(j["pixelsPerUnit"].get<float>());
    // Indexing adds a null "pivot" when there is none, so contains is true by then; is_array is
    // what turns a missing one away and keeps the default pivot.
    auto& pv = j["pivot"];
    if (j.contains("pivot") && pv.is_array() && pv.size() == 2 && pv[0].is_number() && pv[1].is_number())
      s->_pivot = {pv[0].get<float>(), pv[1].get<float>()};
    if (j.contains("border")) {
      const Json& b = j["border"];
      bool ok = b.is_array() && b.size() == 4;
      // The loop stops at the first entry that is not a number or is negative, and a bad border
      // leaves the sprite unsliced but still loaded.
      for (size_t i = 0; ok && i < 4; ++i) ok = b[i].is_number() && b[i].get<float>() >= 0;
      if (ok) s->_border = {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
      else Log::Error("Sprite: " + path + ": \"border\" takes four sizes of at least 0 (left, bottom, right, top)");
    }
  }
  std::string why;
  if (!Fill(s->_svg, s->_bitmap, s->_width, s->_height, image, why)) {
    Log::Error("Sprite: " + path + ": " + why);
    return nullptr;
  }
  const std::array<float, 4>& b = s->_border;
  // This has to follow Fill, which sets the picture's size. Left and right of 60 and 50 on a width
  // of 100 overlap, and all four edges are dropped; a sum equal to the size is allowed.
  if (b[0] + b[2] > s->_width || b[1] + b[3] > s->_height) {
    Log::Error("Sprite: " + path + ": the border is larger than the picture; the sprite is not sliced");
    s->_border = {};
  }
  s->_path = path;
  return s;
}

namespace {
std::shared_ptr<Sprite> LoadOrNull(const std::string& path) {
  RegisterSpriteLoader();
  // A sprite that is already loaded is returned without resolving its path again. A null from here
  // leaves the report to the caller, as Load and the field codec word it differently.
  if (auto s = Resources::Loaded<Sprite>(path)) return s;
  bool there = false;
  if (Resources::Resolve(path, &there) && there) return Resources::Load<Sprite>(path);
  return nullptr;
}
}  // namespace

std::shared_ptr<Sprite> Sprite::Load(const std::string& path) {
  if (auto s = LoadOrNull(path)) return s;
  // The key is the same one the field codec uses, so a path already reported by either is not
  // written out again by the other.
  if (!LoggedOnce("sprite:" + path)) Log::Error("Sprite: missing sprite \"" + path + "\"; showing the placeholder");
  return Placeholder();
}

void FieldCodec<std::shared_ptr<Sprite>>::Read(std::shared_ptr<Sprite>& v, const Json& j, LoadContext& ctx) {
  v.reset();
  // Null and an empty string mean no sprite and are not errors. A value of another type is
  // reported and also leaves the field empty, without the placeholder.
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return;
  if (!j.is_string()) {
    ctx.Error("expected a sprite path");
    return;
  }
  std::string path = j.get<std::string>();
  v = LoadOrNull(path);
  if (v) return;
  v = Sprite::Placeholder();
  // Resolved again just to tell a file that exists but did not load from one that is missing.
  bool there = false;
  Resources::Resolve(path, &there);
  // A path reported before still counts as an error of this load, without repeating the message.
  if (LoggedOnce("sprite:" + path)) ctx.errors++;
  else ctx.Error((there ? "unreadable sprite \"" : "missing sprite \"") + path + "\"; showing the placeholder");
}
