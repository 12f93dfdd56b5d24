#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Color;

// A GPU texture owned by the renderer it was made on; made again when the renderer changes.
class Texture {
 public:
  virtual ~Texture();
  int Width() const { return _width; }
  int Height() const { return _height; }
  // The SDL texture on the current renderer, or null.
  virtual SDL_Texture* Handle();

  // A texture from RGBA pixels (row-major, top row first).
  static std::shared_ptr<Texture> FromPixels(int width, int height, const uint8_t* rgba);

 protected:
  void Release();
  SDL_Texture* _texture = nullptr;
  SDL_Surface* _surface = nullptr;  // kept to remake the texture
  uint64_t _generation = 0;
  int _width = 0, _height = 0;
};

// A texture whose pixels are made when it is first drawn or Make is called: one nobody draws costs no
// pixel. The source fills width * height * 4 bytes of RGBA, top row first, and is called once.
class DeferredTexture : public Texture {
 public:
  using Source = std::function<void(uint8_t* rgba)>;
  DeferredTexture(int width, int height, Source source);
  SDL_Texture* Handle() override;
  void Make();
  bool Made() const { return !_source; }

 private:
  Source _source;
};

// A texture cameras can render into and the recorder can read back.
class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height);
  SDL_Texture* Handle() override;
  void Resize(int width, int height);
};

// A picture drawn by sprite renderers and images. SVG sprites are rasterised at the drawn pixel size
// rounded up to a quarter-octave step of the authored size (a few sizes are cached); PNG sprites are
// uploaded once and scaled. A file that cannot be decoded is not decoded again until it changes.
class Sprite {
 public:
  ~Sprite();
  // Loads an .svg or .png file, or a .json description {"image": "x.svg", "pixelsPerUnit": 100,
  // "pivot": [0.5, 0.5], "border": [left, bottom, right, top]}. Never null: a file that cannot be read gives the
  // placeholder (logged once).
  static std::shared_ptr<Sprite> Load(const std::string& contentPath);
  // The resource loader: null when the file cannot be read.
  static std::shared_ptr<Sprite> LoadFile(const std::string& contentPath, const std::filesystem::path& file);
  // A magenta-and-black checker of 32x32 pixels, shown for anything missing.
  static const std::shared_ptr<Sprite>& Placeholder();
  // A 1x1 white sprite (plain images, particles without a sprite).
  static const std::shared_ptr<Sprite>& White();
  // A sprite over RGBA pixels (tests, generated pictures).
  static std::shared_ptr<Sprite> FromPixels(int width, int height, const uint8_t* rgba, float pixelsPerUnit = 100,
                                            Vec2 pivot = {0.5f, 0.5f});

  const std::string& Path() const { return _path; }
  bool IsPlaceholder() const { return _placeholder; }
  bool IsVector() const { return !_svg.empty(); }
  // Authored size in pixels.
  int PixelWidth() const { return _width; }
  int PixelHeight() const { return _height; }
  float PixelsPerUnit() const { return _pixelsPerUnit; }
  void SetPixelsPerUnit(float ppu) { _pixelsPerUnit = ppu > 0 ? ppu : 100; }
  // Normalised pivot, (0, 0) bottom-left.
  Vec2 Pivot() const { return _pivot; }
  void SetPivot(Vec2 p) { _pivot = p; }
  // Size in world units.
  Vec2 Size() const { return {_width / _pixelsPerUnit, _height / _pixelsPerUnit}; }
  // The edges a sliced image keeps unstretched, in authored pixels: left, bottom, right, top.
  const std::array<float, 4>& Border() const { return _border; }
  bool HasBorder() const { return _border[0] > 0 || _border[1] > 0 || _border[2] > 0 || _border[3] > 0; }
  void SetBorder(const std::array<float, 4>& pBorder) { _border = pBorder; }

  // The texture to draw at about this pixel size (the size is ignored by bitmap sprites), set to blend.
  // opaque, when given, tells whether every pixel of it is opaque: drawn untinted in alpha it needs no blending.
  SDL_Texture* TextureFor(int drawWidth, int drawHeight, bool* opaque = nullptr);
  // On the software renderer, which tints a copy pixel by pixel, an opaque sprite's texture at this size
  // with a steady tint (asked for a few times) multiplied in, to draw untinted and unblended; else null.
  SDL_Texture* TintedTextureFor(int drawWidth, int drawHeight, const SDL_Color& tint);
  // Whether TextureFor told, the last time it handed a texture out, that the picture at the raster size
  // this drawn size takes has pixels that are not opaque (its answer there, with no texture looked up).
  bool KnownNotOpaque(int drawWidth, int drawHeight) const {
    int w, h;
    RasterSize(drawWidth, drawHeight, w, h);
    return w == _notOpaqueW && h == _notOpaqueH;
  }
  // For a frame developer drawing on a renderer of its own, from any thread: the raster size a drawn size
  // takes, a number no other sprite has, and a new texture of the picture at a raster size (null when it
  // cannot be made).
  void RasterSizeFor(int drawWidth, int drawHeight, int& w, int& h) const;
  uint64_t Serial() const { return _serial; }
  SDL_Texture* MakeTexture(SDL_Renderer* renderer, int w, int h, bool* opaque) const;
  // How many times an SVG was rasterised (tests, benchmarks).
  int RasterCount() const { return _rasterCount; }
  // How many image files were decoded since the start (tests).
  static int DecodeCount();

 private:
  struct Cached {
    int w = 0, h = 0;
    SDL_Texture* texture = nullptr;
    uint64_t lastUse = 0;
    bool opaque = false;
  };
  struct Tinted {
    int w = 0, h = 0;
    uint32_t rgb = 0;
    SDL_Texture* texture = nullptr;  // null while the tint is only being counted
    int asked = 0;
    uint64_t lastUse = 0;
  };
  SDL_Texture* Hand(Cached& c, bool* opaque);
  void RasterSize(int drawWidth, int drawHeight, int& w, int& h) const;
  struct LastRaster {  // a size asked of RasterSize, and its answer
    int drawW = -1, drawH = -1, fromW = 0, fromH = 0, w = 0, h = 0;
  };
  SDL_Surface* Raster(int w, int h) const;  // the picture at that size (a new surface), or null
  int _notOpaqueW = 0, _notOpaqueH = 0;  // the raster size last handed out not opaque
  // The last sizes asked of RasterSize, the oldest given up for a new one: renderers sharing a sprite
  // draw it at sizes of their own, in turn.
  mutable uint32_t _nextRaster = 0;
  mutable LastRaster _lastRasters[4];
  static uint64_t NextSerial();
  uint64_t _serial = NextSerial();
  void DropTextures();
  std::string _path;
  std::vector<uint8_t> _svg;  // the SVG source, or empty for bitmaps
  SDL_Surface* _bitmap = nullptr;
  std::vector<Cached> _cache;
  std::vector<Tinted> _tinted;
  uint64_t _generation = 0;
  uint64_t _useClock = 0;
  int _width = 0, _height = 0;
  int _rasterCount = 0;
  float _pixelsPerUnit = 100;
  Vec2 _pivot{0.5f, 0.5f};
  std::array<float, 4> _border{};
  bool _placeholder = false;
  bool _rasterFailed = false;
};

// Sprite fields read through Sprite::Load, so that a missing file shows the placeholder
// (the fault is still reported with the content location).
template <> struct FieldCodec<std::shared_ptr<Sprite>> {
  static void Read(std::shared_ptr<Sprite>& v, const Json& j, LoadContext& ctx);
  static void Remap(std::shared_ptr<Sprite>&, CloneContext&) {}
};
